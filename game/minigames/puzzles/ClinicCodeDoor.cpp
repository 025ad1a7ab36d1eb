/*
 * Runs a ten-key door lock. Init first reads the wanted digits from the block's "pass_" arguments
 * into m_Code. It then collects the images named "0" to "9" into m_Keys in digit order and shows
 * each one. A press on a key flips it between shown and hidden, plays the button sound and
 * compares the keys' state with m_Code, finishing the puzzle on a match. UpdatePuzzle only feeds
 * the hover cursor, which asks whether the mouse lies over any key.
 */
#include "game/minigames/puzzles/ClinicCodeDoor.h"

#include "core/Log.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace game
{

CClinicCodeDoor::CClinicCodeDoor()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundNever}),
      m_Code(std::vector<bool>(kKeys, false))
{
}

void CClinicCodeDoor::Init()
{
    ReadCode();
    ReadCommonArguments();
    for (int digit = 0; digit < kKeys; ++digit)
    {
        qe::CImageObject* key = GetImage(std::to_string(digit).c_str());
        m_Keys.Add(key);
        // Every key starts out: a load restarts the lock whatever the saved object flags held.
        if (key)
            parts::Show(key);
    }
}

void CClinicCodeDoor::ReadCode()
{
    ForEachArgument(
        [this](const char* name, const char* value)
        {
            // Any name that holds "pass_" counts, and only the value gives the digit: "pass_2" =
            // "7" wants key 7, and a digit given twice just sets the same flag again.
            if (!std::strstr(name, "pass_"))
                return;
            const int digit = std::atoi(value);
            if (digit < 0 || digit >= kKeys)
            {
                // Such a digit names no key: the code is read without it.
                mv::core::CLog::Instance().Write("game", 2, "code door: '%s' = '%s' is not a digit; ignored",
                                                 name, value);
                return;
            }
            m_Code.SetWanted(digit, true);
        });
}

void CClinicCodeDoor::UpdatePuzzle()
{
    m_Cursor.Update([this] { return m_Keys.FirstHit(ToScene(GetMouse())) >= 0; });
}

bool CClinicCodeDoor::OnPress(const mv::core::CPoint& point)
{
    const int digit = m_Keys.FirstHit(ToScene(point));
    if (digit < 0)
        return false;
    qe::CSceneObject* key = m_Keys.Get(digit);
    if (parts::IsHidden(key))
        parts::Show(key);
    else
        parts::Hide(key, parts::EHide::kFlagWord);
    PlaySound("locations_m06_cabinet_mail_button");
    if (m_Code.Matches(m_Keys.GetAll()))
        FinishPuzzle();
    return true;
}

bool CClinicCodeDoor::OnHover(const mv::core::CPoint&)
{
    m_Cursor.OnMouseMove();
    return true;
}

} // namespace game
