#include "quest/scripts/HeldPlace.h"

#include "quest/ScriptRecords.h"

#include <algorithm>

namespace qe::scripts
{

namespace
{

// A place's bytes: the tree kind (u8), the answer's length (u8) and bytes, the closing commands that
// ran plus one (u16, 0: not told), then the path (a kind of 0: none), pre-order: each node's kind
// (u8); a sequence's first step to run again and its step (u16 each) and its running child's node; a
// parallel's child count (u16) and each child's node. Zeros fill the rest.
constexpr size_t kMostAnswer = 0xFF;
constexpr uint32_t kMostCloses = 0xFFFE;

void PutU16(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

bool PutNode(std::vector<uint8_t>& bytes, const SHeldNode& node, uint32_t depth)
{
    bytes.push_back(node.kind);
    if (node.kind == SHeldNode::kSequence)
    {
        if (depth >= kMostHeldDepth || node.at >= kMostHeldSteps || node.children.size() != 1)
            return false;
        PutU16(bytes, node.from);
        PutU16(bytes, node.at);
        return PutNode(bytes, node.children.front(), depth + 1);
    }
    if (node.kind != SHeldNode::kParallel)
        return true;
    if (depth >= kMostHeldDepth || node.children.size() > kMostHeldSteps)
        return false;
    PutU16(bytes, static_cast<uint32_t>(node.children.size()));
    return std::all_of(node.children.begin(), node.children.end(),
                       [&bytes, depth](const SHeldNode& child) { return PutNode(bytes, child, depth + 1); });
}

// A cursor over a place's bytes that fails, and stays failed, at the first read past them.
class CPlaceReader
{
public:
    explicit CPlaceReader(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}

    uint32_t U8() { return Has(1) ? m_Bytes[m_At++] : 0; }
    uint32_t U16()
    {
        if (!Has(2))
            return 0;
        const uint32_t value = m_Bytes[m_At] | uint32_t(m_Bytes[m_At + 1]) << 8;
        m_At += 2;
        return value;
    }
    std::string Text(size_t length)
    {
        if (!Has(length))
            return {};
        const std::string text(m_Bytes.begin() + std::ptrdiff_t(m_At),
                               m_Bytes.begin() + std::ptrdiff_t(m_At + length));
        m_At += length;
        return text;
    }
    // The next byte, not read; 0 at the end.
    uint32_t PeekU8() const { return m_At < m_Bytes.size() ? m_Bytes[m_At] : 0; }
    bool IsFailed() const { return m_Failed; }
    bool IsRestZero() const
    {
        return !m_Failed && std::all_of(m_Bytes.begin() + std::ptrdiff_t(m_At), m_Bytes.end(),
                                        [](uint8_t byte) { return byte == 0; });
    }

    bool Node(SHeldNode& node, uint32_t depth)
    {
        node.kind = static_cast<uint8_t>(U8());
        if (node.kind == SHeldNode::kCommand || node.kind == SHeldNode::kDone)
            return !m_Failed;
        if (depth >= kMostHeldDepth || m_Failed)
            return false;
        if (node.kind == SHeldNode::kSequence)
        {
            node.from = U16();
            node.at = U16();
            node.children.resize(1);
            return node.from <= node.at && node.at < kMostHeldSteps && Node(node.children.front(), depth + 1);
        }
        if (node.kind != SHeldNode::kParallel)
            return false;
        const uint32_t count = U16();
        // Each child takes at least its kind's byte.
        if (count > kMostHeldSteps || count > m_Bytes.size() - m_At)
            return false;
        node.children.resize(count);
        for (SHeldNode& child : node.children)
        {
            if (!Node(child, depth + 1))
                return false;
        }
        return true;
    }

private:
    bool Has(size_t count)
    {
        m_Failed = m_Failed || m_Bytes.size() - m_At < count;
        return !m_Failed;
    }

    const std::vector<uint8_t>& m_Bytes;
    size_t m_At = 0;
    bool m_Failed = false;
};

} // namespace

bool SHeldNode::IsAtStart() const
{
    if (kind == kSequence)
        return at == 0 && children.size() == 1 && children.front().IsAtStart();
    if (kind == kParallel)
        return std::all_of(children.begin(), children.end(),
                           [](const SHeldNode& child) { return child.kind != kDone && child.IsAtStart(); });
    return kind == kCommand;
}

uint32_t HeldPathSize(const SCommandNode& tree)
{
    if (tree.m_Kind == kNodeSequence)
    {
        uint32_t most = 1;
        for (const SCommandNode& child : tree.m_Children)
            most = std::max(most, HeldPathSize(child));
        return std::min(5 + most, kMostHeldBytes + 1);
    }
    if (tree.m_Kind != kNodeParallel)
        return 1;
    uint32_t size = 3;
    for (const SCommandNode& child : tree.m_Children)
        size = std::min(size + HeldPathSize(child), kMostHeldBytes + 1);
    return size;
}

uint32_t HeldHeadSize(size_t answer)
{
    return 4 + static_cast<uint32_t>(std::min(answer, kMostAnswer));
}

std::vector<uint8_t> EncodeHeldPlace(const SHeldPlace& place, uint32_t size)
{
    std::vector<uint8_t> bytes;
    if (place.step >= 0)
    {
        const size_t answer = std::min(place.answer.size(), kMostAnswer);
        bytes.push_back(static_cast<uint8_t>(place.treeKind));
        bytes.push_back(static_cast<uint8_t>(answer));
        bytes.insert(bytes.end(), place.answer.begin(), place.answer.begin() + std::ptrdiff_t(answer));
        const bool toldCloses = place.closesDone >= 0 && uint32_t(place.closesDone) <= kMostCloses;
        PutU16(bytes, toldCloses ? uint32_t(place.closesDone) + 1 : 0);
        const size_t head = bytes.size();
        // A path a save cannot keep is left out: the block goes on from its step.
        if (place.hasPath && (!PutNode(bytes, place.path, 0) || bytes.size() > size))
            bytes.resize(head);
        if (bytes.size() > size)
            bytes.clear();
    }
    bytes.resize(size, 0);
    return bytes;
}

bool DecodeHeldPlace(const std::vector<uint8_t>& bytes, SHeldPlace& place)
{
    CPlaceReader reader(bytes);
    const uint32_t treeKind = reader.U8();
    if (treeKind > uint32_t(EHeldTree::kSet))
        return false;
    place.treeKind = static_cast<EHeldTree>(treeKind);
    place.answer = reader.Text(reader.U8());
    place.closesDone = static_cast<int>(reader.U16()) - 1;
    place.path = SHeldNode();
    place.hasPath = reader.PeekU8() != 0;
    if (reader.IsFailed() || (place.hasPath && !reader.Node(place.path, 0)))
        return false;
    return reader.IsRestZero();
}

} // namespace qe::scripts
