#include "game/minigames/puzzles/FlagPattern.h"

#include "quest/SceneObject.h"

namespace game
{

void CFlagPattern::SetWanted(int index, bool hidden)
{
    if (index < 0)
        return;
    if (size_t(index) >= m_WantedHidden.size())
        m_WantedHidden.resize(size_t(index) + 1, false);
    m_WantedHidden[size_t(index)] = hidden;
}

bool CFlagPattern::Matches(const std::vector<qe::CSceneObject*>& parts) const
{
    if (parts.size() < m_WantedHidden.size())
        return false;
    for (size_t i = 0; i < m_WantedHidden.size(); ++i)
    {
        if (!parts[i] || IsHidden(*parts[i]) != m_WantedHidden[i])
            return false;
    }
    return true;
}

bool CFlagPattern::IsHidden(const qe::CSceneObject& part)
{
    return part.HasFlags(qe::kObjectHidden);
}

void CFlagPattern::ToggleHidden(qe::CSceneObject& part)
{
    if (IsHidden(part))
        part.RemoveFlags(qe::kObjectHidden);
    else
        part.AddFlags(qe::kObjectHidden);
}

} // namespace game
