/*
 * Fixes the fixed-capacity string types and the CStringBlock routines behind them. Each object is
 * an 8-byte header with length, capacity and a cached 16-bit hash, followed in place by the
 * characters. The last argument of the CStringBlock calls gives the character width: 1 for narrow,
 * 2 for wide. The tests fix object sizes and layout, the hash values, which writes clear the
 * cached hash and which comparisons fill it, and cutting to capacity minus one. They also check
 * that stored names, even in a read-only mapping, are validated and compared without being
 * written.
 */
#include "core/FixedString.h"

#include "core/FileMapping.h"
#include "core/FixedWString.h"
#include "core/StringBlock.h"
#include "core/TextConversion.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using namespace mv::core;

// The raw object bytes are copied so the layout can be compared byte by byte.
std::vector<unsigned char> BytesOf(const void* object, std::size_t size)
{
    const unsigned char* p = static_cast<const unsigned char*>(object);
    return std::vector<unsigned char>(p, p + size);
}

TEST(FixedString, ObjectSizesFollowTheCapacities)
{
    // Size is the 8-byte header plus capacity times character width: 8 + 24 = 32, 8 + 2 × 15 = 38,
    // 8 + 2 × 512 = 1032. CFixedString is 96 = 8 + 88.
    EXPECT_EQ(sizeof(CFixedStringOf<24>), 32u);
    EXPECT_EQ(sizeof(CFixedStringOf<56>), 64u);
    EXPECT_EQ(sizeof(CFixedString), 96u);
    EXPECT_EQ(sizeof(CFixedStringOf<112>), 120u);
    EXPECT_EQ(sizeof(CFixedStringOf<120>), 128u);
    EXPECT_EQ(sizeof(CFixedWStringOf<15>), 38u);
    EXPECT_EQ(sizeof(CFixedWStringOf<28>), 64u);
    EXPECT_EQ(sizeof(CFixedWStringOf<124>), 256u);
    EXPECT_EQ(sizeof(CFixedWStringOf<256>), 520u);
    EXPECT_EQ(sizeof(CFixedWStringOf<512>), 1032u);
}

TEST(FixedString, LayoutIsByteExactWithTheHashStoredLittleEndian)
{
    CFixedStringOf<24> name("menu");
    // UpdateHash both stores the hash in the header and returns it.
    EXPECT_EQ(name.UpdateHash(), 0x2824);
    const std::vector<unsigned char> expected = {4,   0,   24,  0,   0x24, 0x28, 0, 0,
                                                 'm', 'e', 'n', 'u', 0,    0,    0, 0};
    // Only the first 16 bytes are compared: the header and the room for "menu" and its terminator.
    EXPECT_EQ(BytesOf(&name, 16), expected);

    CFixedWStringOf<15> wide(u"ab");
    wide.UpdateHash();
    const std::vector<unsigned char> wideExpected = {2, 0, 15, 0, 0x92, 0x80, 0, 0, 'a', 0, 'b', 0, 0, 0};
    EXPECT_EQ(BytesOf(&wide, 14), wideExpected);
}

struct HashCase
{
    const char* text;
    uint16_t hash;
};

TEST(FixedString, HashesMatchTheWorkedValues)
{
    // In these tests a stored hash of 0 means no hash has been computed, and the empty string
    // hashes to 1, not 0.
    const HashCase cases[] = {{"", 1}, {"a", 0x0061}, {"abc", 0xB193}, {"menu", 0x2824}};
    for (const auto& c : cases)
    {
        CFixedString text(c.text);
        EXPECT_EQ(text.UpdateHash(), c.hash) << c.text;
        EXPECT_EQ(CStringBlock::GetStoredHash(&text), c.hash) << c.text;
        // ComputeHash takes the character count and the width, and agrees with UpdateHash on the
        // same text.
        EXPECT_EQ(CStringBlock::ComputeHash(c.text, static_cast<int>(std::strlen(c.text)), 1), c.hash);
    }
    CFixedWStringOf<28> wide(u"abc");
    EXPECT_EQ(wide.UpdateHash(), 0x40AC);
    EXPECT_EQ(CStringBlock::ComputeHash(u"abc", 3, 2), 0x40AC);
}

TEST(FixedString, EmptyStringHasLengthZeroAZeroCharacterAndHashOne)
{
    CFixedString empty;
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.CStr()[0], '\0');
    EXPECT_EQ(CStringBlock::GetStoredHash(&empty), 0);
    EXPECT_EQ(empty.UpdateHash(), 1);
    // The 88 includes the terminator; at most 87 characters fit.
    EXPECT_EQ(CStringBlock::GetCapacity(&empty), 88);

    const char* missing = nullptr;
    // A null pointer is taken as empty, both when constructing and when appending.
    CFixedString fromMissing(missing);
    fromMissing += missing;
    EXPECT_TRUE(fromMissing.IsEmpty());
}

TEST(FixedString, EveryWriteDropsTheHashAndAWholeCopyKeepsIt)
{
    CFixedString text("name");
    const uint16_t hash = text.UpdateHash();
    CFixedString copy;
    // A whole-object copy carries the stored hash over, so no recomputation is needed.
    copy = text;
    EXPECT_EQ(CStringBlock::GetStoredHash(&copy), hash);

    text += "s";
    EXPECT_EQ(CStringBlock::GetStoredHash(&text), 0);
    text.UpdateHash();
    text = "other";
    EXPECT_EQ(CStringBlock::GetStoredHash(&text), 0);
    text.UpdateHash();
    text.Clear();
    EXPECT_EQ(CStringBlock::GetStoredHash(&text), 0);
    EXPECT_EQ(text.GetLength(), 0);
}

TEST(FixedString, EqualityFillsItsOwnMissingHashAndTrustsStoredOnes)
{
    CFixedString a("widget");
    CFixedString b("widget");
    // == writes nothing; Equals on a value that is not const caches its own hash only, since the
    // other side may be read-only data.
    EXPECT_TRUE(a == b);
    EXPECT_EQ(CStringBlock::GetStoredHash(&a), 0);
    EXPECT_TRUE(a.Equals(b));
    // Equals computed a's hash and stored it in a.
    EXPECT_EQ(CStringBlock::GetStoredHash(&a), CStringBlock::ComputeHash("widget", 6, 1));
    EXPECT_EQ(CStringBlock::GetStoredHash(&b), 0);
    const CFixedString& constant = b;
    EXPECT_TRUE(constant.Equals(a));
    EXPECT_EQ(CStringBlock::GetStoredHash(&b), 0);

    // Equal characters under different stored hashes: unequal, as names from a file with a
    // wrong hash are.
    CStringBlock::SetStoredHash(b.Block(), 0x1234);
    EXPECT_FALSE(a.Equals(b));
    // EqualsReadOnly likewise sees a hash mismatch before it looks at the characters.
    EXPECT_FALSE(CStringBlock::EqualsReadOnly(&a, &b, 1));

    const CFixedStringOf<24> shortName("widget");
    EXPECT_TRUE(a == shortName); // capacities may differ
    EXPECT_FALSE(a == CFixedString("widgets"));
    EXPECT_FALSE(a == CFixedString("wodget"));
}

TEST(FixedString, CompareUsesUnsignedCharacterOrder)
{
    const CFixedString e("\xE9");
    // Compared as unsigned char, 0xE9 lies above 'z', so the result is 1.
    EXPECT_EQ(e.Compare("z"), 1);
    EXPECT_EQ(CFixedString("z").Compare(e), -1);
    EXPECT_EQ(CFixedString("abc").Compare("abd"), -1);
    // A proper prefix sorts before the longer string.
    EXPECT_EQ(CFixedString("abc").Compare("ab"), 1);
    EXPECT_EQ(CFixedString("ab").Compare("abc"), -1);
    EXPECT_EQ(CFixedString("abc").Compare("abc"), 0);
    EXPECT_TRUE(CFixedString("abc") == "abc");
    EXPECT_TRUE(AtomNotEqual(CFixedString("abc"), "abd"));
    EXPECT_FALSE(AtomNotEqual(CFixedString("abc"), "abc"));
    EXPECT_TRUE(CFixedString("a") < CFixedString("b"));
    EXPECT_TRUE(CFixedString("a") <= CFixedString("a"));
    EXPECT_FALSE(CFixedString("b") <= CFixedString("a"));
    EXPECT_TRUE(CFixedString("b") > CFixedString("a"));
}

TEST(FixedString, PlusMakesANewValueAndLeavesTheLeftOperand)
{
    const CFixedString left("clip");
    const CFixedString sum = left + "_01";
    EXPECT_STREQ(sum.CStr(), "clip_01");
    EXPECT_STREQ(left.CStr(), "clip");
    EXPECT_STREQ((left + CFixedStringOf<24>("/x")).CStr(), "clip/x");

    CFixedString self("ab");
    // Appending a string to itself gives both halves intact and updates the length to 4.
    self += self;
    EXPECT_STREQ(self.CStr(), "abab");
    EXPECT_EQ(self.GetLength(), 4);
}

struct FindCase
{
    const char* text;
    const char* search;
    int start;
    int expected;
};

TEST(FixedString, FindSearchesFromTheStartIndex)
{
    // A start beyond the length or below zero gives -1. An empty search string is found at the
    // start, even when the start equals the length. "aab" / "ab" gives 1, so a partial match at 0
    // does not hide the match at 1.
    const FindCase cases[] = {
        {"hello world", "o", 0, 4},  {"hello world", "o", 5, 7}, {"hello world", "world", 0, 6},
        {"hello world", "x", 0, -1}, {"hello", "", 2, 2},        {"hello", "x", 5, -1},
        {"hello", "", 5, 5},         {"hello", "o", 6, -1},      {"hello", "o", -1, -1},
        {"aab", "ab", 0, 1},         {"hello", "hello!", 0, -1}, {"", "", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFixedString(c.text).Find(c.search, c.start), c.expected) << c.text << " / " << c.search;
}

TEST(FixedString, RangeConstructionTakesCountCharactersWithoutATerminator)
{
    const char source[] = {'n', 'a', 'm', 'e', '='};
    // Exactly 4 characters are taken, so the fifth byte '=' is never read as text.
    const CFixedString name(source, 4);
    EXPECT_STREQ(name.CStr(), "name");
    EXPECT_EQ(name.GetLength(), 4);
}

// A fixed string followed by bytes that must never be written.
struct SGuarded
{
    // The guard bytes sit right after the string and would show any write past its capacity.
    CFixedStringOf<24> text;
    unsigned char guard[8];
};

TEST(FixedString, TextBeyondTheCapacityIsCutToCapacityMinusOne)
{
    const std::string longText(40, 'x');
    SGuarded guarded;
    std::memset(guarded.guard, 0x5A, sizeof guarded.guard);

    guarded.text = longText.c_str();
    // 40 characters into capacity 24 keep 23; the last slot holds the terminator.
    EXPECT_EQ(guarded.text.GetLength(), 23);
    EXPECT_EQ(std::string(guarded.text.CStr()), std::string(23, 'x'));

    guarded.text = "abc";
    guarded.text += longText.c_str();
    EXPECT_EQ(guarded.text.GetLength(), 23);
    // The append keeps the 3 existing characters plus 20 of the 40, stopping at 23.
    EXPECT_EQ(std::string(guarded.text.CStr()), "abc" + std::string(20, 'x'));

    guarded.text = CFixedStringOf<24>(longText.c_str(), 40);
    EXPECT_EQ(guarded.text.GetLength(), 23);
    guarded.text += CFixedString("more");
    EXPECT_EQ(guarded.text.GetLength(), 23);
    // A fill resize to 100 is also capped at 23 characters.
    CStringBlock::ResizeFill(guarded.text.Block(), 100, 'y', 1);
    EXPECT_EQ(guarded.text.GetLength(), 23);

    for (unsigned char b : guarded.guard)
        EXPECT_EQ(b, 0x5A);

    CFixedWStringOf<15> wide(u"a profile name that is too long");
    // Wide capacity 15 keeps 14 characters.
    EXPECT_EQ(wide.GetLength(), 14);
    EXPECT_EQ(std::u16string(wide.CStr()), u"a profile name");
}

TEST(FixedString, ResizeAndEraseKeepTheStringTerminated)
{
    CFixedString text("abcdef");
    // Erase takes a half-open range [first, last): (1, 3) removes "bc", turning "abcdef" into
    // "adef".
    CStringBlock::Erase(text.Block(), 1, 3, 1);
    EXPECT_STREQ(text.CStr(), "adef");
    EXPECT_EQ(text.GetLength(), 4);

    text.UpdateHash();
    // A range ending past the length, or one ending before it starts as on the next line, changes
    // nothing and keeps the stored hash.
    CStringBlock::Erase(text.Block(), 3, 9, 1); // outside: nothing happens
    CStringBlock::Erase(text.Block(), 2, 1, 1);
    EXPECT_STREQ(text.CStr(), "adef");
    EXPECT_NE(CStringBlock::GetStoredHash(&text), 0);

    // Growing with a fill character pads the end and drops the hash.
    CStringBlock::ResizeFill(text.Block(), 7, '-', 1);
    EXPECT_STREQ(text.CStr(), "adef---");
    EXPECT_EQ(CStringBlock::GetStoredHash(&text), 0);
    // Resize cuts to 2 characters; growing back to 4 pads with zero characters and keeps a
    // terminator after them.
    CStringBlock::Resize(text.Block(), 2, 1);
    EXPECT_STREQ(text.CStr(), "ad");
    CStringBlock::Resize(text.Block(), 4, 1);
    EXPECT_EQ(text.GetLength(), 4);
    EXPECT_EQ(std::memcmp(text.CStr(), "ad\0\0\0", 5), 0);

    // AssignRange takes a start and a count: from "0123456789", start 3 with count 4 gives "3456".
    CStringBlock::AssignRange(text.Block(), "0123456789", 3, 4, 1);
    EXPECT_STREQ(text.CStr(), "3456");
    CStringBlock::Erase(text.Block(), 0, 4, 1);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(FixedWString, SetAtChangesACharacterButNotTheLength)
{
    CFixedWStringOf<28> text(u"cursor");
    text.UpdateHash();
    // SetAt succeeds only inside the current length, drops the hash and leaves the length alone.
    // At answers 0 for an index at the length or below zero.
    EXPECT_TRUE(text.SetAt(0, u'C'));
    EXPECT_EQ(text.GetLength(), 6);
    EXPECT_EQ(CStringBlock::GetStoredHash(&text), 0);
    EXPECT_EQ(std::u16string(text.CStr()), u"Cursor");
    EXPECT_EQ(text.At(0), u'C');
    EXPECT_EQ(text.At(6), u'\0');
    EXPECT_EQ(text.At(-1), u'\0');

    EXPECT_FALSE(text.SetAt(6, u'x'));
    EXPECT_FALSE(text.SetAt(-1, u'x'));
    EXPECT_EQ(text.GetLength(), 6);
}

TEST(FixedWString, AssignAppendAndEquality)
{
    CFixedWStringOf<124> device;
    device.Assign(u"{0.0.0}");
    device += u".\u00e9\u4e2d";
    EXPECT_EQ(std::u16string(device.CStr()), u"{0.0.0}.\u00e9\u4e2d");

    CFixedWStringOf<15> a(u"Ann");
    CFixedWStringOf<512> b;
    // AssignChars copies only the first 3 characters, "Ann". Equality then holds across capacities
    // 15 and 512, and Equals fills only a's hash, not b's.
    b.AssignChars(u"Anna", 3);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_NE(CStringBlock::GetStoredHash(&a), 0);
    EXPECT_EQ(CStringBlock::GetStoredHash(&b), 0);
    b.SetAt(2, u'N');
    EXPECT_FALSE(a.Equals(b));
    b.Clear();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.At(0), u'\0');
}

TEST(StringBlock, WideCompareUsesUnsigned16BitUnits)
{
    CFixedWStringOf<15> high(u"\u00e9");
    // Wide units compare as unsigned 16-bit values, so U+00E9 lies above 'z' and below U+FFFF.
    EXPECT_EQ(CStringBlock::Compare(&high, u"z", 2), 1);
    EXPECT_EQ(CStringBlock::Compare(&high, u"\uffff", 2), -1);
    CFixedWStringOf<15> other(u"\u00e9");
    EXPECT_EQ(CStringBlock::CompareBlock(&high, &other, 2), 0);
    EXPECT_EQ(CStringBlock::Find(&high, u"\u00e9", 0, 2), 0);
}

// A name as a pack or dump stores it, with room after it.
std::vector<unsigned char> StoredName(const char* text, int capacity, bool withHash)
{
    // The buffer holds the header, the capacity and 4 spare bytes after them.
    std::vector<unsigned char> bytes(CStringBlock::kHeaderBytes + capacity + 4, 0);
    CStringBlock::Init(bytes.data(), capacity, 1);
    CStringBlock::Assign(bytes.data(), text, 1);
    if (withHash)
        CStringBlock::UpdateHash(bytes.data(), 1);
    return bytes;
}

TEST(StringBlock, StoredNamesAreValidatedAndComparedWithoutWritingToThem)
{
    const std::vector<unsigned char> stored = StoredName("textures/menu", 112, false);
    const std::vector<unsigned char> before = stored;
    CFixedStringOf<112> key("textures/menu");
    key.UpdateHash();

    // IsWellFormed takes the number of bytes available: 8 + 112 = 120 fits exactly.
    EXPECT_TRUE(CStringBlock::IsWellFormed(stored.data(), 120, 1));
    EXPECT_TRUE(CStringBlock::EqualsReadOnly(stored.data(), &key, 1));
    // GetHash computes a hash for the hashless stored name without writing it back.
    EXPECT_EQ(CStringBlock::GetHash(stored.data(), 1), key.UpdateHash());
    EXPECT_EQ(CStringBlock::CompareBlock(stored.data(), &key, 1), 0);
    // After validating, hashing and comparing, the stored bytes are unchanged.
    EXPECT_EQ(stored, before);
    EXPECT_FALSE(
        CStringBlock::EqualsReadOnly(stored.data(), CFixedStringOf<112>("textures/menv").Block(), 1));
}

TEST(StringBlock, NamesInAReadOnlyMappingCompareWithoutBeingWritten)
{
    // Names as a dump stores them, one without its hash: a write into the mapping would fault.
    mvtest::CTempDir dir;
    // The first name is stored without a hash, the second with one, so both paths are read from
    // the mapping.
    std::vector<unsigned char> file = StoredName("gui_button_click", 112, false);
    const std::vector<unsigned char> second = StoredName("textures/menu", 112, true);
    file.insert(file.end(), second.begin(), second.end());
    const std::string path = dir.Write("names.bindump", std::string(file.begin(), file.end()));
    uint32_t size = 0;
    // MapFileW takes a wide path, converted here from UTF-8.
    const void* view = mv::core::MapFileW(mv::core::Utf8ToWide(path).c_str(), size);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(size, file.size());
    const auto* names = static_cast<const unsigned char*>(view);
    const auto& first = *reinterpret_cast<const CFixedStringOf<112>*>(names);
    // Both records have capacity 112, so the second starts at the size of one record.
    const auto& stored = *reinterpret_cast<const CFixedStringOf<112>*>(names + second.size());

    CFixedStringOf<112> key("gui_button_click");
    EXPECT_TRUE(first == key);
    EXPECT_TRUE(key == first);
    EXPECT_TRUE(first.Equals(key));
    EXPECT_FALSE(first == stored);
    EXPECT_TRUE(stored == CFixedStringOf<112>("textures/menu"));
    EXPECT_TRUE(first == "gui_button_click");
    // The stored hash of the first name is still 0, so nothing was written into the mapping.
    EXPECT_EQ(CStringBlock::GetStoredHash(&first), 0);
    mv::core::UnmapFile(view);
}

TEST(StringBlock, MalformedStoredNamesAreRejected)
{
    std::vector<unsigned char> good = StoredName("abc", 8, true);
    // 16 bytes are the 8-byte header plus capacity 8.
    EXPECT_TRUE(CStringBlock::IsWellFormed(good.data(), 16, 1));
    EXPECT_FALSE(CStringBlock::IsWellFormed(good.data(), 15, 1)); // characters run past the end
    EXPECT_FALSE(CStringBlock::IsWellFormed(good.data(), 7, 1));  // not even a header
    EXPECT_FALSE(CStringBlock::IsWellFormed(good.data(), 16, 2)); // as wide: 24 bytes needed

    std::vector<unsigned char> bad = good;
    bad[0] = 8; // length not below the capacity
    EXPECT_FALSE(CStringBlock::IsWellFormed(bad.data(), bad.size(), 1));
    bad = good;
    bad[8 + 3] = 'd'; // no zero at the length
    EXPECT_FALSE(CStringBlock::IsWellFormed(bad.data(), bad.size(), 1));
    bad = good;
    bad[2] = 0; // capacity 0
    bad[0] = 0;
    EXPECT_FALSE(CStringBlock::IsWellFormed(bad.data(), bad.size(), 1));
    bad = good;
    bad[3] = 0xFF; // capacity far beyond the buffer
    EXPECT_FALSE(CStringBlock::IsWellFormed(bad.data(), bad.size(), 1));
}

} // namespace
