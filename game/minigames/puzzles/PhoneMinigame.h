#pragma once

#include "game/minigames/PuzzleMinigame.h"

#include <string>
#include <vector>

namespace qe
{
class CClipObject;
}

namespace game
{

// A rotary phone: a press in a finger hole ("hole_0".."hole_9") runs that digit's dial clip
// ("numb_0".."numb_9", hidden while idle) and the digit counts when the clip ends. Five digits make
// a number: 5 1 7 3 3 solves the puzzle; another says "bad_number_say_id" and plays
// "bad_number_sound_id" (when given) and dialling starts again. Each digit dialled shows in its place
// of the number ("dialled_1".."dialled_5", when the close-up has them). Plain frame, silent; presses
// while dialling are not handled; leaving forgets a partly dialled number.
class CPhoneMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kDigits = 10;
    static constexpr int kNumberLength = 5;

    CPhoneMinigame();
    void Init() override;

    // The digits of the number dialled so far.
    std::vector<int> GetDialled() const { return {m_Dialled.begin(), m_Dialled.begin() + m_Count}; }
    bool IsDialling() const { return m_Digit >= 0; }

protected:
    void OnActivate() override;
    void UpdatePuzzle() override;
    bool IsBusy() const override { return IsDialling(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    void Dial();
    void EndDigit();
    void JudgeNumber();
    // The places of the number show the digits dialled so far, the others nothing.
    void ShowDialled();
    int HoleAt(const mv::core::CPoint& point) const;

    std::vector<qe::CSceneObject*> m_Holes;
    std::vector<qe::CClipObject*> m_Clips;
    std::vector<qe::CClipObject*> m_Places;
    std::vector<int> m_Dialled = std::vector<int>(kNumberLength, -1);
    int m_Count = 0;
    int m_Digit = -1;
    int m_Time = 0;
    std::string m_BadNumberSound;
};

} // namespace game
