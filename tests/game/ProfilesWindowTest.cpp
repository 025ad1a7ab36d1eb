// Choosing, creating, renaming and deleting players from the main menu of the demo game.

#include "game/menus/ProfilesWindow.h"

#include "game/menus/EditProfileWindow.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/ProfileManager.h"
#include "gui/ButtonWidget.h"
#include "gui/EditWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ListWidget.h"
#include "tests/game/MenusInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using game::CEditProfileWindow;
using game::CProfileManager;
using game::CProfilesWindow;
using mvtest::Child;

bool IsDisabled(const mv::gui::CWidget* button)
{
    const auto* asButton = dynamic_cast<const mv::gui::CButtonWidget*>(button);
    return asButton && asButton->GetState() == mv::gui::CButtonWidget::STATE_DISABLED;
}

std::u16string Name(uint32_t index)
{
    return CProfileManager::Instance()->GetProfile(index)->GetName().CStr();
}

// The light of a colour as the eye takes it, 0 for black to 1 for white.
double Luminance(uint32_t colour)
{
    const auto channel = [&](int shift)
    {
        const double c = double(colour >> shift & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
}

// How far apart two colours stand to the eye: 1 for none, 21 for black on white.
double Contrast(uint32_t a, uint32_t b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ProfilesWindowTest : public mvtest::IdleMenuTest
{
protected:
    void SetUp() override
    {
        IdleMenuTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_Game.ClickWidget(Child(Menu(), "change_player_button")));
        m_Profiles = dynamic_cast<CProfilesWindow*>(Menu().GetPopup().get());
        ASSERT_NE(m_Profiles, nullptr);
    }

    CEditProfileWindow* Edit() { return dynamic_cast<CEditProfileWindow*>(m_Profiles->GetPopup().get()); }

    // "new" or "rename", the text replaced by typing, then "ok".
    void EnterName(const char* button, const std::u16string& typed)
    {
        ASSERT_TRUE(m_Game.ClickWidget(Child(*m_Profiles, button)));
        ASSERT_NE(Edit(), nullptr);
        m_Game.Type(typed);
        m_Game.ClickWidget(Child(*Edit(), "ok"));
        m_Game.Step(20);
    }

    CProfilesWindow* m_Profiles = nullptr;
};

TEST_F(ProfilesWindowTest, ANewPlayerIsMadeCurrentAndWrittenAtOnceAndOkTellsTheMenu)
{
    EXPECT_EQ(m_Profiles->GetList()->GetLineCount(), 1);
    EXPECT_EQ(m_Profiles->GetList()->GetSelectedIndex(), 0);
    EXPECT_TRUE(IsDisabled(Child(*m_Profiles, "delete"))) << "the last player stays";
    mvtest::ExpectTitleBandAbove(m_Game, *m_Profiles, "profiles_list");
    // The player the first start made is on disk already.
    const std::string first = CProfileManager::Instance()->GetProfile(0)->GetUid().CStr();
    EXPECT_TRUE(std::filesystem::exists(m_Game.SavesFile(first + ".prf")));

    // The default name is offered selected, so typing replaces it; spaces cannot be typed.
    EnterName("new", u"Ann Lee");
    ASSERT_EQ(CProfileManager::Instance()->GetProfileCount(), 2u);
    EXPECT_EQ(Name(1), u"AnnLee");
    EXPECT_EQ(CProfileManager::Instance()->GetCurrentProfile(), CProfileManager::Instance()->GetProfile(1));
    EXPECT_EQ(m_Profiles->GetList()->GetLineCount(), 2);
    EXPECT_EQ(m_Profiles->GetList()->GetSelectedIndex(), 1);
    EXPECT_FALSE(IsDisabled(Child(*m_Profiles, "delete")));

    // The new player is on disk at once, as the current one, before the window is left with OK.
    const std::string uid = CProfileManager::Instance()->GetProfile(1)->GetUid().CStr();
    EXPECT_TRUE(std::filesystem::exists(m_Game.SavesFile(uid + ".prf")));
    EXPECT_NE(mvtest::ReadFileBytes(m_Game.SavesFile("settings.xml")).find(uid), std::string::npos);
    m_Game.ClickWidget(Child(*m_Profiles, "ok"));
    EXPECT_TRUE(std::filesystem::exists(m_Game.SavesFile(uid + ".prf")));
    EXPECT_NE(mvtest::ReadFileBytes(m_Game.SavesFile("settings.xml")).find(uid), std::string::npos);
    const auto* welcome = dynamic_cast<mv::gui::CLabelWidget*>(Child(Menu(), "welcome_label"));
    EXPECT_EQ(welcome->GetText(), u"AnnLee");
    m_Game.Step(20);
    EXPECT_EQ(Menu().GetPopup(), nullptr);
}

TEST_F(ProfilesWindowTest, NamesOfOtherPlayersAreRefusedButCaseAndTheOwnNameAreNot)
{
    EnterName("new", u"Ann");
    ASSERT_EQ(CProfileManager::Instance()->GetProfileCount(), 2u);
    // The same name again is refused with a message; the edit window stays with its text.
    EnterName("new", u"Ann");
    ASSERT_NE(Edit(), nullptr);
    EXPECT_NE(Edit()->GetPopup(), nullptr);
    EXPECT_EQ(Edit()->GetEdit()->GetText(), u"Ann");
    EXPECT_EQ(CProfileManager::Instance()->GetProfileCount(), 2u);
    m_Game.ClickWidget(Child(*Edit()->GetPopup(), "ok_button"));
    m_Game.Step(20);
    m_Game.ClickWidget(Child(*Edit(), "cancel"));
    m_Game.Step(20);
    EXPECT_EQ(Edit(), nullptr);

    EnterName("new", u"aNN");
    EXPECT_EQ(CProfileManager::Instance()->GetProfileCount(), 3u);
    // Renaming the selected player (the new one) to its own name is accepted.
    EnterName("rename", u"aNN");
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_EQ(Name(2), u"aNN");
}

// The pixels that differ between two captures inside a design rectangle.
int ChangedPixels(mvtest::CDemoGame& game, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                  uint32_t width, const mv::core::CRect& rect)
{
    int changed = 0;
    for (int y = rect.y; y < rect.y + rect.height; y += 2)
        for (int x = rect.x; x < rect.x + rect.width; x += 2)
            changed += game.PixelAt(a, width, x, y) != game.PixelAt(b, width, x, y);
    return changed;
}

TEST_F(ProfilesWindowTest, AccentedLettersAreTakenAndWhatANameCannotHoldIsRefusedInSight)
{
    ASSERT_TRUE(m_Game.ClickWidget(Child(*m_Profiles, "new")));
    ASSERT_NE(Edit(), nullptr);
    const mv::gui::CWidget* rule = Edit()->GetNameRule();
    ASSERT_NE(rule, nullptr);
    const mv::core::CPointF at = rule->GetAbsolutePosition(true);
    const mv::core::CRect ruleRect(int(at.x), int(at.y), int(rule->GetSize().x), int(rule->GetSize().y));
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> quiet = m_Game.Capture(width, height);

    // Letters of every kind are taken; a space is refused and the rule shows under the edit until
    // the next letter is taken.
    m_Game.Type(u"\u00c9lodie");
    EXPECT_EQ(Edit()->GetEdit()->GetText(), u"\u00c9lodie");
    EXPECT_TRUE(rule->GetFlags() & mv::gui::WIDGET_HIDDEN);
    m_Game.Type(u" ");
    EXPECT_FALSE(rule->GetFlags() & mv::gui::WIDGET_HIDDEN);
    EXPECT_GT(ChangedPixels(m_Game, quiet, m_Game.Capture(width, height), width, ruleRect), 20);
    m_Game.Type(u"the");
    EXPECT_TRUE(rule->GetFlags() & mv::gui::WIDGET_HIDDEN);
    EXPECT_EQ(ChangedPixels(m_Game, quiet, m_Game.Capture(width, height), width, ruleRect), 0);

    // A name holds 14 characters: the rest of a long name is refused in sight.
    m_Game.Type(u" very long-named tester");
    EXPECT_EQ(Edit()->GetEdit()->GetText(), u"\u00c9lodietheveryl");
    EXPECT_FALSE(rule->GetFlags() & mv::gui::WIDGET_HIDDEN);
    m_Game.ClickWidget(Child(*Edit(), "ok"));
    m_Game.Step(20);
    ASSERT_EQ(CProfileManager::Instance()->GetProfileCount(), 2u);
    EXPECT_EQ(Name(1), u"\u00c9lodietheveryl");
    m_Game.ClickWidget(Child(*m_Profiles, "ok"));
    const std::string uid = CProfileManager::Instance()->GetProfile(1)->GetUid().CStr();
    EXPECT_NE(mvtest::ReadFileBytes(m_Game.SavesFile(uid + ".prf")).find("\xc3\x89lodietheveryl"),
              std::string::npos);
}

TEST_F(ProfilesWindowTest, ClearingTheNameDisablesOk)
{
    ASSERT_TRUE(m_Game.ClickWidget(Child(*m_Profiles, "rename")));
    ASSERT_NE(Edit(), nullptr);
    Edit()->GetEdit()->SetText(u"");
    EXPECT_TRUE(IsDisabled(Child(*Edit(), "ok")));
    m_Game.Type(u"Bo");
    EXPECT_FALSE(IsDisabled(Child(*Edit(), "ok")));
}

TEST_F(ProfilesWindowTest, DeletingTheCurrentPlayerMakesTheFirstOneLeftCurrent)
{
    EnterName("new", u"Ann");
    const std::string uid = CProfileManager::Instance()->GetProfile(1)->GetUid().CStr();
    m_Game.ClickWidget(Child(*m_Profiles, "ok"));
    m_Game.Step(20);
    ASSERT_TRUE(std::filesystem::exists(m_Game.SavesFile(uid + ".prf")));
    ASSERT_TRUE(m_Game.ClickWidget(Child(Menu(), "change_player_button")));
    m_Profiles = dynamic_cast<CProfilesWindow*>(Menu().GetPopup().get());
    ASSERT_NE(m_Profiles, nullptr);
    EXPECT_EQ(m_Profiles->GetList()->GetSelectedIndex(), 1);
    m_Game.ClickWidget(Child(*m_Profiles, "delete"));
    ASSERT_NE(m_Profiles->GetPopup(), nullptr);
    m_Game.ClickWidget(Child(*m_Profiles->GetPopup(), "yes_button"));
    EXPECT_EQ(CProfileManager::Instance()->GetProfileCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_Game.SavesFile(uid + ".prf")));
    EXPECT_EQ(CProfileManager::Instance()->GetCurrentProfile(), CProfileManager::Instance()->GetProfile(0));
    EXPECT_EQ(m_Profiles->GetList()->GetSelectedIndex(), 0);
}

// The selected player's row stands out from the others at a glance, and its name reads on it.
TEST_F(ProfilesWindowTest, TheSelectedRowStandsOutClearly)
{
    EnterName("new", u"Ann");
    const mv::gui::CListWidget& list = *m_Profiles->GetList();
    ASSERT_EQ(list.GetLineCount(), 2);
    ASSERT_EQ(list.GetSelectedIndex(), 1);
    // Each row's middle at three quarters of its width, clear of the name; the rows stand in the list.
    const mv::core::CPointF listAt = list.GetAbsolutePosition(true);
    const auto clearOfName = [&](int row)
    {
        const mv::gui::CLabelWidget* line = list.GetLine(row);
        const mv::core::CPointF at = listAt + line->GetPosition();
        const mv::core::CPointF size = line->GetSize();
        return mv::core::CPointF(at.x + size.x * 0.75f, at.y + size.y / 2);
    };
    const auto rowColours = [&](uint32_t(&rows)[2])
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> frame = m_Game.Capture(width, height);
        for (int row = 0; row < 2; ++row)
            rows[row] = mvtest::PixelAt(m_Game, frame, width, clearOfName(row).x, clearOfName(row).y);
    };
    mvtest::MoveTo(m_Game, 683, 700);
    uint32_t rows[2] = {};
    rowColours(rows);
    EXPECT_GE(Contrast(rows[1], rows[0]), 3.0) << std::hex << rows[1] << " on " << rows[0];
    const uint32_t text = list.GetStateColor(mv::gui::CListWidget::COLOR_SELECTED).ToARGB();
    EXPECT_GE(Contrast(text, rows[1]), 4.5) << std::hex << text << " on " << rows[1];

    // With the pointer on it, the chosen row's name still reads on its band.
    mvtest::MoveTo(m_Game, clearOfName(1).x, clearOfName(1).y);
    ASSERT_EQ(list.GetHoveredIndex(), 1);
    rowColours(rows);
    const uint32_t hovered = list.GetLine(1)->GetColor().ToARGB();
    EXPECT_GE(Contrast(hovered, rows[1]), 4.5) << std::hex << hovered << " on " << rows[1];
}

TEST(EditProfileWindowTest, TheSanitizerTurnsDollarsIntoCapitalS)
{
    EXPECT_EQ(CEditProfileWindow::SanitizeName(u"$ir $am"), u"Sir Sam");
    EXPECT_EQ(CEditProfileWindow::SanitizeName(u"Fifteen letters"), u"Fifteen letter");
}

} // namespace
