#include "graphics/video/WebMTrackReader.h"

#include <algorithm>

namespace mv::graphics
{

CWebMTrackReader::CWebMTrackReader(const std::vector<SWebMBlock>& blocks, int64_t duration)
    : m_Blocks(blocks), m_Duration(duration)
{
    Rewind();
}

void CWebMTrackReader::Rewind()
{
    m_Index = 0;
    m_BeforeFirst = true;
}

const SWebMBlock* CWebMTrackReader::NextBlock()
{
    if (m_Index >= m_Blocks.size())
        return nullptr;
    if (m_BeforeFirst)
        m_BeforeFirst = false;
    else
        ++m_Index;
    return m_Index < m_Blocks.size() ? &m_Blocks[m_Index] : nullptr;
}

const SWebMBlock* CWebMTrackReader::CurrentBlock() const
{
    return m_BeforeFirst || m_Index >= m_Blocks.size() ? nullptr : &m_Blocks[m_Index];
}

size_t CWebMTrackReader::CurrentIndex() const
{
    return CurrentBlock() ? m_Index : kNone;
}

int64_t CWebMTrackReader::CurrentTime() const
{
    const SWebMBlock* block = CurrentBlock();
    return block ? block->time : 0;
}

SVideoWindow CWebMTrackReader::PeekNext()
{
    SavePosition();
    const SWebMBlock* first = NextBlock();
    const SWebMBlock* second = first ? NextBlock() : nullptr;
    RestorePosition();
    SVideoWindow window;
    if (first)
    {
        window.start = first->time;
        window.duration = (second ? second->time : m_Duration) - first->time;
    }
    return window;
}

int64_t CWebMTrackReader::CurrentDuration()
{
    if (!CurrentBlock())
        return 0;
    const SVideoWindow next = PeekNext();
    return (next.start >= 0 ? next.start : m_Duration) - CurrentTime();
}

SVideoWindow CWebMTrackReader::CurrentWindow()
{
    if (!CurrentBlock())
        return SVideoWindow();
    return {CurrentTime(), CurrentDuration()};
}

void CWebMTrackReader::SetPosition(size_t index)
{
    m_Index = index;
    m_BeforeFirst = false;
}

void CWebMTrackReader::SavePosition()
{
    m_Saved.push_back({m_Index, m_BeforeFirst});
}

void CWebMTrackReader::RestorePosition()
{
    if (m_Saved.empty())
        return;
    m_Index = m_Saved.back().index;
    m_BeforeFirst = m_Saved.back().beforeFirst;
    m_Saved.pop_back();
}

void CWebMTrackReader::SeekKeyForward(int64_t t)
{
    const size_t start = m_Index;
    size_t lastKey = kNone;
    while (const SWebMBlock* block = NextBlock())
    {
        if (!block->key)
            continue;
        if (block->time > t)
        {
            SetPosition(lastKey != kNone ? lastKey : start);
            return;
        }
        lastKey = m_Index;
    }
    // The nearest key frame at or before t is the better start even when no later key follows.
    SetPosition(lastKey != kNone ? lastKey : start);
}

void CWebMTrackReader::SeekKeyBackward(int64_t t)
{
    Rewind();
    size_t lastKey = kNone;
    while (const SWebMBlock* block = NextBlock())
    {
        if (block->time > t)
            break;
        if (block->key)
            lastKey = m_Index;
    }
    // Without any key frame at or before t, decoding starts at the first block.
    SetPosition(lastKey != kNone ? lastKey : 0);
}

CWebMTrackReader::SFound CWebMTrackReader::FindBlockForTime(int64_t t)
{
    SFound found;
    if (t >= m_Duration || m_Blocks.empty())
        return found;
    // Before the first block (a muxer delays the video behind a sound track's codec delay) the
    // first frame shows, as it does when the video opens; a seek to 0 must not keep a later frame.
    t = std::max(t, m_Blocks.front().time);
    const size_t decoded = CurrentIndex();
    if (decoded != kNone && CurrentWindow().Covers(t))
    {
        found.block = decoded;
        return found;
    }
    // Kept for the case that no block covers t: the position then stays with the decoder's block.
    SavePosition();
    if (decoded != kNone && t >= CurrentTime())
        SeekKeyForward(t);
    else
        SeekKeyBackward(t);
    if (CurrentWindow().Covers(t))
    {
        m_Saved.pop_back();
        found.block = m_Index;
        return found;
    }
    // Count the blocks from the start up to the target; the block already decoded, when met on
    // the way, is a nearer start.
    uint32_t count = 1;
    size_t from = m_Index;
    for (;;)
    {
        if (!NextBlock())
        {
            // No block covers t (blocks out of time order): nothing to decode.
            RestorePosition();
            return found;
        }
        ++count;
        if (m_Index == decoded)
        {
            count = 1;
            from = m_Index;
        }
        if (CurrentWindow().Covers(t))
            break;
    }
    m_Saved.pop_back();
    SetPosition(from);
    found.block = from;
    found.mustDecode = true;
    found.count = count;
    return found;
}

} // namespace mv::graphics
