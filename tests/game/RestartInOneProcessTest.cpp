// The game started again in the same process, as the tests do, after another texture catalogue was
// loaded in between: nothing of the first start's texture table may be freed under the handles
// that point into it, and the second start draws what the first drew.

#include "tests/game/DemoGame.h"
#include "tests/game/MinigameGlScreen.h"

#include "core/FileMapping.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureCatalog.h"
#include "graphics/TextureManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

using mvtest::CDemoGame;

// A start to the attic's hidden-object scene: its frame; then the second level loads and plays.
std::vector<uint32_t> PlayToTheAtticAndOn()
{
    CDemoGame game;
    game.AskForWindow();
    EXPECT_TRUE(game.Start());
    if (!game.Window())
        return {};
    game.PlayUntilIdle();
    game.Window()->OpenScene("LIBRARY", false, false);
    game.StepFor(400);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> attic = game.Capture(width, height);
    EXPECT_TRUE(game.Window()->StartLevelByIndex(1));
    game.PlayUntilIdle();
    game.Capture(width, height);
    return attic;
}

TEST(RestartInOneProcessTest, TwoStartsWithAnotherCatalogueBetweenDrawTheAtticAlike)
{
    const std::vector<uint32_t> first = PlayToTheAtticAndOn();
    ASSERT_FALSE(first.empty());
    {
        mvtest::CMinigameGlScreen screen;
        screen.AddTexture("windows_button", 40, 10, {0xFF00FF00u});
        ASSERT_TRUE(screen.Start(1366));
        mv::graphics::CTextureManager& textures = mv::graphics::CTextureManager::Instance();
        const mv::graphics::CTexture* button = textures.FindTexture("windows_button");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetWidth(), 40) << "the screen's own catalogue";
        EXPECT_EQ(textures.FindTexture("l1_attic_bg"), nullptr);
    }
    const std::vector<uint32_t> second = PlayToTheAtticAndOn();
    ASSERT_EQ(second.size(), first.size());
    size_t differ = 0;
    for (size_t i = 0; i < first.size(); ++i)
        differ += first[i] != second[i] ? 1 : 0;
    EXPECT_EQ(differ, 0u);
}

// Each start maps the catalogue again; the earlier start's load must go once its table is no longer
// read, or a process that starts the game a few hundred times runs out of file views. What lives
// on from start to start (the drawn cursor) draws from the newest table.
TEST(RestartInOneProcessTest, StartsAgainHoldNoMoreFileViewsThanOneStart)
{
    std::vector<int> views;
    std::vector<size_t> setAside;
    std::vector<std::vector<uint32_t>> frames;
    for (int start = 0; start < 3; ++start)
    {
        CDemoGame game;
        game.AskForWindow();
        game.PointWithDrawnCursor();
        ASSERT_TRUE(game.StartAtMenu());
        game::CProfileManager::Instance()->SetCustomCursors(true);
        game.PlayerMove(300, 300);
        game.StepFor(200);
        uint32_t width = 0, height = 0;
        frames.push_back(game.Capture(width, height));
        views.push_back(mv::core::CountMappedFiles());
        setAside.push_back(mv::graphics::CTextureCatalog::Instance().GetSetAsideCount());
    }
    EXPECT_EQ(views[1], views[0]);
    EXPECT_EQ(views[2], views[0]);
    EXPECT_EQ(setAside[2], 0u);
    EXPECT_EQ(frames[2], frames[0]);
}

// A handle copied from the first start's table and kept while the game starts twice more holds its
// own catalogue load, and only it: the second start's load goes at the third start, and the first
// start's at the start after the handle is let go.
TEST(RestartInOneProcessTest, AHandleKeptFromTheFirstStartHoldsOnlyItsOwnLoadUntilLetGo)
{
    mv::graphics::CTextureManager& textures = mv::graphics::CTextureManager::Instance();
    std::unique_ptr<mv::graphics::CTexture> kept;
    std::string surfaceName;
    std::vector<size_t> setAside;
    for (int start = 0; start < 4; ++start)
    {
        if (start == 3)
        {
            EXPECT_STREQ(kept->GetInfo()->GetName(), "l1_attic_bg");
            EXPECT_EQ(kept->GetSurface()->GetName(), surfaceName);
            kept.reset();
        }
        CDemoGame game;
        game.AskForWindow();
        ASSERT_TRUE(game.StartAtMenu());
        game.StepFor(100);
        if (start == 0)
        {
            const mv::graphics::CTexture* attic = textures.FindTexture("l1_attic_bg");
            ASSERT_NE(attic, nullptr);
            kept = std::make_unique<mv::graphics::CTexture>(*attic);
            surfaceName = kept->GetSurface()->GetName();
        }
        setAside.push_back(mv::graphics::CTextureCatalog::Instance().GetSetAsideCount());
    }
    EXPECT_EQ(setAside, (std::vector<size_t>{0, 1, 1, 0}));
}

} // namespace
