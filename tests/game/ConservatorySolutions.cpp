/*
 * Holds the moves that solve the conservatory's five puzzles and plays them through CWorkshopGame.
 * Carries and band slides play as a pair of clicks each, the chalk figure as a pair per line, and
 * the butterflies as single clicks. Play picks the moves by the close-up's block name. Any block
 * other than the four named ones gets the butterfly flights. It must be called with that close-up
 * already open.
 */
#include "tests/game/ConservatorySolutions.h"

#include <string>

namespace mvtest::conservatory
{

const std::array<SCarry, 6> kFlowerCarries{{{99, 237, 99, 407},
                                            {243, 239, 241, 369},
                                            {380, 364, 381, 238},
                                            {167, 306, 165, 174},
                                            {444, 175, 443, 310},
                                            {131, 91, 273, 91}}};
const std::array<SCarry, 5> kCardCarries{{{256, 126, 250, 250},
                                          {386, 386, 126, 126},
                                          {256, 386, 386, 126},
                                          {256, 256, 386, 386},
                                          {126, 256, 256, 256}}};
const std::array<mv::core::CPoint, 6> kCasePlaces{
    {{256, 79}, {441, 215}, {370, 440}, {142, 434}, {71, 212}, {256, 260}}};

namespace
{

// The chalk board's seven points and the lines of its note's figure, by the points' indexes.
const std::array<mv::core::CPoint, 7> kBoardPoints{
    {{170, 130}, {320, 100}, {470, 130}, {430, 250}, {210, 250}, {470, 360}, {320, 380}}};
// Index pairs into kBoardPoints: {0, 4} draws from (170, 130) to (210, 250).
const std::array<std::array<int, 2>, 5> kBoardFigure{{{0, 4}, {1, 3}, {2, 3}, {4, 6}, {5, 6}}};
// Each slide takes the band at (x, 270) and puts it down `by` units lower.
struct SSlide
{
    int x = 0;
    int by = 0;
};
// The first slide presses at (131, 270) and lets go at (131, 310); a negative by moves the band
// up.
const std::array<SSlide, 5> kBandSlides{{{131, 40}, {194, -40}, {320, 40}, {383, -40}, {446, 40}}};

} // namespace

void Carry(CWorkshopGame& game, const SCarry& carry)
{
    game.Play({{carry.fromX, carry.fromY, 60}, {carry.toX, carry.toY, 60}});
}

void DrawFigure(CWorkshopGame& game)
{
    for (const auto& line : kBoardFigure)
    {
        const mv::core::CPoint a = kBoardPoints[size_t(line[0])];
        const mv::core::CPoint b = kBoardPoints[size_t(line[1])];
        game.Play({{a.x, a.y, 400}, {b.x, b.y, 400}});
    }
}

void SlideBands(CWorkshopGame& game)
{
    for (const SSlide& slide : kBandSlides)
        game.Play({{slide.x, 270, 60}, {slide.x, 270 + slide.by, 60}});
}

void FlyButterflies(CWorkshopGame& game, uint32_t after)
{
    // Ten flights by place index, where 5 is the middle, (256, 260). The first click is at (256,
    // 79).
    for (int place : {0, 4, 5, 1, 2, 3, 5, 0, 1, 5})
        game.Click(kCasePlaces[size_t(place)].x, kCasePlaces[size_t(place)].y, after);
}

void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp)
{
    // Copied into a std::string so that == compares text.
    const std::string block = closeUp.m_Block;
    if (block == "flower")
    {
        for (const SCarry& carry : kFlowerCarries)
            Carry(game, carry);
    }
    else if (block == "cards")
    {
        for (const SCarry& carry : kCardCarries)
            Carry(game, carry);
    }
    else if (block == "chalk_board")
        DrawFigure(game);
    else if (block == "bands")
        SlideBands(game);
    else
        FlyButterflies(game, 500);
}

} // namespace mvtest::conservatory
