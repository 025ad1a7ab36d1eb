#include "game/minigames/puzzles/LinearTween.h"

namespace game
{

mv::core::CPointF CLinearTween::At(float time) const
{
    // A zero duration would divide by zero: such a move is over at once.
    const float f = m_Duration > 0.0f ? time / m_Duration : 1.0f;
    return m_From + (m_To - m_From) * f;
}

} // namespace game
