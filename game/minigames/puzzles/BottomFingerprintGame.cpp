#include "game/minigames/puzzles/BottomFingerprintGame.h"

#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/GroupObject.h"
#include "quest/Scene.h"

#include <string>

namespace game
{

namespace
{
constexpr int kGoal[CBottomFingerprintGame::kButtons] = {0, 1, 1, 0, 0, 1};

// The group and each of its numbered children are shown and take no clicks of their own; the
// children end with `childFlags`.
void PrepareGroup(qe::CGroupObject* group, const char* childPrefix, uint16_t childFlags,
                  CNumberedObjects& children)
{
    if (group)
    {
        group->RemoveFlags(qe::kObjectHidden);
        group->SetFlags(qe::kObjectDisabled);
    }
    for (int i = 1; i <= CBottomFingerprintGame::kButtons; ++i)
    {
        qe::CSceneObject* child =
            group ? group->FindChild((childPrefix + std::to_string(i)).c_str()) : nullptr;
        if (child)
            child->SetFlags(childFlags);
        children.Add(child);
    }
}

} // namespace

CBottomFingerprintGame::CBottomFingerprintGame()
    : CPuzzleMinigame({.frame = kBareFrame, .completionSound = kSoundAtOwnFinish})
{
}

void CBottomFingerprintGame::Init()
{
    ReadCommonArguments();
    qe::CScene* scene = GetScene();
    if (!scene)
        return;
    for (int i = 1; i <= kButtons; ++i)
        m_Areas.Add(scene->FindObject(("area_btn_" + std::to_string(i)).c_str()));
    PrepareGroup(scene->GetGroup("buttons_up"), "up", qe::kObjectDisabled, m_Raised);
    PrepareGroup(scene->GetGroup("buttons_down"), "down", qe::kObjectDisabled | qe::kObjectHidden, m_Pressed);
}

void CBottomFingerprintGame::UpdatePuzzle()
{
    if (!m_Flip.IsPending())
    {
        m_Areas.ShowHandOver(ToScene(GetMouse()));
        return;
    }
    if (!m_Flip.Advance())
        return;
    Flip(m_Flip.GetIndex());
    for (int i = 0; i < kButtons; ++i)
    {
        if (m_States[i] != kGoal[i])
            return;
    }
    FinishPuzzle();
}

void CBottomFingerprintGame::OnSolved()
{
    // A skip shows the casket as the player's own solve leaves it: the code's buttons pressed.
    for (int i = 0; i < kButtons; ++i)
        SetState(i, kGoal[i]);
}

void CBottomFingerprintGame::Flip(int button)
{
    SetState(button, m_States[button] ? 0 : 1);
}

void CBottomFingerprintGame::SetState(int button, int state)
{
    m_States[button] = state;
    qe::CSceneObject* raised = m_Raised.Get(button);
    qe::CSceneObject* pressed = m_Pressed.Get(button);
    parts::Hide(state ? raised : pressed, parts::EHide::kFlagWord);
    parts::Show(state ? pressed : raised);
}

bool CBottomFingerprintGame::OnPress(const mv::core::CPoint& point)
{
    // The press's own point, not the last move's: a press with no move before it still finds its
    // button.
    const int button = m_Areas.FirstHit(ToScene(point));
    if (button < 0)
        return false;
    m_Flip.Start(button);
    PlaySound("locations_m06_cabinet_casket_button");
    return false;
}

} // namespace game
