#pragma once

#include <cstdint>
#include <vector>

namespace game
{
class CGuidePanel;
}

namespace mvtest
{

class CDemoGame;
class CDemoPictures;

// What a player reads on the guide's open spread: each of its four cards must draw its puzzle or
// step and say its way. Checked on a captured frame in design units (the book's frame unshifted), with
// the words' places taken from the manifests the build paints the cards from.
class CGuideSpreadCheck
{
public:
    // Where the open book shows its four cards, and their size.
    static constexpr int kCardWidth = 380;
    static constexpr int kCardHeight = 250;

    explicit CGuideSpreadCheck(const CDemoPictures& pictures) : m_Pictures(pictures) {}

    // Each card of the spread the guide shows: a picture there, no flat board under its title; in
    // its manifest a title, at least two things drawn (none the mouse pointer) and a caption saying
    // the way, no line cut short ("..."), every line of words inside the card and none crossed by a
    // thing drawn over it.
    void Expect(CDemoGame& game, const std::vector<uint32_t>& screen, uint32_t width,
                const game::CGuidePanel& guide) const;
    // The same for one card of the spread.
    void ExpectCard(CDemoGame& game, const std::vector<uint32_t>& screen, uint32_t width,
                    const game::CGuidePanel& guide, int slot) const;

private:
    const CDemoPictures& m_Pictures;
};

} // namespace mvtest
