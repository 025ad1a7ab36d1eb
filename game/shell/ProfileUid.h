#pragma once

namespace game
{

// The id that names a player's files: eight characters from "0"-"9" and "a"-"z".
class CProfileUid
{
public:
    static constexpr int kLength = 8;

    CProfileUid();
    // Takes the text when it is a well-formed id; false (and the id unchanged) otherwise.
    bool Assign(const char* text);
    const char* CStr() const { return m_Chars; }
    bool IsEmpty() const { return m_Chars[0] == '\0'; }
    bool operator==(const CProfileUid& other) const;

    // True for exactly eight characters of "0"-"9" and "a"-"z": an id is a file name, so nothing
    // else may reach the saves folder through it.
    static bool IsWellFormed(const char* text);
    // Eight characters drawn from the engine's random numbers.
    static CProfileUid Generate();

private:
    char m_Chars[kLength + 1];
};

} // namespace game
