#include "gui/EditHistory.h"

namespace mv::gui
{

void CEditHistory::Push(const std::u16string& text)
{
    if (!m_Snapshots.empty() && m_Position > 0 && m_Snapshots[m_Position - 1] == text)
        return;
    if (m_Snapshots.size() > kCapacity)
    {
        m_Snapshots.pop_front();
        // The current snapshot moved down with the rest, so the redo tail still starts after it.
        if (m_Position > 0)
            --m_Position;
    }
    m_Snapshots.erase(m_Snapshots.begin() + m_Position, m_Snapshots.end());
    m_Snapshots.push_back(text);
    m_Position = static_cast<uint32_t>(m_Snapshots.size());
}

const std::u16string& CEditHistory::Undo()
{
    --m_Position;
    return m_Snapshots[m_Position - 1];
}

const std::u16string& CEditHistory::Redo()
{
    return m_Snapshots[m_Position++];
}

} // namespace mv::gui
