/*
 * Builds, checks and compares the eight-character ids; the array keeps a terminator after the
 * eight characters, so CStr is a C string and a default id, all zeros, reads as empty.
 */
#include "game/shell/ProfileUid.h"

#include "core/Random.h"

#include <cstring>

namespace game
{

CProfileUid::CProfileUid()
{
    std::memset(m_Chars, 0, sizeof(m_Chars));
}

bool CProfileUid::Assign(const char* text)
{
    if (!IsWellFormed(text))
        return false;
    std::memcpy(m_Chars, text, kLength);
    m_Chars[kLength] = '\0';
    return true;
}

bool CProfileUid::operator==(const CProfileUid& other) const
{
    return std::memcmp(m_Chars, other.m_Chars, sizeof(m_Chars)) == 0;
}

bool CProfileUid::IsWellFormed(const char* text)
{
    if (!text)
        return false;
    // A shorter text fails at its terminator, which is outside the allowed set, so text[kLength]
    // is only read after eight good characters.
    for (int i = 0; i < kLength; ++i)
    {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return text[kLength] == '\0';
}

CProfileUid CProfileUid::Generate()
{
    CProfileUid uid;
    for (int i = 0; i < kLength; ++i)
    {
        // Values 0-9 give digits and 10-35 letters: 12 gives 'c'.
        const int value = mv::core::Rand() % 36;
        uid.m_Chars[i] = static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
    }
    return uid;
}

} // namespace game
