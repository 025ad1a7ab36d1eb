#include "quest/StateReader.h"

#include "core/LittleEndian.h"

#include <algorithm>
#include <map>

namespace qe
{

namespace
{

using mv::core::bytes::ReadU32;

// A state's guid and word; a group's adds its child count.
constexpr size_t kLeafSize = 12;
constexpr size_t kGroupHeadSize = 16;
// The word holds the state flags and, for clips and videos, the running bit.
constexpr uint32_t kWordBits = 0x4000FFFFu;
// Quests nest groups a few deep. The readings kept and the work spent are bounded, so that no
// crafted save can hold the loader up; a real save comes nowhere near these.
constexpr int kMaxNesting = 8;
constexpr size_t kMaxReadings = 32;
constexpr size_t kMaxSteps = size_t(1) << 16;

int64_t ReadI64At(const uint8_t* p)
{
    return static_cast<int64_t>(uint64_t(ReadU32(p)) | uint64_t(ReadU32(p + 4)) << 32);
}

// One way to read a state: where it ends, and whether as a group's.
struct SReading
{
    size_t end;
    bool group;
};

// How the state of a run that ends at some place was reached: where it starts, as what, and
// whether another reading ends there too.
struct SStep
{
    size_t start;
    bool group;
    bool ambiguous;
};

using CLayer = std::map<size_t, SStep>;

class CSpanSearch
{
public:
    CSpanSearch(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    // The readings of `count` states from `from`: layer i maps each place where the i-th state
    // may end to how it was reached. False when there is none or too many.
    bool Trace(size_t from, uint32_t count, const std::vector<int64_t>& guids, std::vector<CLayer>& layers);

private:
    bool Spend() { return ++m_Steps <= kMaxSteps; }
    // Every reading of one state at `at`.
    void Read(size_t at, int depth, std::vector<SReading>& readings);
    // Every place where `count` states of any guids from `at` may end.
    bool FindEnds(size_t at, uint32_t count, int depth, std::vector<size_t>& ends);

    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Steps = 0;
};

void CSpanSearch::Read(size_t at, int depth, std::vector<SReading>& readings)
{
    if (!Spend() || m_Size - at < kLeafSize || (ReadU32(m_Data + at + 8) & ~kWordBits) != 0)
        return;
    readings.push_back({at + kLeafSize, false});
    if (depth >= kMaxNesting || m_Size - at < kGroupHeadSize)
        return;
    std::vector<size_t> ends;
    if (FindEnds(at + kGroupHeadSize, ReadU32(m_Data + at + kLeafSize), depth + 1, ends))
    {
        for (size_t end : ends)
            readings.push_back({end, true});
    }
}

bool CSpanSearch::FindEnds(size_t at, uint32_t count, int depth, std::vector<size_t>& ends)
{
    if (count > (m_Size - at) / kLeafSize)
        return false;
    ends.assign(1, at);
    std::vector<size_t> next;
    std::vector<SReading> readings;
    for (uint32_t i = 0; i < count; ++i)
    {
        next.clear();
        for (size_t start : ends)
        {
            readings.clear();
            Read(start, depth, readings);
            for (const SReading& reading : readings)
                next.push_back(reading.end);
        }
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        if (next.empty() || next.size() > kMaxReadings || m_Steps > kMaxSteps)
            return false;
        ends.swap(next);
    }
    return true;
}

bool CSpanSearch::Trace(size_t from, uint32_t count, const std::vector<int64_t>& guids,
                        std::vector<CLayer>& layers)
{
    if ((!guids.empty() && guids.size() != count) || count > (m_Size - from) / kLeafSize)
        return false;
    layers.assign(count, CLayer());
    std::vector<size_t> starts(1, from);
    std::vector<SReading> readings;
    for (uint32_t i = 0; i < count; ++i)
    {
        for (size_t start : starts)
        {
            if (!guids.empty() && (m_Size - start < 8 || ReadI64At(m_Data + start) != guids[i]))
                continue;
            readings.clear();
            Read(start, 0, readings);
            // One start reads to different ends, so an end reached twice is reached from two starts.
            for (const SReading& reading : readings)
            {
                const auto [step, added] =
                    layers[i].try_emplace(reading.end, SStep{start, reading.group, false});
                if (!added)
                    step->second.ambiguous = true;
            }
        }
        if (layers[i].empty() || layers[i].size() > kMaxReadings || m_Steps > kMaxSteps)
            return false;
        starts.clear();
        for (const auto& [end, step] : layers[i])
            starts.push_back(end);
    }
    return true;
}

} // namespace

bool CStateReader::ReadBool()
{
    return ReadU32() != 0;
}

std::vector<uint8_t> CStateReader::ReadBlob()
{
    const uint32_t count = ReadU32();
    const uint8_t* p = Take(count);
    if (!p)
        return {};
    return std::vector<uint8_t>(p, p + count);
}

int64_t CStateReader::PeekI64() const
{
    return GetRemaining() >= 8 ? ReadI64At(GetData() + GetPosition()) : 0;
}

std::vector<size_t> CStateReader::FindObjectStateEnds(uint32_t count, const std::vector<int64_t>& guids) const
{
    std::vector<CLayer> layers;
    if (IsFailed() || !CSpanSearch(GetData(), GetSize()).Trace(GetPosition(), count, guids, layers))
        return {};
    if (count == 0)
        return {GetPosition()};
    std::vector<size_t> ends;
    for (const auto& [end, step] : layers.back())
        ends.push_back(end);
    return ends;
}

bool CStateReader::FindObjectStateSpans(uint32_t count, const std::vector<int64_t>& guids,
                                        std::vector<SStateSpan>& spans) const
{
    spans.clear();
    std::vector<CLayer> layers;
    if (IsFailed() || !CSpanSearch(GetData(), GetSize()).Trace(GetPosition(), count, guids, layers))
        return false;
    spans.resize(count);
    size_t end = GetSize();
    for (uint32_t i = count; i-- > 0;)
    {
        const auto step = layers[i].find(end);
        if (step == layers[i].end() || step->second.ambiguous)
            return false;
        spans[i] = {step->second.start, end, ReadI64At(GetData() + step->second.start), step->second.group};
        end = step->second.start;
    }
    return end == GetPosition();
}

} // namespace qe
