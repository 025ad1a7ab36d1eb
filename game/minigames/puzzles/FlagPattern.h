#pragma once

#include <utility>
#include <vector>

namespace qe
{
class CSceneObject;
}

namespace game
{

// The pattern that opens a puzzle of buttons shown or hidden: for each part, whether it must carry
// the hidden flag. The parts' visibility is the scene objects' own state, so the level's saved
// object flags bring a half-solved pattern back after a load.
class CFlagPattern
{
public:
    CFlagPattern() = default;
    explicit CFlagPattern(std::vector<bool> wantedHidden) : m_WantedHidden(std::move(wantedHidden)) {}

    // Part `index` must be hidden (or must not); the pattern grows to hold it.
    void SetWanted(int index, bool hidden);
    // True when every part's hidden flag is as wanted; the test stops at the first part that differs.
    bool Matches(const std::vector<qe::CSceneObject*>& parts) const;

    static bool IsHidden(const qe::CSceneObject& part);
    // Shows a hidden part, hides a shown one.
    static void ToggleHidden(qe::CSceneObject& part);

private:
    std::vector<bool> m_WantedHidden;
};

} // namespace game
