#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mvtest
{

class CWorkshopGame;

// The lines the speech bubble says, in order, as each frame of the game shows them while the log
// lives: a line counts when it comes up, and again when it is said anew over itself (its time starts
// afresh). What shows when the log begins is not counted. The log takes the game's step listener.
class CSaidLines
{
public:
    explicit CSaidLines(CWorkshopGame& game);
    ~CSaidLines();
    CSaidLines(const CSaidLines&) = delete;
    CSaidLines& operator=(const CSaidLines&) = delete;

    int Count(const std::u16string& line) const;
    // Where the line was first said among the lines said; -1 when it was not.
    int Place(const std::u16string& line) const;
    // No line was said twice.
    bool EachOnce() const;
    const std::vector<std::u16string>& Said() const { return m_Said; }

private:
    void Look();

    CWorkshopGame& m_Game;
    std::vector<std::u16string> m_Said;
    std::u16string m_Text;
    int32_t m_Time = 0;
};

} // namespace mvtest
