/*
 * Checks the edit widget's typing rules, character limit, key handling, undo, clipboard, mouse
 * selection and focus, and checks the edit history on its own. SetUp routes the platform clipboard
 * functions to a string owned by the fixture through a global pointer. TearDown resets them, along
 * with the edit's static clipboard switch and refused characters, so no test leaks them into the
 * next. Load builds the edit from a template that uses the test font, attaches and focuses it and
 * clears the root's events, so text_changed counts start at zero.
 */
#include "gui/EditHistory.h"
#include "gui/EditWidget.h"
#include "gui/ImageWidget.h"
#include "gui/ScrollWidget.h"
#include "platform/Clipboard.h"

#include "tests/gui/GuiFakes.h"
#include "tests/gui/GuiFonts.h"

#include <gtest/gtest.h>

namespace
{

using guitest::CRouterBench;
using guitest::CTestFont;
using guitest::ParseNode;
using mv::core::CFixedString;
using mv::core::CPointF;
using mv::core::CSettings;
using namespace mv::gui;

// Lets the capture-free lambdas installed in SetUp reach the current fixture's clipboard string;
// it is cleared in TearDown.
std::string* g_Clipboard = nullptr;

// An edit in a root window, loaded with the test font (boxes advancing 10, lines 12 high) and fed
// through the router; the clipboard is a string of the test's own.
class CEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Makes sure the test font exists before an edit template names font_test.
        CTestFont::Instance();
        g_Clipboard = &m_Clipboard;
        plat::ClipboardFunctions().getText = [](std::string& text)
        {
            text = *g_Clipboard;
            // An empty clipboard reports that there is no text.
            return !g_Clipboard->empty();
        };
        plat::ClipboardFunctions().setText = [](const std::string& text)
        {
            *g_Clipboard = text;
            return true;
        };
        m_Root = new guitest::CProbeWindow("root");
        m_Root->SetSize(1366.0f, 768.0f);
        m_Bench.SetRoot(m_Root);
    }
    void TearDown() override
    {
        CEditWidget::EnableClipboard(false);
        CEditWidget::SetRefusedChars(nullptr);
        plat::ResetClipboardFunctions();
        g_Clipboard = nullptr;
    }

    // The template gives white text in font_test; the node puts the edit at (10, 10), 200 wide.
    CEditWidget& Load(const std::string& attributes)
    {
        auto templates =
            ParseNode(m_TemplatesDocument, R"(<GUITemplates><edit_template id="e" font="font_test"
            color_text="#255 255 255 255"/></GUITemplates>)");
        auto node =
            ParseNode(m_Document, "<edit_widget edit_template=\"e\" x=\"10\" y=\"10\" width=\"200\" " +
                                      attributes + "/>");
        m_Edit = new CEditWidget(*MakeImageSource(""), *MakeImageSource(""), u"", nullptr, CInsetsF(),
                                 CFixedString(), 0, 0);
        m_Edit->Load(*node, *templates);
        m_Root->AddChild(m_Edit);
        m_Root->SetFocusedWidget(m_Edit.get());
        m_Root->m_ChildEvents.clear();
        return *m_Edit;
    }

    int Changes() const
    {
        return static_cast<int>(
            std::count(m_Root->m_ChildEvents.begin(), m_Root->m_ChildEvents.end(), "text_changed"));
    }

    CRouterBench m_Bench;
    std::string m_Clipboard;
    boost::intrusive_ptr<guitest::CProbeWindow> m_Root;
    boost::intrusive_ptr<CEditWidget> m_Edit;
    CSettings m_TemplatesDocument;
    CSettings m_Document;
};

TEST_F(CEditTest, TypingTakesLettersDigitsAndSpacesOnly)
{
    CEditWidget& edit = Load("");
    // Letters, the digit, the space and the accented letter are taken; the period, hyphen and tab
    // are refused.
    m_Bench.Type(u"Ab 1.-\t\x00e9");
    EXPECT_EQ(edit.GetText(), u"Ab 1\x00e9");
    // A glyph the font lacks, a lone surrogate half and a line break in a single-line edit.
    m_Bench.Type(u"\x00df\xd800\n");
    EXPECT_EQ(edit.GetText(), u"Ab 1\x00e9");
    CEditWidget::SetRefusedChars(u"b");
    m_Bench.Type(u"bc");
    EXPECT_EQ(edit.GetText(), u"Ab 1\x00e9"
                              u"c");
    // Each accepted character raises one text_changed: A, b, the space, 1, the accented letter and
    // c make 6.
    EXPECT_EQ(Changes(), 6);
}

TEST_F(CEditTest, LimitRefusesTypingButSelectionReplacementWorks)
{
    CEditWidget& edit = Load("max_chars=\"4\" text=\"abcdef\"");
    // A loaded text stays whole until the next change.
    EXPECT_EQ(edit.GetText(), u"abcdef");
    edit.SetText(u"abcd");
    m_Bench.Type(u"x");
    EXPECT_EQ(edit.GetText(), u"abcd");
    edit.SetSelection(1, 3);
    m_Bench.Type(u"x");
    // Replacing a selection of 2 with one character fits the limit of 4; the caret ends after the
    // inserted character, at 2.
    EXPECT_EQ(edit.GetText(), u"axd");
    EXPECT_EQ(edit.GetCursorPos(), 2);
    // A full text with a selection of one: the result fits, so the character replaces it.
    edit.SetText(u"abcd");
    edit.SetSelection(0, 1);
    m_Bench.Type(u"z");
    EXPECT_EQ(edit.GetText(), u"zbcd");
}

TEST_F(CEditTest, WordDeletesStopAtSpacesAndPunctuation)
{
    CEditWidget& edit = Load("");
    struct SCase
    {
        int caret;
        uint32_t key;
        const char16_t* result;
    };
    // Key 8 removes backward from the caret and 0x2E forward, as the results show. From 6, right
    // after the space, key 8 removes only the space; from 11 it removes the word with the space
    // before it.
    const SCase cases[] = {
        {11, 8, u"hello"},
        {6, 8, u"helloworld"},
        {6, 0x2E, u"hello "},
        {0, 0x2E, u" world"},
    };
    for (const SCase& test : cases)
    {
        edit.SetText(u"hello world");
        edit.SetCursorPos(test.caret, true);
        edit.SetSelection(test.caret, test.caret);
        m_Bench.Key(test.key, MODIFIER_CTRL);
        EXPECT_EQ(edit.GetText(), test.result) << test.caret;
    }
}

TEST_F(CEditTest, HomeEndUpAndDownOnLines)
{
    CEditWidget& edit = Load("multiline=\"true\"");
    // The lines are an empty one, then abc over 1..4, then de. The caret at 3 lies inside abc, so
    // Home goes to 1, End to 4, and Up lands on the empty first line at 0.
    edit.SetText(u"\nabc\nde");
    edit.SetCursorPos(3, true);
    m_Bench.Key(0x24);
    EXPECT_EQ(edit.GetCursorPos(), 1);
    m_Bench.Key(0x23);
    EXPECT_EQ(edit.GetCursorPos(), 4);
    m_Bench.Key(0x26);
    EXPECT_EQ(edit.GetCursorPos(), 0);
    edit.SetText(u"ab\n");
    // Down from the first line lands at 3, the start of the empty line after the break; 0x0D then
    // adds a second break there because the edit is multiline.
    m_Bench.Key(0x28);
    EXPECT_EQ(edit.GetCursorPos(), 3);
    EXPECT_EQ(edit.GetText(), u"ab\n");
    m_Bench.Key(0x0D);
    EXPECT_EQ(edit.GetText(), u"ab\n\n");
}

TEST_F(CEditTest, SingleLineUpGoesToTheStartAndDownToTheEnd)
{
    CEditWidget& edit = Load("text=\"abc\"");
    edit.SetCursorPos(1, true);
    m_Bench.Key(0x26);
    EXPECT_EQ(edit.GetCursorPos(), 0);
    m_Bench.Key(0x28);
    EXPECT_EQ(edit.GetCursorPos(), 3);
    const int before = Changes();
    // In a single-line edit 0x0D changes nothing and raises no text_changed.
    m_Bench.Key(0x0D);
    EXPECT_EQ(edit.GetText(), u"abc");
    EXPECT_EQ(Changes(), before);
}

TEST_F(CEditTest, ShiftExtendsAndCtrlASelectsAll)
{
    CEditWidget& edit = Load("");
    edit.SetText(u"hello");
    // After SetText the selection is still 0..0: Shift+Home selects nothing, Shift+End everything.
    m_Bench.Key(0x24, MODIFIER_SHIFT);
    EXPECT_EQ(edit.GetSelectionStart(), edit.GetSelectionEnd());
    m_Bench.Key(0x23, MODIFIER_SHIFT);
    EXPECT_EQ(edit.GetSelectionStart(), 0);
    EXPECT_EQ(edit.GetSelectionEnd(), 5);
    // From the 0..5 selection with the caret at 5, 0x25 moves the caret to 4 and drops the
    // selection; Shift+0x25 then selects 3..4.
    m_Bench.Key(0x25);
    m_Bench.Key(0x25, MODIFIER_SHIFT);
    EXPECT_EQ(edit.GetSelectionStart(), 3);
    EXPECT_EQ(edit.GetSelectionEnd(), 4);
    edit.SetText(u"");
    m_Bench.Key('A', MODIFIER_CTRL);
    // Select all on empty text selects 0..0.
    EXPECT_EQ(edit.GetSelectionEnd(), 0);
}

TEST_F(CEditTest, UndoAndRedoWalkTheHistory)
{
    CEditWidget& edit = Load("text=\"loaded\"");
    // Undo right after loading keeps the loaded text.
    m_Bench.Key('Z', MODIFIER_CTRL);
    EXPECT_EQ(edit.GetText(), u"loaded");
    edit.SetText(u"A");
    m_Bench.Type(u"B");
    EXPECT_EQ(edit.GetText(), u"AB");
    m_Bench.Key('Z', MODIFIER_CTRL);
    EXPECT_EQ(edit.GetText(), u"A");
    m_Bench.Key('Y', MODIFIER_CTRL);
    EXPECT_EQ(edit.GetText(), u"AB");
}

TEST(EditHistory, DroppingTheOldestKeepsTheRedoTailInPlace)
{
    CEditHistory history;
    // Snapshot i is named by letter i % 26 and digit i / 26, so entry 42 is q1. After 45 pushes,
    // 41 are kept.
    for (int i = 0; i < 45; ++i)
        history.Push(std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                     std::u16string(1, u'0' + i / 26));
    EXPECT_EQ(history.GetSize(), 41u);
    EXPECT_EQ(history.GetPosition(), 41u);
    history.Undo();
    history.Undo();
    // The oldest goes, the two undone snapshots go, the new one comes.
    history.Push(u"new");
    EXPECT_EQ(history.GetSize(), 39u);
    EXPECT_FALSE(history.CanRedo());
    // Undoing from new returns the last earlier snapshot still kept, entry 42.
    EXPECT_EQ(history.Undo(), std::u16string(u"q1"));
}

TEST_F(CEditTest, ClipboardKeysRoundTripWhenEnabled)
{
    CEditWidget& edit = Load("");
    edit.SetText(u"copy me");
    // Before EnableClipboard the key is not handled, and OnKeyDown returns false.
    EXPECT_FALSE(m_Edit->OnKeyDown('C', MODIFIER_CTRL, 0, false));
    CEditWidget::EnableClipboard(true);
    // With no selection after SetText, copy takes the whole text.
    m_Bench.Key('C', MODIFIER_CTRL);
    EXPECT_EQ(m_Clipboard, "copy me");
    edit.SetSelection(0, 5);
    m_Bench.Key('X', MODIFIER_CTRL);
    EXPECT_EQ(edit.GetText(), u"me");
    EXPECT_EQ(m_Clipboard, "copy ");
    m_Bench.Key(0x23);
    // End puts the caret at 2, so the paste appends and leaves the caret after it, at 7.
    m_Bench.Key('V', MODIFIER_CTRL);
    EXPECT_EQ(edit.GetText(), u"mecopy ");
    EXPECT_EQ(edit.GetCursorPos(), 7);
    // Pasted text skips the typing rules; the limit still cuts it.
    m_Clipboard = "\xc3\xa9.\n!";
    edit.SetMaxChars(9);
    m_Bench.Key('V', MODIFIER_CTRL);
    // With 7 characters already present, the limit of 9 keeps only the first two pasted
    // characters, the accented letter and the period.
    EXPECT_EQ(edit.GetText(), u"mecopy \x00e9.");
    // Delete on a selection copies it first.
    edit.SetSelection(0, 2);
    m_Bench.Key(0x2E);
    EXPECT_EQ(m_Clipboard, "me");
}

TEST_F(CEditTest, MouseSelectsFromPressToRelease)
{
    CEditWidget& edit = Load("text=\"abcdef\"");
    m_Root->SetFocusedWidget(nullptr);
    // Boxes advance 10 from the edit's left at x 10: the middle of "c" is at 35.
    m_Bench.Press(34, 15);
    EXPECT_TRUE(edit.IsFocused());
    // Local x 24 falls left of the middle of c at 25, so the caret goes before c, at 2.
    EXPECT_EQ(edit.GetCursorPos(), 2);
    // Dragging on outside the edit, right of the text's end on its line.
    m_Bench.Move(300, 15);
    m_Bench.Release(300, 15);
    EXPECT_EQ(edit.GetSelectionStart(), 2);
    EXPECT_EQ(edit.GetSelectionEnd(), 6);
    // A Shift press at x 14, 4 into the edit, moves the selection's start back to 0.
    m_Bench.Send(plat::WM_LBUTTONDOWN, plat::MK_SHIFT, 14, 15);
    EXPECT_EQ(edit.GetSelectionStart(), 0);
    m_Bench.Release(14, 15);
    // A plain click collapses the selection.
    m_Bench.Click(50, 15);
    EXPECT_EQ(edit.GetSelectionStart(), edit.GetSelectionEnd());
}

TEST_F(CEditTest, FocusEventsAndTheCaretImage)
{
    CEditWidget& edit = Load("");
    EXPECT_FALSE(edit.GetCaretImage()->GetFlags() & WIDGET_HIDDEN);
    m_Root->SetFocusedWidget(nullptr);
    EXPECT_TRUE(edit.GetCaretImage()->GetFlags() & WIDGET_HIDDEN);
    // Load cleared the events, so losing focus is the only one recorded.
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"lost_focus"}));
}

TEST_F(CEditTest, SelectionIsClampedAndOrdered)
{
    CEditWidget& edit = Load("text=\"abc\"");
    edit.SetCursorPos(0, true);
    // The reversed pair is put in order and 5 is clamped to the text length 3; the caret follows
    // the selection's end.
    edit.SetSelection(5, 2);
    EXPECT_EQ(edit.GetSelectionStart(), 2);
    EXPECT_EQ(edit.GetSelectionEnd(), 3);
    EXPECT_EQ(edit.GetCursorPos(), 3);
}

} // namespace
