/*
 * Implements the minigame host for the running game by forwarding each call to the current game
 * window, its HUD, its scene stack or the current profile's settings. Each method that needs the
 * window looks it up afresh. With no window it does nothing, or answers false, null or -1, so
 * minigames may call it at any time. Profile values go through one key table: "standart" and
 * "bonus" map to byte flags, "difficulty" and "a1" to "a8" map to 16-bit words, and any other key
 * reads as 0 and is ignored on write. Sounds go straight to the audio manager singleton and need
 * no window.
 */
#include "game/minigames/GameHost.h"

#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SceneStack.h"

#include "sound/AudioManager.h"

#include <cstring>

namespace game
{

namespace
{

// Looked up on every call rather than cached, so each host call reaches the window current at that
// moment; it may be null, and every caller checks for that.
CGameWindow* Window()
{
    return CGameWindow::GetCurrent();
}

// The profile word a key names, or null for a key the profile does not keep.
uint16_t* ProfileWord(CProfileSettings& settings, const char* key)
{
    // The key is matched exactly against "difficulty"; nothing else in the profile word table is
    // compared as a whole string.
    if (std::strcmp(key, "difficulty") == 0)
        return &settings.difficulty;
    // Exactly two characters are accepted, "a1" to "a8", mapping to counters[0] to counters[7];
    // for example "a6" gives index '6' - '1' = 5. A lone "a" stops at key[1] being the terminator,
    // and "a9", "a10" or "A1" give null.
    if (key[0] == 'a' && key[1] >= '1' && key[1] <= '8' && key[2] == '\0')
        return &settings.counters[key[1] - '1'];
    return nullptr;
}

CProfileSettings* CurrentSettings()
{
    CProfileManager* profiles = CProfileManager::Instance();
    // A missing manager or a missing current profile both give null, which the two profile
    // accessors treat alike: reads give 0 and writes are dropped.
    return profiles ? profiles->GetCurrentSettings() : nullptr;
}

} // namespace

void CGameHost::PushHudState(int state)
{
    if (CGameWindow* window = Window())
        window->GetHud().PushState(uint32_t(state));
}

void CGameHost::PopHudState(int state)
{
    CGameWindow* window = Window();
    // Pops only when the HUD's top state equals the given one, so a minigame popping a state it no
    // longer holds on top leaves the other owner's state in place.
    if (window && window->GetHud().GetState() == uint32_t(state))
        window->GetHud().PopState();
}

void CGameHost::SetHudAlpha(uint16_t alpha)
{
    if (CGameWindow* window = Window())
        window->GetHud().SetAlpha(alpha);
}

void CGameHost::SetHudInputBlocked(bool blocked)
{
    if (CGameWindow* window = Window())
        window->GetHud().SetInputBlocked(blocked);
}

void CGameHost::SetHintButtonVisible(bool visible)
{
    if (CGameWindow* window = Window())
        window->GetHud().GetHintButton()->SetVisible(visible);
}

void CGameHost::SetHintButtonLocked(bool locked)
{
    if (CGameWindow* window = Window())
        window->GetHud().GetHintButton()->SetLocked(locked);
}

void CGameHost::CancelHint()
{
    if (CGameWindow* window = Window())
        window->CancelHint();
}

void CGameHost::SayReplica(int textId)
{
    if (CGameWindow* window = Window())
        window->GetHud().GetReplicaBubble()->Say(uint32_t(textId));
}

void CGameHost::HideReplica()
{
    if (CGameWindow* window = Window())
        window->GetHud().GetReplicaBubble()->Hide();
}

bool CGameHost::IsReplicaShowing()
{
    CGameWindow* window = Window();
    return window && window->GetHud().GetReplicaBubble()->IsShowing();
}

void CGameHost::AddInventoryItem(qe::CSceneObject* object, bool animate)
{
    if (CGameWindow* window = Window())
        window->GetHud().GetInventory()->AddItem(object, animate);
}

void CGameHost::CloseInventory()
{
    if (CGameWindow* window = Window())
        window->GetHud().GetInventory()->Close();
}

void CGameHost::SetInventoryActive(bool active)
{
    if (CGameWindow* window = Window())
        window->GetHud().GetInventory()->SetActive(active);
}

bool CGameHost::IsHudControlHovered()
{
    CGameWindow* window = Window();
    if (!window)
        return false;
    CGameHud& hud = window->GetHud();
    // True as soon as any one of the four HUD controls reports hover; the checks stop at the first
    // hovered one.
    return hud.GetNewsButton()->IsHovered() || hud.GetGuide()->IsButtonHovered() ||
           hud.GetMap()->IsButtonHovered() || hud.GetCompass()->IsHovered();
}

// A popup's group object goes onto the ring with its own pictures and leaves its scene meanwhile.
void CGameHost::TakeOnCursor(qe::CSceneObject* object)
{
    if (CGameWindow* window = Window())
        window->GetHud().GetItemRingCursor()->TakeObject(object, object, true);
}

qe::CSceneObject* CGameHost::GetCursorObject()
{
    CGameWindow* window = Window();
    return window ? window->GetHud().GetItemRingCursor()->GetObject() : nullptr;
}

void CGameHost::ClearCursor()
{
    if (CGameWindow* window = Window())
        window->GetHud().GetItemRingCursor()->Clear();
}

void CGameHost::OpenScene(const char* name, bool popHudState, bool fade)
{
    if (CGameWindow* window = Window())
        window->OpenScene(name, popHudState, fade);
}

const CHogPopupCommands* CGameHost::GetPopupCommands()
{
    CGameWindow* window = Window();
    // Null when there is no window; the hog's entry helpers check for that before reading any
    // record.
    return window ? &window->GetPopupCommands() : nullptr;
}

qe::CSceneView* CGameHost::GetTopView()
{
    CGameWindow* window = Window();
    return window ? &window->GetSceneStack().GetTopView() : nullptr;
}

void CGameHost::DetachMinisceneView(qe::CSceneView* view)
{
    // Only a miniscene view carries a minigame link; for any other view, or null, the dynamic_cast
    // yields null and nothing happens.
    if (auto* miniscene = dynamic_cast<CMinisceneView*>(view))
        miniscene->SetMinigame(false, nullptr);
}

int CGameHost::GetTutorialStep()
{
    CGameWindow* window = Window();
    // -1 stands for no window; the hog treats every negative step as no tutorial running.
    return window ? window->GetTutorialStep() : -1;
}

void CGameHost::ShowNextTutorial()
{
    if (CGameWindow* window = Window())
        window->ShowNextTutorial();
}

void CGameHost::FinishTutorial()
{
    if (CGameWindow* window = Window())
        window->FinishTutorial();
}

bool CGameHost::IsQuickHintMode()
{
    CGameWindow* window = Window();
    return window && window->IsQuickHintMode();
}

void CGameHost::ShowSpeedAchievement()
{
    if (CGameWindow* window = Window())
        window->ShowSpeedAchievement();
}

bool CGameHost::IsAchievementShowing()
{
    CGameWindow* window = Window();
    return window && window->IsAchievementShowing();
}

void CGameHost::ShowHogAchievement()
{
    if (CGameWindow* window = Window())
        window->ShowHogAchievement();
}

void CGameHost::DisableMenuButton(bool disabled)
{
    if (CGameWindow* window = Window())
        window->DisableMenuButton(disabled);
}

void CGameHost::HideMenuButton(bool hidden)
{
    if (CGameWindow* window = Window())
        window->HideMenuButton(hidden);
}

void CGameHost::ReturnToMainMenu()
{
    if (CGameWindow* window = Window())
        window->ReturnToMainMenu();
}

uint16_t CGameHost::GetProfileValue(const char* key)
{
    CProfileSettings* settings = CurrentSettings();
    if (!settings)
        return 0;
    // Both story flags are stored as bytes and come back widened to 16 bits.
    if (std::strcmp(key, "standart") == 0)
        return settings->mainStoryCompleted;
    if (std::strcmp(key, "bonus") == 0)
        return settings->bonusUnlocked;
    uint16_t* word = ProfileWord(*settings, key);
    return word ? *word : 0;
}

void CGameHost::SetProfileValue(const char* key, uint16_t value)
{
    CProfileSettings* settings = CurrentSettings();
    if (!settings)
        return;
    // Writes to the two flag keys are cut to 8 bits, so storing 256 under "bonus" reads back as 0;
    // the word keys keep the full 16-bit value.
    if (std::strcmp(key, "standart") == 0)
        settings->mainStoryCompleted = uint8_t(value);
    else if (std::strcmp(key, "bonus") == 0)
        settings->bonusUnlocked = uint8_t(value);
    else if (uint16_t* word = ProfileWord(*settings, key))
        *word = value;
}

void CGameHost::PlaySound(const char* name)
{
    // Needs no window: the name is wrapped in a fixed string and handed to the audio manager
    // singleton, so sounds play outside play as well.
    mv::sound::CAudioManager::Instance().PlaySound(mv::core::CFixedString(name));
}

} // namespace game
