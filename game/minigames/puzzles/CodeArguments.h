#pragma once

#include <vector>

namespace game
{

// The starting positions and the code of a code lock's wheels, from the block's records
// "code_state_N" and "pass_N" (N the wheel, from 1). A number after the key that names no wheel is
// ignored, and a value outside the wheel's positions is brought into them, each with a log line.
// Starting positions are read only while some wheel still lacks one.
class CCodeArguments
{
public:
    // One wheel per entry, each with that many positions.
    explicit CCodeArguments(std::vector<int> steps);

    // One argument record; false when it names neither key.
    bool Read(const char* name, const char* value);
    // A wheel without a starting position starts at 0.
    void FillMissingStarts();

    const std::vector<int>& GetStarts() const { return m_Starts; }
    // -1 for a wheel without a code: it never fits.
    const std::vector<int>& GetCode() const { return m_Code; }

private:
    bool ReadKey(const char* name, const char* value, const char* key, std::vector<int>& into) const;
    bool LacksStart() const;

    std::vector<int> m_Steps;
    std::vector<int> m_Starts;
    std::vector<int> m_Code;
};

} // namespace game
