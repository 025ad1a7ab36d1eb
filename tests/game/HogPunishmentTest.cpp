/*
 * Feeds CHogPunishment misclick timestamps and frame times directly and checks the state it
 * switches. That state is its active flag and run count, the fake host's HUD-input and menu flags,
 * and the cursor manager's lock. Five misclicks no more than 500 ms apart start a punishment that
 * lasts 6000 ms. Stop and the destructor are checked to undo only what the punishment itself set.
 */
#include "game/minigames/HogPunishment.h"
#include "graphics/CursorManager.h"
#include "tests/game/MinigameFakeHost.h"

#include <gtest/gtest.h>

namespace
{

// Misclicks at the given gaps (ms) after a first one at time 1000.
void MisclickPunishmentWithGaps(game::CHogPunishment& punishment, std::initializer_list<uint32_t> gaps)
{
    uint32_t now = 1000;
    punishment.OnMisclick(now);
    for (uint32_t gap : gaps)
        punishment.OnMisclick(now += gap);
}

class HogPunishmentTest : public ::testing::Test
{
protected:
    // The cursor manager is a shared instance, so a lock left by one test would carry over into
    // the next.
    void TearDown() override { mv::gui::CCursorManager::Instance().SetLocked(false); }

    void MisclickWithGaps(std::initializer_list<uint32_t> gaps)
    {
        MisclickPunishmentWithGaps(m_Punishment, gaps);
    }

    mvtest::CMinigameFakeHost m_Host;
    game::CHogPunishment m_Punishment;
};

TEST_F(HogPunishmentTest, FiveQuickMissesBlockInputForSixSeconds)
{
    // Gaps of exactly 500 ms still continue the run, so these five misclicks trigger the
    // punishment.
    MisclickWithGaps({100, 500, 500, 200});
    ASSERT_TRUE(m_Punishment.IsActive());
    EXPECT_TRUE(m_Host.m_HudInputBlocked);
    EXPECT_TRUE(m_Host.m_MenuDisabled);
    EXPECT_TRUE(mv::gui::CCursorManager::Instance().IsLocked());

    // 5999 / 16 = 374 frames, or 5984 ms in total; the next 16 ms frame reaches 6000.
    for (int frame = 0; frame < 5999 / 16; ++frame)
        m_Punishment.Update(16);
    EXPECT_TRUE(m_Punishment.IsActive()) << "5,984 ms in";
    m_Punishment.Update(16);
    EXPECT_FALSE(m_Punishment.IsActive());
    EXPECT_FALSE(m_Host.m_HudInputBlocked);
    EXPECT_FALSE(m_Host.m_MenuDisabled);
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());
    // The misclick run restarts once the punishment ends.
    EXPECT_EQ(m_Punishment.GetRunCount(), 0u);
}

TEST_F(HogPunishmentTest, AGapOf501MsRestartsTheRun)
{
    // The 501 ms gap is over the limit, so the fifth misclick starts a new run at 1.
    MisclickWithGaps({100, 100, 100, 501});
    EXPECT_FALSE(m_Punishment.IsActive());
    EXPECT_EQ(m_Punishment.GetRunCount(), 1u);
    MisclickWithGaps({100, 100, 100});
    EXPECT_FALSE(m_Punishment.IsActive()) << "a new run begins at 1";
}

TEST_F(HogPunishmentTest, StopWithoutAPunishmentOnlyResetsTheRun)
{
    MisclickWithGaps({100, 100});
    // This flag is set by the test, not by the punishment, which never started.
    m_Host.m_MenuDisabled = true;
    m_Punishment.Stop();
    EXPECT_EQ(m_Punishment.GetRunCount(), 0u);
    EXPECT_TRUE(m_Host.m_MenuDisabled) << "state it did not set is left alone";
}

// A search ended while its punishment runs (its game ended, the next one started in the same process)
// gives back the cursor, the HUD's input and the menu button.
TEST_F(HogPunishmentTest, APunishmentEndedWithItsSearchGivesEverythingBack)
{
    {
        // Scoped so that the destructor runs while the punishment is still active.
        game::CHogPunishment punishment;
        MisclickPunishmentWithGaps(punishment, {100, 100, 100, 100});
        ASSERT_TRUE(punishment.IsActive());
        ASSERT_TRUE(mv::gui::CCursorManager::Instance().IsLocked());
    }
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());
    EXPECT_FALSE(m_Host.m_HudInputBlocked);
    EXPECT_FALSE(m_Host.m_MenuDisabled);
}

} // namespace
