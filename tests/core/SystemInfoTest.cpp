/*
 * Checks the system queries on Linux. The version pair from GetWindowsVersion is the kernel's and
 * must agree with IsWindowsVersionAtLeast. GetUserLanguageName takes the language from the first
 * non-empty of LC_ALL, LC_MESSAGES and LANG. CLocaleEnvironment saves those three variables, lets
 * each case set them, and restores them when it leaves scope at the end of each loop pass.
 */
#include "core/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{

using namespace mv::core;

TEST(SystemInfo, VersionCheckAgreesWithTheReportedVersion)
{
    uint32_t major = 0;
    uint32_t minor = 0;
    GetWindowsVersion(major, minor);
    EXPECT_GE(major, 2u); // a Linux kernel
    EXPECT_TRUE(IsWindowsVersionAtLeast(major, minor));
    // The major number decides first, so one lower major passes whatever the minor, as minor + 100
    // shows; major is at least 2, so major - 1 cannot wrap.
    EXPECT_TRUE(IsWindowsVersionAtLeast(major - 1, minor + 100));
    EXPECT_FALSE(IsWindowsVersionAtLeast(major, minor + 1));
    EXPECT_FALSE(IsWindowsVersionAtLeast(major + 1, 0));
}

// Sets the three locale variables for one case and restores them afterwards.
class CLocaleEnvironment
{
public:
    CLocaleEnvironment()
    {
        for (int i = 0; i < 3; ++i)
        {
            const char* value = std::getenv(kNames[i]);
            if (value)
                m_Saved[i] = value;
        }
    }
    ~CLocaleEnvironment()
    {
        // A variable that was unset at construction is unset again, not set to empty.
        for (int i = 0; i < 3; ++i)
            Set(i, m_Saved[i]);
    }
    void Set(int index, const std::optional<std::string>& value)
    {
        if (value)
            setenv(kNames[index], value->c_str(), 1);
        else
            unsetenv(kNames[index]);
    }

private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> m_Saved[3];
};

struct LanguageCase
{
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected; // null: no language
};

std::optional<std::string> Value(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

TEST(SystemInfo, UserLanguageComesFromTheFirstNonEmptyLocaleVariable)
{
    // An empty LC_ALL is skipped. The language is the leading two or three lowercase letters,
    // ending at _, @, . or the end. C, POSIX and C.UTF-8 give no language, and LANG is not
    // consulted after them. Capitals, seven letters or a digit are refused.
    const LanguageCase cases[] = {
        {"de_DE.UTF-8", "fr_FR", "it_IT", "de"},
        {"", "fr_FR.UTF-8", "it_IT", "fr"},
        {nullptr, nullptr, "it_IT", "it"},
        {nullptr, nullptr, "en", "en"},
        {nullptr, nullptr, "haw_US", "haw"},
        {nullptr, nullptr, "sr@latin", "sr"},
        {nullptr, nullptr, "ru.KOI8-R", "ru"},
        {"C", nullptr, "de_DE", nullptr},
        {"POSIX", nullptr, nullptr, nullptr},
        {"C.UTF-8", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "EN_us", nullptr},
        {nullptr, nullptr, "english", nullptr},
        {nullptr, nullptr, "e1_US", nullptr},
        {nullptr, nullptr, nullptr, nullptr},
        {"", "", "", nullptr},
    };
    for (const auto& c : cases)
    {
        CLocaleEnvironment environment;
        environment.Set(0, Value(c.lcAll));
        environment.Set(1, Value(c.lcMessages));
        environment.Set(2, Value(c.lang));
        std::string name = "untouched";
        const bool found = GetUserLanguageName(name);
        EXPECT_EQ(found, c.expected != nullptr) << (c.lang ? c.lang : "-");
        // On failure the name is left as it was.
        EXPECT_EQ(name, c.expected ? c.expected : "untouched") << (c.lang ? c.lang : "-");
    }
}

} // namespace
