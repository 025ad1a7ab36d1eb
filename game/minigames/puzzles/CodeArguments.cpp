/*
 * Parses a code lock's starting positions and code from argument records. Read sends each name
 * that holds "code_state_" or "pass_" to ReadKey. ReadKey picks the wheel from the digits after
 * the key and stores the value folded into that wheel's positions. FillMissingStarts, called after
 * reading, gives 0 to every start still at -1.
 */
#include "game/minigames/puzzles/CodeArguments.h"

#include "core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace game
{

namespace
{
const char* const kStartKey = "code_state_";
const char* const kCodeKey = "pass_";

void Warn(const char* format, const char* name, int number)
{
    mv::core::CLog::Instance().Write("game", 1, format, name, number);
}
} // namespace

CCodeArguments::CCodeArguments(std::vector<int> steps)
    : m_Steps(std::move(steps)), m_Starts(m_Steps.size(), -1), m_Code(m_Steps.size(), -1)
{
}

bool CCodeArguments::Read(const char* name, const char* value)
{
    if (std::strstr(name, kStartKey))
        return !LacksStart() || ReadKey(name, value, kStartKey, m_Starts);
    return std::strstr(name, kCodeKey) && ReadKey(name, value, kCodeKey, m_Code);
}

bool CCodeArguments::LacksStart() const
{
    return std::find(m_Starts.begin(), m_Starts.end(), -1) != m_Starts.end();
}

// The wheel is the number right after the key, wherever the key stands in the name.
bool CCodeArguments::ReadKey(const char* name, const char* value, const char* key,
                             std::vector<int>& into) const
{
    // "code_state_2" gives wheel 2, stored at index 1.
    const int wheel = std::atoi(std::strstr(name, key) + std::strlen(key));
    if (wheel < 1 || wheel > int(into.size()))
    {
        Warn("code lock: '%s' names no wheel (%d); ignored", name, wheel);
        return true;
    }
    const int steps = m_Steps[size_t(wheel - 1)];
    const int read = std::atoi(value);
    // Folds any integer into 0 to steps - 1: with 10 steps, -3 gives 7 and 13 gives 3, each with a
    // log line.
    const int position = ((read % steps) + steps) % steps;
    if (position != read)
        Warn("code lock: '%s' is outside the wheel's positions; %d taken", name, position);
    into[size_t(wheel - 1)] = position;
    return true;
}

void CCodeArguments::FillMissingStarts()
{
    for (size_t wheel = 0; wheel < m_Starts.size(); ++wheel)
    {
        if (m_Starts[wheel] >= 0)
            continue;
        Warn("code lock: no starting position '%s%d'; 0 taken", kStartKey, int(wheel + 1));
        m_Starts[wheel] = 0;
    }
}

} // namespace game
