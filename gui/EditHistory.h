#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace mv::gui
{

// The text snapshots of an edit for undo and redo, oldest first, at most 41 of them.
class CEditHistory
{
public:
    static constexpr uint32_t kCapacity = 40;

    // Nothing when the text equals the current snapshot; otherwise the redo tail goes and the text
    // becomes the current snapshot.
    void Push(const std::u16string& text);
    bool CanUndo() const { return !m_Snapshots.empty() && m_Position > 1; }
    // Call only when CanUndo: the snapshot before the current one, which becomes current.
    const std::u16string& Undo();
    bool CanRedo() const { return !m_Snapshots.empty() && m_Position < m_Snapshots.size(); }
    // Call only when CanRedo.
    const std::u16string& Redo();
    size_t GetSize() const { return m_Snapshots.size(); }
    uint32_t GetPosition() const { return m_Position; }

private:
    std::deque<std::u16string> m_Snapshots;
    // Snapshots up to and including the current one.
    uint32_t m_Position = 0;
};

} // namespace mv::gui
