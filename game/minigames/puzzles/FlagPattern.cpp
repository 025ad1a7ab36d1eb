/*
 * Holds a wanted pattern of hidden flags and checks scene objects against it, reading and flipping
 * each object's hidden flag through the shared part helpers.
 */
#include "game/minigames/puzzles/FlagPattern.h"

#include "game/minigames/puzzles/PuzzleParts.h"

#include <cstddef>

namespace game
{

void CFlagPattern::SetWanted(int index, bool hidden)
{
    // A negative index is ignored.
    if (index < 0)
        return;
    // Entries added by growing default to not hidden.
    if (std::size_t(index) >= m_WantedHidden.size())
        m_WantedHidden.resize(std::size_t(index) + 1, false);
    m_WantedHidden[std::size_t(index)] = hidden;
}

bool CFlagPattern::Matches(const std::vector<qe::CSceneObject*>& parts) const
{
    // Fewer parts than the pattern fails at once; parts beyond the pattern are never checked.
    if (parts.size() < m_WantedHidden.size())
        return false;
    for (std::size_t i = 0; i < m_WantedHidden.size(); ++i)
    {
        // A null part counts as a mismatch.
        if (!parts[i] || IsHidden(*parts[i]) != m_WantedHidden[i])
            return false;
    }
    return true;
}

bool CFlagPattern::IsHidden(const qe::CSceneObject& part)
{
    return parts::IsHidden(&part);
}

void CFlagPattern::ToggleHidden(qe::CSceneObject& part)
{
    if (IsHidden(part))
        parts::Show(&part);
    else
        parts::Hide(&part, parts::EHide::kAddFlag);
}

} // namespace game
