/*
 * Tests the pool behind CSettingsRefCountedConstString. Equal texts share one counted entry,
 * handles compare and assign by text, entries are bucketed by length, and unreferenced storage is
 * collected as handles are released. The reference counts and byte totals are static, so every
 * test reads the same pool.
 */
#include "core/SettingsRefCountedConstString.h"
#include "core/Settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using mv::core::CSettings;
using mv::core::CSettingsRefCountedConstString;

TEST(SettingsRefCountedConstString, EqualValuesShareOnePoolEntry)
{
    const std::string text = "shared-value-of-a-test";
    {
        CSettings root;
        ASSERT_TRUE(root.LoadXmlText("<?xml version=\"1.0\"?><a x=\"shared-value-of-a-test\">"
                                     "<b y=\"shared-value-of-a-test\"/></a>"));
        // Both attribute values hold the same pooled text, so its count is 2 while the tree lives
        // and 0 once root is destroyed.
        EXPECT_EQ(CSettingsRefCountedConstString::GetRefCount(text), 2u);
        const std::string& x = root.GetChild("a")->GetAttribute("x");
        const std::string& y = root.GetChild("b", true)->GetAttribute("y");
        // The two attributes have the same address, so they refer to one pooled string.
        EXPECT_EQ(&x, &y);
    }
    EXPECT_EQ(CSettingsRefCountedConstString::GetRefCount(text), 0u);
}

TEST(SettingsRefCountedConstString, HandlesCompareAndAssignByText)
{
    CSettingsRefCountedConstString a(std::string("alpha"));
    CSettingsRefCountedConstString b("beta");
    CSettingsRefCountedConstString empty;
    EXPECT_EQ(empty.Get(), "");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a == std::string("alpha"));
    EXPECT_TRUE(a < std::string("alphabet"));
    b = a;
    EXPECT_TRUE(a == b);
    // Assignment shares the entry of a, which raises the count of alpha to 2.
    EXPECT_EQ(CSettingsRefCountedConstString::GetRefCount("alpha"), 2u);
    const CSettingsRefCountedConstString& same = b;
    // Assigning a handle to itself through a reference leaves the count at 2.
    b = same;
    EXPECT_EQ(CSettingsRefCountedConstString::GetRefCount("alpha"), 2u);
    EXPECT_EQ(static_cast<const std::string&>(b), "alpha");
}

TEST(SettingsRefCountedConstString, BucketsByLength)
{
    EXPECT_EQ(CSettingsRefCountedConstString::BucketOf(0), 0);
    EXPECT_EQ(CSettingsRefCountedConstString::BucketOf(15), 15);
    EXPECT_EQ(CSettingsRefCountedConstString::BucketOf(16), 16);
    // Lengths 0 to 15 each get their own bucket; every longer text shares bucket 16.
    EXPECT_EQ(CSettingsRefCountedConstString::BucketOf(4000), 16);
}

TEST(SettingsRefCountedConstString, CollectionKeepsUnreferencedBytesAtMostTenPercent)
{
    std::vector<std::unique_ptr<CSettingsRefCountedConstString>> handles;
    for (int i = 0; i < 80; ++i)
        handles.push_back(std::make_unique<CSettingsRefCountedConstString>("gc-text-" + std::to_string(i) +
                                                                           std::string(90, 'x')));
    // Each text is 99 or 100 bytes ("gc-text-", one or two digits and 90 x's), so 80 of them
    // exceed the 4096-byte threshold.
    ASSERT_GT(CSettingsRefCountedConstString::GetAllBytes(), 4096u);

    const std::size_t before = CSettingsRefCountedConstString::GetAllBytes();
    bool collected = false;
    // Keep every tenth text; drop the others one by one.
    for (int i = 0; i < 80; ++i)
    {
        if (i % 10 == 0)
            continue;
        handles[i].reset();
        const std::size_t all = CSettingsRefCountedConstString::GetAllBytes();
        const std::size_t live = CSettingsRefCountedConstString::GetLiveBytes();
        if (all > 4096)
        {
            // This is the integer percentage of bytes no longer referenced; for example, all 5000
            // and live 4600 gives 8. The ten-percent rule is checked only while the total is above
            // 4096 bytes.
            EXPECT_LE((all - live) * 100 / all, 10u) << i;
        }
        // At least one release must shrink the total below its starting size.
        collected = collected || all < before;
    }
    EXPECT_TRUE(collected);
    for (int i = 0; i < 80; i += 10)
        EXPECT_EQ(handles[i]->Get(), "gc-text-" + std::to_string(i) + std::string(90, 'x'));
    // gc-text-1 was released, so its count reads 0.
    EXPECT_EQ(CSettingsRefCountedConstString::GetRefCount("gc-text-1" + std::string(90, 'x')), 0u);
}

} // namespace
