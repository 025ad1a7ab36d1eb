/*
 * Runs a five-note melody puzzle on a small piano. OnPress records the pressed key, plays its
 * note, lights it and starts the lit timer. UpdatePuzzle waits out the lit time before
 * TestLastNote judges the note. A wrong note lights every key and sets the wrong state; when that
 * lights out, the melody restarts from the first note. m_NotesPlayed is both the count of notes so
 * far and the index of the next melody entry. It is shared by the hint, the press handler and the
 * check.
 */
#include "game/minigames/puzzles/PianoLoft.h"

#include "game/minigames/MinigameHost.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

#include <string>

namespace game
{

namespace
{
// Keys 3, 5, 1, 2, 4.
constexpr int kMelody[CPianoLoft::kKeys] = {2, 4, 0, 1, 3};
} // namespace

CPianoLoft::CPianoLoft()
    : CPuzzleMinigame({.frame = kBareFrame, .completionSound = kSoundNever, .keepBusyPresses = true})
{
}

void CPianoLoft::Init()
{
    for (int i = 1; i <= kKeys; ++i)
        m_Keys.Add(GetImage("key_on_", i));
    SetAllKeys(false);
}

// The next key to press is the melody entry at the current count. For example, after two right
// notes it is kMelody[2], the first key.
qe::CSceneObject* CPianoLoft::GetHintTarget(const char*)
{
    // With five notes played the last is still being checked: no key is next.
    return m_NotesPlayed < kKeys ? m_Keys.Get(kMelody[m_NotesPlayed]) : nullptr;
}

// Returning to the scene forgets any notes played and puts out every key.
void CPianoLoft::OnActivate()
{
    m_NotesPlayed = 0;
    SetAllKeys(false);
}

void CPianoLoft::OnDeactivate()
{
    CMinigameHost::Get().SetHintButtonLocked(false);
}

void CPianoLoft::OnSolved()
{
    CMinigameHost::Get().SetHintButtonLocked(false);
}

void CPianoLoft::SetAllKeys(bool lit)
{
    for (qe::CSceneObject* key : m_Keys.GetAll())
    {
        if (lit)
            parts::Show(key);
        else
            parts::Hide(key, parts::EHide::kFlagWord);
    }
}

void CPianoLoft::UpdatePuzzle()
{
    m_Timer.AddFrameTime();
    // kWaiting has no timer to wait out. Any lit state ends once kLitMs have passed since the last
    // press or change of state.
    if (m_State != kWaiting && m_Timer.GetTimer() >= kLitMs)
    {
        // Read before m_State is reset, since the reset loses which kind of light was on.
        const bool wrong = m_State == kWrongLit;
        m_State = kWaiting;
        m_Timer.ResetTimer();
        SetAllKeys(false);
        if (wrong)
        {
            m_NotesPlayed = 0;
            return;
        }
        // Only a plain key light leads to a check, so each note is judged once, after its light
        // goes out.
        TestLastNote();
        // A wrong note has just lit every key, or the fifth note solved the puzzle; either way the
        // cursor is left alone this frame.
        if (m_State != kWaiting || IsSolved())
            return;
    }
    m_Cursor.Update([this] { return m_Keys.FirstHit(ToScene(GetMouse()), &CFlagPattern::IsHidden) >= 0; });
}

void CPianoLoft::TestLastNote()
{
    // A return to the scene restarts the melody; a key lit before it has nothing left to check.
    if (m_NotesPlayed == 0)
        return;
    // Earlier notes were checked as they came, so only the newest is compared with its melody
    // entry.
    const int last = m_NotesPlayed - 1;
    if (m_Played[last] != kMelody[last])
    {
        SetAllKeys(true);
        m_State = kWrongLit;
        PlaySound("locations_m24_clinic_loft_piano_wrong");
        CMinigameHost& host = CMinigameHost::Get();
        // Any replica already showing is hidden first, so the wrong-note line is said from the
        // start.
        if (host.IsReplicaShowing())
            host.HideReplica();
        host.SayReplica(kWrongText);
        return;
    }
    if (m_NotesPlayed == kKeys)
        FinishPuzzle();
}

bool CPianoLoft::OnPress(const mv::core::CPoint& point)
{
    const int key = m_Keys.FirstHit(ToScene(point), &CFlagPattern::IsHidden);
    // With five notes held, the last is still waiting on its check, so a further press is turned
    // down.
    if (key < 0 || m_NotesPlayed >= kKeys)
        return false;
    // Storing at the old count and then incrementing makes the third press fill m_Played[2]. The
    // sound id uses the one-based key number.
    m_Played[m_NotesPlayed++] = key;
    PlaySound(("locations_m24_clinic_loft_piano_" + std::to_string(key + 1)).c_str());
    parts::Show(m_Keys.Get(key));
    m_State = kKeyLit;
    m_Timer.ResetTimer();
    return true;
}

bool CPianoLoft::OnHover(const mv::core::CPoint&)
{
    m_Cursor.OnMouseMove();
    return true;
}

} // namespace game
