/*
 * Records the speech bubble's lines by checking it after each game step. The constructor hooks
 * Look into the step listener and the destructor unhooks it. Count, Place and EachOnce search the
 * ordered log.
 */
#include "tests/game/SaidLines.h"

#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "tests/game/WorkshopGame.h"

#include <algorithm>

namespace mvtest
{

CSaidLines::CSaidLines(CWorkshopGame& game) : m_Game(game)
{
    Look();
    // The first Look stores the current text and time but its logged line is dropped, so a line
    // already showing is not counted.
    m_Said.clear();
    m_Game.Game().SetStepListener([this](uint32_t) { Look(); });
}

CSaidLines::~CSaidLines()
{
    m_Game.Game().SetStepListener(nullptr);
}

int CSaidLines::Count(const std::u16string& line) const
{
    return int(std::count(m_Said.begin(), m_Said.end(), line));
}

int CSaidLines::Place(const std::u16string& line) const
{
    const auto found = std::find(m_Said.begin(), m_Said.end(), line);
    return found == m_Said.end() ? -1 : int(found - m_Said.begin());
}

bool CSaidLines::EachOnce() const
{
    return std::all_of(m_Said.begin(), m_Said.end(),
                       [this](const std::u16string& line) { return Count(line) == 1; });
}

void CSaidLines::Look()
{
    game::CGameWindow* window = m_Game.Game().Window();
    const game::CReplicaBubble* bubble = window ? window->GetHud().GetReplicaBubble() : nullptr;
    const std::u16string text = bubble ? bubble->GetText() : u"";
    const int32_t time = bubble ? bubble->GetDisplayTime() : 0;
    // A new text counts as said, and so does the same text with a larger time. For example, 1200
    // after 900 logs again, but 900 after 1200 does not.
    if (!text.empty() && (text != m_Text || time > m_Time))
        m_Said.push_back(text);
    m_Text = text;
    m_Time = time;
}

} // namespace mvtest
