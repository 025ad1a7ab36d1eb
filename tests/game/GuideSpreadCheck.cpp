/*
 * Checks that each card of the guide's open spread shows a real picture and reads well, using two
 * sources of evidence. On the captured screen, the card's picture area must not be mostly one
 * colour. In the card's scene manifest from the pictures set, the card needs a title, drawn
 * things, a caption and unbroken, uncovered words that stay on the card. Expect runs ExpectCard
 * for every slot. ExpectCard turns the slot's picture name into a manifest path and finds the
 * scene with that path.
 */
#include "tests/game/GuideSpreadCheck.h"

#include "core/Point.h"
#include "core/Rect.h"
#include "game/shell/hud/GuidePanel.h"
#include "tests/game/DemoGame.h"
#include "tests/game/DemoPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace mvtest
{

namespace
{

// Top-left corners of the four cards in design units, indexed by slot, so a slot must lie within 0
// to 3.
const mv::core::CPoint kCards[] = {{299, 96}, {300, 373}, {726, 96}, {729, 373}};
// A card's title takes its top; its picture lies below.
constexpr int kTitleHeight = 50;

// The share of a box of the screen that its commonest colour covers.
double CommonestShare(CDemoGame& game, const std::vector<uint32_t>& screen, uint32_t width,
                      const mv::core::CRect& box)
{
    // Counts every colour in the box while keeping the largest count so far, so one pass yields
    // the commonest.
    std::map<uint32_t, int> counts;
    int commonest = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            commonest = std::max(commonest, ++counts[game.PixelAt(screen, width, x, y)]);
    // For example, 12000 pixels of one colour in a 200 by 100 box give 0.6, which fails the 0.5
    // limit.
    return double(commonest) / double(box.width * box.height);
}

bool Overlap(const mv::core::CRect& a, const mv::core::CRect& b)
{
    // Boxes that only share an edge intersect with zero width or height, so they do not count as
    // overlapping.
    return a.Intersect(b).width > 0 && a.Intersect(b).height > 0;
}

bool IsDrawn(const CDemoPictures::SThing& thing)
{
    // Ticks, lines and boxes one pixel thin do not count as drawing the puzzle.
    return thing.shape != "tick" && thing.shape != "line" && thing.box.width > 1 && thing.box.height > 1;
}

bool EndsCut(const std::string& text)
{
    // Text of exactly "..." also counts as cut short.
    return text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0;
}

} // namespace

void CGuideSpreadCheck::Expect(CDemoGame& game, const std::vector<uint32_t>& screen, uint32_t width,
                               const game::CGuidePanel& guide) const
{
    for (int slot = 0; slot < game::CGuidePanel::kSlotCount; ++slot)
        ExpectCard(game, screen, width, guide, slot);
}

void CGuideSpreadCheck::ExpectCard(CDemoGame& game, const std::vector<uint32_t>& screen, uint32_t width,
                                   const game::CGuidePanel& guide, int slot) const
{
    const std::string name = guide.GetPictureName(slot);
    SCOPED_TRACE("page " + std::to_string(guide.GetPage()) + ", card " + name);
    // A failed ASSERT returns from this slot only, and Expect goes on with the next slot.
    ASSERT_NE(guide.GetPicture(slot), nullptr) << "no card: the spread stands blank there";
    // Insets 20 on each side and 10 at the bottom below the title. For slot 0 this gives x 319, y
    // 146, width 340 and height 190.
    const mv::core::CRect picture(kCards[slot].x + 20, kCards[slot].y + kTitleHeight, kCardWidth - 40,
                                  kCardHeight - kTitleHeight - 10);
    EXPECT_LT(CommonestShare(game, screen, width, picture), 0.5) << "a flat board under the title";

    const std::string path = m_Pictures.PathOf(name);
    // Matches the scene by exact path, so a name whose path maps to no scene fails the next
    // assertion.
    const auto card = std::find_if(m_Pictures.Scenes().begin(), m_Pictures.Scenes().end(),
                                   [&](const CDemoPictures::SScene& scene) { return scene.path == path; });
    ASSERT_NE(card, m_Pictures.Scenes().end()) << path << " is a bare board with a title, not a picture";
    EXPECT_FALSE(card->title.text.empty()) << "no title names the puzzle or step";
    const auto drawn = std::count_if(card->things.begin(), card->things.end(), IsDrawn);
    EXPECT_GE(drawn, 2) << "\"" << card->title.text << "\" draws too little of its puzzle";
    EXPECT_TRUE(std::none_of(card->things.begin(), card->things.end(),
                             [](const CDemoPictures::SThing& thing) { return thing.shape == "arrow"; }))
        << "\"" << card->title.text << "\" draws the mouse pointer, which reads as where to click";
    const auto ways =
        std::count_if(card->things.begin(), card->things.end(),
                      [](const CDemoPictures::SThing& thing) { return !thing.caption.text.empty(); });
    EXPECT_GE(ways, 1) << "\"" << card->title.text << "\" says no way";

    // Card-local box: a words box must equal its clipped self, so it has to lie wholly within the
    // card.
    const mv::core::CRect inside(0, 0, kCardWidth, kCardHeight);
    for (const CDemoPictures::SWords& words : m_Pictures.WordsOf(*card))
    {
        EXPECT_FALSE(EndsCut(words.text)) << "\"" << words.text << "\" is cut short";
        EXPECT_EQ(words.box.Intersect(inside), words.box) << "\"" << words.text << "\" runs off the card";
    }
    // A thing is painted with its caption after the things before it: a caption lies over those and
    // under the things that follow, as the title, painted last, lies over them all.
    const std::vector<CDemoPictures::SThing>& things = card->things;
    for (size_t captioned = 0; captioned < things.size(); ++captioned)
    {
        if (things[captioned].caption.text.empty())
            continue;
        const mv::core::CRect line = m_Pictures.CaptionBox(things[captioned].caption);
        // Only things after the captioned one are tested, since the things before it are painted
        // under its caption.
        for (size_t later = captioned + 1; later < things.size(); ++later)
            EXPECT_FALSE(IsDrawn(things[later]) && Overlap(things[later].box, line))
                << "a " << things[later].shape << " is drawn over \"" << things[captioned].caption.text
                << "\"";
    }
}

} // namespace mvtest
