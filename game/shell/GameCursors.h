#pragma once

#include <cstdint>

namespace qe
{
class CSceneView;
}

namespace game
{

class CMinigameManager;

// The game's own mouse cursors: registered with the cursor manager once per process, and chosen
// after every change of what lies under the mouse.
class CGameCursors
{
public:
    // The game's cursor ids beside the engine's 100 to 103.
    static constexpr int32_t kItem = 0;
    static constexpr int32_t kGear = 1;
    static constexpr int32_t kMagnifier = 2;
    static constexpr int32_t kPuzzleMagnifier = 3;
    static constexpr int32_t kBackArrow = 4;

    // What the scene reported of its last hover test.
    enum EHoverKind : uint32_t
    {
        HoverNothing = 0,
        HoverAction = 1,
        HoverItemMatches = 2,
        HoverSpecial = 3,
        HoverSceneExit = 4,
        HoverMinisceneExit = 5
    };

    // Registers the set when this process has not yet done so.
    CGameCursors();

    void Init(CMinigameManager* minigames) { m_Minigames = minigames; }
    // 1 while a scripted animation runs: always the pointer.
    void SetPlain(uint32_t plain) { m_Plain = plain; }
    uint32_t GetPlain() const { return m_Plain; }
    // The hourglass while a script runs (the pointer when plain).
    void ShowBusy();
    // The scripts let go: the pointer, until the pointer's next move shows what lies under it (the
    // hourglass would stay through moves that set no shape).
    void ShowIdle();
    // The cursor for what the view's scene found under the mouse at its last hover test.
    void ChooseForView(qe::CSceneView& view);
    // The cursor for a hover of `kind` over the object of id `objectId` (null for none); a
    // mini-scene exit whose scene runs a minigame shows the puzzle magnifier. -1 keeps the cursor.
    static int32_t ChooseForHover(uint32_t kind, const char* objectId, bool exitHasMinigame);

private:
    static void RegisterCursors();

    CMinigameManager* m_Minigames = nullptr;
    uint32_t m_Plain = 0;
};

} // namespace game
