#pragma once

#include <functional>

namespace game
{

// The cursor of a puzzle that repeats its hover test only after the mouse moved: the hand while the
// last test found something clickable, else the pointer, set again on every frame that asks.
class CHoverCursor
{
public:
    void OnMouseMove() { m_MouseMoved = true; }
    // Runs `overSomething` when the mouse moved since the last call, then sets the cursor.
    void Update(const std::function<bool()>& overSomething);
    // The pointer, whatever the hover test found.
    static void ShowPointer();

private:
    bool m_MouseMoved = true;
    int m_Cursor = kPointerCursor;

    static constexpr int kPointerCursor = 100;
};

} // namespace game
