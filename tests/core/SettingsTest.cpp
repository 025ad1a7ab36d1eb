/*
 * Tests the CSettings tree built from XML text. Documents append as children of one unnamed root,
 * named_object elements register their content on the enclosing group instead of making a group,
 * and typed attribute lookups fall back to defaults. Further tests cover attribute ordering,
 * empty-group results for misses, deep copies, removal and parent links, and documents that fail
 * to parse and must leave the tree untouched. Several tests share kGameXml and reach its top
 * element through Load.
 */
#include "core/Settings.h"
#include "core/Color.h"
#include "core/Log.h"

#include "tests/support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace
{

using mv::core::CAtom;
using mv::core::CColor;
using mv::core::CFixedString;
using mv::core::CSettings;
using mv::core::CSettingsGroup;
using mv::core::SettingsGroupPtr;

// Holds two scenes and a window_templates group with named objects written in lower and upper
// case. It also holds an escaped ampersand and a named object nested inside a window.
constexpr char kGameXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<game name="Demo" width="1024" height="768">
  <scene id="hall" music="hall.ogg">
    <object name="key" hidden="true"/>
  </scene>
  <scene id="garden"/>
  <window_templates>
    <named_object name="main">
      <window width="400" caption="A &amp; B">
        <named_object name="ok"><button/></named_object>
      </window>
    </named_object>
    <NAMED_OBJECT NAME="dialog"><window width="200"/></NAMED_OBJECT>
  </window_templates>
</game>
)";

SettingsGroupPtr Load(CSettings& root, const char* xml)
{
    // A failed load is reported, but the helper still returns whatever first child root has.
    EXPECT_TRUE(root.LoadXmlText(xml));
    return root.GetFirstChild();
}

TEST(Settings, DocumentsLoadIntoOneRootInOrder)
{
    CSettings root;
    ASSERT_TRUE(root.LoadXmlText(kGameXml));
    ASSERT_TRUE(
        root.LoadXmlText("<?xml version=\"1.0\"?><gui><scene id=\"menu\"/><object name=\"late\"/></gui>"));

    // The root has no element name; each loaded document adds its top element as a child.
    EXPECT_TRUE(root.GetName().IsEmpty());
    ASSERT_EQ(root.GetChildCount(), 2);
    SettingsGroupPtr game = root.GetFirstChild();
    EXPECT_STREQ(game->GetName().CStr(), "game");
    EXPECT_EQ(game->GetParent(), &root);
    EXPECT_STREQ(game->GetNextSibling()->GetName().CStr(), "gui");

    // Depth first: the object inside the first file's scene comes before the second file's.
    SettingsGroupPtr object = root.FindChild("object", true);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetAttribute("name"), "key");
    // A non-recursive search looks only at the direct children of root, which are game and gui.
    EXPECT_FALSE(root.FindChild("object", false));
    EXPECT_EQ(game->GetChildCount("scene"), 2);
    // An empty name counts every child: the two scenes and window_templates.
    EXPECT_EQ(game->GetChildCount(""), 3);
    EXPECT_EQ(game->GetChildByAttribute("scene", "id", "garden")->GetAttribute("id"), "garden");
    EXPECT_FALSE(root.FindChildByAttribute("scene", "id", "menu", false));
    EXPECT_TRUE(root.FindChildByAttribute("scene", "id", "menu", true));
    // Attribute values match case-sensitively: menu is found and Menu is not.
    EXPECT_FALSE(root.FindChildByAttribute("scene", "id", "Menu", true));
}

TEST(Settings, NamedObjectsRegisterTheirElementsOnTheGroupAround)
{
    CSettings root;
    SettingsGroupPtr game = Load(root, kGameXml);
    SettingsGroupPtr templates = game->GetChild("window_templates");

    // The named_object elements build no group: the windows are children of the templates group.
    EXPECT_EQ(templates->GetChildCount(), 2);
    EXPECT_FALSE(root.FindChild("named_object", true));
    SettingsGroupPtr main = templates->GetNamedObject("main");
    EXPECT_STREQ(main->GetName().CStr(), "window");
    EXPECT_EQ(main->GetParent(), templates.get());
    EXPECT_EQ(main, templates->GetFirstChild());
    EXPECT_EQ(main->GetAttribute("caption"), "A & B");
    // The NAMED_OBJECT element with a NAME attribute registers as well, so these names match
    // regardless of case.
    EXPECT_EQ(templates->GetNamedObject("dialog")->GetInt("width"), 200);

    // Recursion follows named objects only: into the window, not from the game into its children.
    EXPECT_FALSE(game->FindNamedObject("main", true));
    EXPECT_FALSE(templates->FindNamedObject("ok"));
    // ok is registered on the main window, which the recursive search reaches through the named
    // object main on templates.
    EXPECT_EQ(templates->FindNamedObject("ok", true), main->GetFirstChild());
    // A miss gives the shared empty group rather than null.
    EXPECT_EQ(root.GetNamedObject("missing", true), CSettingsGroup::GetEmptyGroup());
}

TEST(Settings, NamedObjectWithoutNameOrAtTheTopAttachesToTheNearestGroup)
{
    CSettings root;
    // At the top level the named_object registers top on root, and a becomes a child of root.
    ASSERT_TRUE(root.LoadXmlText("<?xml version=\"1.0\"?><named_object name=\"top\"><a/></named_object>"));
    ASSERT_TRUE(root.LoadXmlText("<?xml version=\"1.0\"?><b><named_object><c/></named_object></b>"));
    EXPECT_EQ(root.GetChildCount(), 2);
    EXPECT_STREQ(root.GetNamedObject("top")->GetName().CStr(), "a");
    SettingsGroupPtr b = root.GetChild("b");
    EXPECT_EQ(b->GetChildCount("c"), 1);
    // Without a name, c is still added to b, but no entry is registered under the empty name.
    EXPECT_EQ(b->FindNamedObject(""), SettingsGroupPtr());
}

struct TypedCase
{
    const char* value; // null: the attribute is missing
    bool boolValue;
    int intValue;
    unsigned short u16Value;
    float floatValue;
};

TEST(Settings, TypedLookupsKeepTheirDefaultsForMissingEmptyAndMalformedValues)
{
    // Only the exact text true gives true, so True is rejected. As an unsigned short, -7 wraps to
    // 65536 - 7 = 65529 and 70000 falls back to 0. 2147483648 and 9999999999 overflow int and give
    // 0, while the float reader accepts them. The integer readers reject 1.5, 12abc and a leading
    // space.
    const TypedCase cases[] = {
        {"true", true, 0, 0, 0.0f},
        {"True", false, 0, 0, 0.0f},
        {nullptr, false, 0, 0, 0.0f},
        {"", false, 0, 0, 0.0f},
        {"42", false, 42, 42, 42.0f},
        {"-7", false, -7, 65529, -7.0f},
        {"65535", false, 65535, 65535, 65535.0f},
        {"70000", false, 70000, 0, 70000.0f},
        {"1.5", false, 0, 0, 1.5f},
        {"12abc", false, 0, 0, 0.0f},
        {" 5", false, 0, 0, 0.0f},
        {"2147483648", false, 0, 0, 2147483648.0f},
        {"9999999999", false, 0, 0, 9999999999.0f},
    };
    for (const TypedCase& c : cases)
    {
        // Each case gets a fresh group, so no earlier value carries into the next case.
        CSettingsGroup group;
        if (c.value)
            group.SetAttribute("v", c.value);
        const char* label = c.value ? c.value : "(missing)";
        EXPECT_EQ(group.GetBool("v"), c.boolValue) << label;
        EXPECT_EQ(group.GetInt("v"), c.intValue) << label;
        EXPECT_EQ(group.GetU16("v"), c.u16Value) << label;
        EXPECT_FLOAT_EQ(group.GetFloat("v"), c.floatValue) << label;
    }
}

TEST(Settings, GetStringAndGetWStringGiveTheTextOrEmpty)
{
    CSettingsGroup group;
    group.SetAttribute("id", "main_menu");
    group.SetAttribute("title", "Caf\xC3\xA9");
    EXPECT_TRUE(group.GetString("id") == "main_menu");
    EXPECT_TRUE(group.GetString("missing").IsEmpty());
    // The two UTF-8 bytes come back as one UTF-16 unit.
    EXPECT_EQ(group.GetWString("title"), u"Caf\u00E9");
    EXPECT_TRUE(group.GetWString("missing").empty());
    // A value longer than a name's capacity is cut to it.
    group.SetAttribute("long", std::string(200, 'x').c_str());
    EXPECT_EQ(group.GetString("long").GetLength(), CFixedString::kCapacity - 1);
}

TEST(Settings, ReadLeavesTheOutArgumentForMissingAndMalformedValues)
{
    CSettingsGroup group;
    group.SetAttribute("n", "12");
    group.SetAttribute("empty", "");
    group.SetAttribute("bad", "x1");
    group.SetAttribute("flag", "true");
    group.SetAttribute("text", "caf\xC3\xA9");

    int n = 99;
    EXPECT_FALSE(group.ReadInt("missing", n));
    EXPECT_EQ(n, 99);
    EXPECT_FALSE(group.ReadInt("bad", n));
    EXPECT_EQ(n, 99);
    // An empty value reads as 0 and succeeds; a missing or malformed value left n at 99.
    EXPECT_TRUE(group.ReadInt("empty", n));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(group.ReadInt("n", n));
    EXPECT_EQ(n, 12);
    unsigned u = 5;
    // The unsigned overload of ReadInt reads the same text.
    EXPECT_TRUE(group.ReadInt("n", u));
    EXPECT_EQ(u, 12u);

    unsigned short s = 3;
    EXPECT_FALSE(group.ReadU16("bad", s));
    EXPECT_EQ(s, 3);
    float f = 2.5f;
    EXPECT_FALSE(group.ReadFloat("missing", f));
    EXPECT_FALSE(group.ReadFloat("bad", f));
    // Neither failed read touched f.
    EXPECT_EQ(f, 2.5f);
    bool b = false;
    EXPECT_FALSE(group.ReadBool("missing", b));
    EXPECT_TRUE(group.ReadBool("flag", b));
    EXPECT_TRUE(b);

    std::u16string text = u"keep";
    EXPECT_FALSE(group.ReadWString("missing", text));
    EXPECT_EQ(text, u"keep");
    EXPECT_TRUE(group.ReadWString("text", text));
    EXPECT_EQ(text, u"caf\u00E9");

    // The colour starts from a packed 32-bit value, and a missing attribute must leave it
    // unchanged.
    CColor color(0x11223344u);
    EXPECT_FALSE(group.ReadColor("missing", color));
    EXPECT_EQ(color, CColor(0x11223344u));
}

TEST(Settings, MalformedNumberIsLoggedWithFileAndAttribute)
{
    mvtest::CTempDir dir;
    const std::string logPath = dir.File("settings.mvlog");
    mv::core::CLog::Instance().Open(logPath);
    CSettings root;
    const std::string xml = "<?xml version=\"1.0\"?><game><volume music=\"8O\"/></game>";
    // ParseXml takes the text, its length and the file name that the log reports.
    ASSERT_TRUE(root.ParseXml(xml.data(), xml.size(), "game.xml"));
    // 8O is not a number, so GetInt gives 0 and writes a log line.
    EXPECT_EQ(root.GetChild("volume", true)->GetInt("music"), 0);
    // Flushing puts the message in the file before the file is read.
    mv::core::CLog::Instance().Flush();
    const std::string log = mvtest::ReadFileBytes(logPath);
    mv::core::CLog::Instance().Close();
    // The line carries the core tag and names the value, the attribute and the file, each in
    // single quotes.
    EXPECT_NE(log.find("[core][2]"), std::string::npos) << log;
    EXPECT_NE(log.find("'8O'"), std::string::npos) << log;
    EXPECT_NE(log.find("'music'"), std::string::npos) << log;
    EXPECT_NE(log.find("'game.xml'"), std::string::npos) << log;
}

struct ColorCase
{
    const char* value;
    CColor expected;
};

TEST(Settings, ColorAttributes)
{
    // After #, space-separated parts fill the constructor arguments in order, and missing parts
    // become 255; 0x10 reads as hex and 020 as octal, both giving 16. A plain number puts its top
    // byte first: 16711680 is 0x00FF0000, giving (0, 255, 0, 0). -1 gives all 255, 4294967295
    // gives 127 in the top byte as 0x7FFFFFFF would, and empty or missing gives all zero.
    const ColorCase cases[] = {
        {"#128", CColor(128, 255, 255, 255)},
        {"#10 20 30 40", CColor(10, 20, 30, 40)},
        {"#0x10 020 3", CColor(16, 16, 3, 255)},
        {"-1", CColor(255, 255, 255, 255)},
        {"4294967295", CColor(127, 255, 255, 255)},
        {"16711680", CColor(0, 255, 0, 0)},
        {"", CColor(0, 0, 0, 0)},
        {nullptr, CColor(0, 0, 0, 0)},
    };
    for (const ColorCase& c : cases)
    {
        CSettingsGroup group;
        if (c.value)
            group.SetAttribute("c", c.value);
        EXPECT_EQ(mv::core::ReadColorAttribute(group, "c"), c.expected) << (c.value ? c.value : "(missing)");
    }
}

TEST(Settings, AttributesAreSortedByUnsignedNameOrder)
{
    CSettingsGroup group;
    // The names mix capitals, lower case and UTF-8 bytes, and they are added out of order.
    const char* names[] = {"width", "Alpha", "\xC3\xA9t\xC3\xA9", "height", "a", "b", "alpha"};
    for (const char* name : names)
        group.SetAttribute(name, name);
    // This is unsigned byte order: A (0x41) sorts before a (0x61), and the lead byte 0xC3 of the
    // last name sorts after all ASCII.
    const char* sorted[] = {"Alpha", "a", "alpha", "b", "height", "width", "\xC3\xA9t\xC3\xA9"};
    ASSERT_EQ(group.GetAttributeCount(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_STREQ(group.GetAttributeName(i).CStr(), sorted[i]);
        EXPECT_EQ(group.GetAttribute(sorted[i]), sorted[i]);
    }
    // An index past either end gives an empty name.
    EXPECT_TRUE(group.GetAttributeName(7).IsEmpty());
    EXPECT_TRUE(group.GetAttributeName(-1).IsEmpty());
    EXPECT_FALSE(group.HasAttribute("c"));
    // A missing attribute returns the shared empty text, the same object every time.
    EXPECT_EQ(&group.GetAttribute("c"), &CSettingsGroup::GetEmptyText());

    // A repeated name is a second entry; the lookup finds one of them.
    group.SetAttribute("b", "again");
    // SetAttribute does not replace an existing name: the count grows to 8.
    EXPECT_EQ(group.GetAttributeCount(), 8);
    const std::string& b = group.GetAttribute("b");
    EXPECT_TRUE(b == "b" || b == "again");
}

TEST(Settings, SiblingsAndMisses)
{
    CSettings root;
    SettingsGroupPtr game = Load(root, kGameXml);
    SettingsGroupPtr hall = game->GetFirstChild();
    SettingsGroupPtr garden = hall->GetNextSibling();
    EXPECT_EQ(garden->GetAttribute("id"), "garden");
    SettingsGroupPtr last = game->GetChild("window_templates");
    // window_templates is the last child of game.
    EXPECT_FALSE(last->GetNextSibling());
    // The OrEmpty variant gives the shared empty group where the plain call gives null.
    EXPECT_EQ(last->GetNextSiblingOrEmpty(), CSettingsGroup::GetEmptyGroup());
    // The root has no siblings.
    EXPECT_FALSE(root.GetNextSibling());

    // Reading on from a miss gives empty results, never null.
    SettingsGroupPtr empty = game->GetChild("nothing")->GetChild("deeper")->GetFirstChildOrEmpty();
    EXPECT_EQ(empty, CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(empty->GetInt("width"), 0);
    EXPECT_FALSE(empty->GetFirstChild());
}

TEST(Settings, CopyToMakesAnIndependentDeepCopy)
{
    CSettings root;
    SettingsGroupPtr game = Load(root, kGameXml);
    CSettingsGroup copy;
    game->CopyTo(copy);
    EXPECT_STREQ(copy.GetName().CStr(), "game");
    EXPECT_EQ(copy.GetInt("width"), 1024);
    SettingsGroupPtr templates = copy.GetChild("window_templates");
    SettingsGroupPtr main = templates->GetNamedObject("main");
    EXPECT_EQ(main->GetAttribute("caption"), "A & B");
    // The groups in the copy are new objects, and their parents point into the copy.
    EXPECT_NE(main, game->GetChild("window_templates")->GetNamedObject("main"));
    EXPECT_EQ(main->GetParent(), templates.get());

    copy.GetChild("scene")->SetAttribute("id", "changed");
    // The original still has only id and music, so a change to the copy does not reach it.
    EXPECT_EQ(game->GetChild("scene")->GetAttributeCount(), 2);
}

TEST(Settings, RemoveChildDropsItsNamedObjectEntry)
{
    CSettingsGroup parent;
    auto a = boost::make_shared<CSettingsGroup>(CAtom(CFixedString("a")));
    auto b = boost::make_shared<CSettingsGroup>(CAtom(CFixedString("b")));
    // a is registered under the named-object name first.
    parent.AddChild(a, CAtom(CFixedString("first")));
    parent.AddChild(b);
    // Removing a also drops its entry under first and clears the parent of a.
    parent.RemoveChild(a);
    EXPECT_EQ(parent.GetChildCount(), 1);
    EXPECT_FALSE(parent.FindNamedObject("first"));
    EXPECT_EQ(a->GetParent(), nullptr);
    // Removing a child that is no longer present changes nothing.
    parent.RemoveChild(a);
    EXPECT_EQ(parent.GetFirstChild(), b);
}

TEST(Settings, ChildrenOutlivingTheirParentForgetIt)
{
    SettingsGroupPtr child;
    {
        CSettings root;
        Load(root, "<?xml version=\"1.0\"?><a><b/><c/></a>");
        child = root.GetChild("b", true);
    }
    // Destroying root cleared the parent of the child still held here and its sibling link to c.
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_FALSE(child->GetNextSibling());
}

TEST(Settings, UnreadableDocumentsLeaveTheTreeAsItWas)
{
    CSettings root;
    // Text without an XML declaration fails, and so does empty text.
    EXPECT_FALSE(root.LoadXmlText("<game width=\"1\"/>"));
    EXPECT_FALSE(root.LoadXmlText(""));
    EXPECT_EQ(root.GetChildCount(), 0);
}

TEST(Settings, ATruncatedOrBrokenDocumentAddsNothingToALoadedTree)
{
    CSettings root;
    ASSERT_TRUE(root.LoadXmlText(kGameXml));
    const std::string whole = R"(<?xml version="1.0" encoding="UTF-8"?>
<profile name="Ann"><named_object name="opts"><options music="50" sound="70"/></named_object>
<progress level="3"/></profile>
)";
    // The document is cut in the middle of the attribute list, before the last element, and before
    // the closing tag.
    const std::string broken[] = {
        whole.substr(0, whole.find("sound=")),
        whole.substr(0, whole.find("<progress")),
        whole.substr(0, whole.size() - 4),
    };
    for (const std::string& text : broken)
    {
        EXPECT_FALSE(root.LoadXmlText(text)) << text;
        // Only game remains: no part of a failed document is attached, and its named object opts
        // is not registered.
        EXPECT_EQ(root.GetChildCount(), 1) << text;
        EXPECT_FALSE(root.FindChild("profile", true)) << text;
        EXPECT_FALSE(root.FindNamedObject("opts")) << text;
    }
    // The whole document joins the tree after what was there.
    ASSERT_TRUE(root.LoadXmlText(whole));
    ASSERT_EQ(root.GetChildCount(), 2);
    EXPECT_EQ(root.GetFirstChild()->GetNextSibling()->GetAttribute("name"), "Ann");
    // options sits directly under profile, because the named object between them builds no group.
    EXPECT_EQ(root.FindChild("options", true)->GetParent(), root.FindChild("profile").get());
    EXPECT_EQ(root.GetFirstChild()->GetNextSibling()->GetParent(), &root);
}

TEST(Settings, AnEndTagWithoutNameClosesItsElement)
{
    // </> can end the inner element, the outer one, or both.
    const char* const documents[] = {
        R"(<?xml version="1.0"?><game><a x="1">t</></game>)",
        R"(<?xml version="1.0"?><game><a x="1">t</a></>)",
        R"(<?xml version="1.0"?><game><a x="1">t</></>)",
    };
    for (const char* document : documents)
    {
        CSettings root;
        ASSERT_TRUE(root.LoadXmlText(document)) << document;
        ASSERT_EQ(root.GetChildCount(), 1) << document;
        const SettingsGroupPtr a = root.FindChild("a", true);
        ASSERT_TRUE(a) << document;
        EXPECT_EQ(a->GetParent(), root.FindChild("game").get()) << document;
        EXPECT_EQ(a->GetInt("x"), 1) << document;
    }
    // Cut short after such an end tag, the document still adds nothing.
    CSettings root;
    // Loading still fails, because game is never closed.
    EXPECT_FALSE(root.LoadXmlText(R"(<?xml version="1.0"?><game><a x="1">t</>)"));
    EXPECT_EQ(root.GetChildCount(), 0);
}

TEST(Settings, ManyAttributesInDescendingOrderLoadSortedAndInNearLinearTime)
{
    // Added one by one in sorted position, 200,000 attributes in descending order take minutes;
    // sorted once per element they take well under a second.
    constexpr int kCount = 200000;
    // One element carries attributes from a199999 down to a000000, followed by a repeat of
    // a000007.
    std::string xml = "<?xml version=\"1.0\"?>\n<big";
    for (int i = kCount - 1; i >= 0; --i)
    {
        char attribute[40];
        snprintf(attribute, sizeof(attribute), " a%06d=\"%d\"", i, i);
        xml += attribute;
    }
    xml += " a000007=\"repeat\"/>\n";
    CSettings root;
    ASSERT_TRUE(root.LoadXmlText(xml));
    const SettingsGroupPtr big = root.GetFirstChild();
    // There are 200,001 entries, so the repeated name is kept.
    ASSERT_EQ(big->GetAttributeCount(), kCount + 1);
    for (int i = 1; i < big->GetAttributeCount(); ++i)
        ASSERT_LE(big->GetAttributeName(i - 1).Compare(big->GetAttributeName(i)), 0) << i;
    EXPECT_EQ(big->GetInt("a123456"), 123456);
    EXPECT_EQ(big->GetInt("a000000"), 0);
    // A repeated name is a second entry beside the first.
    EXPECT_EQ(big->GetAttributeName(7).Compare(big->GetAttributeName(8)), 0);
}

} // namespace
