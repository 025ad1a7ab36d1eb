/*
 * Checks the process-wide string pool through CAtom: equal text from either fixed-string type is
 * interned into one shared block, and the tests read that block's capacity, stored hash and
 * ordering back through CStringBlock. The pool is a singleton shared by every test in the process.
 * The entry test therefore measures counts as differences, and the arena test tolerates blocks
 * that earlier interning left partly used.
 */
#include "core/StringPool.h"
#include "core/Atom.h"
#include "core/StringBlock.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using namespace mv::core;

TEST(StringPool, TheSameTextIsInternedOnceAndCaseMatters)
{
    const CAtom first(CFixedString("ButtonOk"));
    const CAtom second(CFixedStringOf<24>("ButtonOk"));
    const CAtom other(CFixedString("buttonok"));
    EXPECT_EQ(first.GetBlock(), second.GetBlock());
    EXPECT_NE(first.GetBlock(), other.GetBlock());
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == other);
    EXPECT_STREQ(first.CStr(), "ButtonOk");
    EXPECT_EQ(first.GetLength(), 8);
    // Capacity is the length plus the terminator, so 8 characters give 9.
    EXPECT_EQ(CStringBlock::GetCapacity(first.GetBlock()), 9);
}

TEST(StringPool, TheEmptyAtomIsOneSharedEntryOfCapacityTwo)
{
    const CAtom byDefault;
    const CAtom fromEmpty(CFixedString(""));
    EXPECT_EQ(byDefault.GetBlock(), fromEmpty.GetBlock());
    // A non-empty name gets its length plus one, but the shared empty entry reports 2 rather than
    // 1.
    EXPECT_EQ(CStringBlock::GetCapacity(byDefault.GetBlock()), 2);
    EXPECT_EQ(byDefault.GetLength(), 0);
    EXPECT_TRUE(byDefault.IsEmpty());
    EXPECT_STREQ(byDefault.CStr(), "");
    EXPECT_TRUE(byDefault == "");
}

TEST(StringPool, AnEntryKeepsItsSourceHashOrComputesItAtTheFirstEquality)
{
    CFixedString hashed("hashedName");
    // UpdateHash stores the hash in the source, and the new block keeps that value.
    const uint16_t hash = hashed.UpdateHash();
    const CAtom withHash(hashed);
    EXPECT_EQ(CStringBlock::GetStoredHash(withHash.GetBlock()), hash);

    const CFixedString lazy("lazyName");
    const CAtom withoutHash(lazy);
    // A source without a hash leaves 0 in the block, and the first Equals fills in the value
    // ComputeHash gives for the text.
    EXPECT_EQ(CStringBlock::GetStoredHash(withoutHash.GetBlock()), 0);
    EXPECT_TRUE(withoutHash.Equals(lazy));
    EXPECT_EQ(CStringBlock::GetStoredHash(withoutHash.GetBlock()),
              CStringBlock::ComputeHash("lazyName", 8, 1));
}

TEST(StringPool, AtomsOrderByUnsignedCharacters)
{
    std::map<CAtom, int> byName;
    byName[CAtom(CFixedString("zeta"))] = 1;
    byName[CAtom(CFixedString("\xC3\xA9t\xC3\xA9"))] = 2;
    byName[CAtom(CFixedString("alpha"))] = 3;
    // The second insert of the same name finds the existing key and only replaces 3 with 4, so the
    // map keeps three entries.
    byName[CAtom(CFixedString("alpha"))] = 4;
    ASSERT_EQ(byName.size(), 3u);
    std::vector<std::string> order;
    for (const auto& entry : byName)
        order.push_back(entry.first.CStr());
    // The accented name's first byte is above 0x7F, so under unsigned comparison it sorts after
    // "zeta"; compared as signed char it would sort first.
    EXPECT_EQ(order, (std::vector<std::string>{"alpha", "zeta", "\xC3\xA9t\xC3\xA9"}));

    const CAtom alpha(CFixedString("alpha"));
    // Compare gives -1 or 1 rather than a byte difference, and a prefix sorts first, so "alpha"
    // comes after "alph".
    EXPECT_EQ(alpha.Compare("alphb"), -1);
    EXPECT_EQ(alpha.Compare("alph"), 1);
    EXPECT_TRUE(alpha == "alpha");
    EXPECT_TRUE(AtomNotEqual(alpha, "Alpha"));
    EXPECT_FALSE(AtomNotEqual(alpha, "alpha"));
    EXPECT_TRUE(CAtom(CFixedString("zeta")) > alpha);
}

TEST(StringPool, ManyNamesSpanSeveralArenaBlocksAndStayDistinct)
{
    auto& pool = CStringPool::Instance();
    const std::size_t before = pool.GetEntryCount();
    std::vector<CAtom> atoms;
    for (int i = 0; i < 6000; ++i)
    {
        const std::string name = "scene_object_" + std::to_string(i);
        atoms.emplace_back(CFixedString(name.c_str()));
    }
    // Every name is new to the pool, so exactly 6000 entries are added; a second lookup of each
    // must return the block made the first time.
    EXPECT_EQ(pool.GetEntryCount(), before + 6000);
    for (int i = 0; i < 6000; ++i)
    {
        const std::string name = "scene_object_" + std::to_string(i);
        const CAtom again(CFixedString(name.c_str()));
        ASSERT_EQ(again.GetBlock(), atoms[i].GetBlock());
        ASSERT_TRUE(again == atoms[i]);
        ASSERT_STREQ(atoms[i].CStr(), name.c_str());
    }
}

TEST(StringPool, ArenaAllocationsArePackedBackToBack)
{
    auto& pool = CStringPool::Instance();
    // Earlier users of the process's pool may have left a block with a few bytes free, where the
    // first allocation fits and the second does not; each try uses such a gap up.
    unsigned char* a = nullptr;
    unsigned char* b = nullptr;
    // Stops once a is set and b lies directly after its 3 bytes, or after 1000 tries.
    for (int attempt = 0; attempt < 1000 && (!a || b != a + 3); ++attempt)
    {
        a = static_cast<unsigned char*>(pool.Allocate(3));
        b = static_cast<unsigned char*>(pool.Allocate(5));
    }
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b, a + 3);
    // A request as large as a whole arena block cannot be served and returns null.
    EXPECT_EQ(pool.Allocate(CStringPool::kArenaBlockBytes), nullptr);
}

} // namespace
