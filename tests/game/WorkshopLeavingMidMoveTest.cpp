// Whole-game runs of each puzzle of the workshop's music room, clock room, conservatory, study and
// games room, left while the move that solves it may still be under way: its moves played up to the
// last press, the player leaves through the in-game menu's Main Menu at the first frame after it and
// comes back with Play, and the puzzle is solved. The other rooms' puzzles are the later suite's
// (WorkshopLeavingMidMoveLaterTest), so that two processes share the work; one demo load serves
// every case.

#include "tests/game/ClockRoomSolutions.h"
#include "tests/game/ConservatorySolutions.h"
#include "tests/game/GamesRoomSolutions.h"
#include "tests/game/MidMoveLeaving.h"
#include "tests/game/MusicRoomSolutions.h"
#include "tests/game/StudySolutions.h"
#include "tests/game/WorkshopGame.h"

#include <gtest/gtest.h>

namespace
{

using namespace mvtest;

const SPuzzleMoves kMusicRoom[] = {
    {"l3_music_room", &musicroom::kBinoculars, musicroom::Play},
    {"l3_music_room", &musicroom::kBirdcage, musicroom::Play},
    {"l3_music_room", &musicroom::kBlockWall, musicroom::Play},
    {"l3_music_room", &musicroom::kKeypad, musicroom::Play},
    {"l3_music_room", &musicroom::kPiano, musicroom::Play},
    {"l3_music_room", &musicroom::kSwitchBox, musicroom::Play},
    {"l3_music_room", &musicroom::kCasket, musicroom::Play},
};

const SPuzzleMoves kClockRoom[] = {
    {"l3_clock_room", &clockroom::kChest, clockroom::Play},
    {"l3_clock_room", &clockroom::kTavernSign, clockroom::Play},
    {"l3_clock_room", &clockroom::kStoneSlab, clockroom::Play},
    {"l3_clock_room", &clockroom::kStarChart, clockroom::Play},
    {"l3_clock_room", &clockroom::kBag, clockroom::Play},
    {"l3_clock_room", &clockroom::kClock, clockroom::Play},
    {"l3_clock_room", &clockroom::kSafe, clockroom::Play},
    {"l3_clock_room", &clockroom::kTable, clockroom::Play},
};

const SPuzzleMoves kConservatory[] = {
    {"l3_conservatory", &conservatory::kFlowerBed, conservatory::Play},
    {"l3_conservatory", &conservatory::kCardTable, conservatory::Play},
    {"l3_conservatory", &conservatory::kBlackboard, conservatory::Play},
    {"l3_conservatory", &conservatory::kBandBoard, conservatory::Play},
    {"l3_conservatory", &conservatory::kButterflyCase, conservatory::Play},
};

const SPuzzleMoves kStudy[] = {
    {"l3_study", &study::kSunDial, study::Play},
    {"l3_study", &study::kWallClock, study::Play},
    {"l3_study", &study::kLockBox, study::Play},
    {"l3_study", &study::kValves, study::Play},
    {"l3_study", &study::kButtonPanel, study::Play},
    {"l3_study", &study::kLadder, study::Play, nullptr, "take_letter"},
    {"l3_study", &study::kMailer, study::Play, study::OpenWithTheLetterPosted},
    {"l3_study", &study::kPictures, study::Play},
    {"l3_study", &study::kStarChart, study::Play},
};

const SPuzzleMoves kGamesRoom[] = {
    {"l3_games_room", &gamesroom::kMaze, gamesroom::Play},
    {"l3_games_room", &gamesroom::kPanel, gamesroom::Play},
    {"l3_games_room", &gamesroom::kTray, gamesroom::Play},
    {"l3_games_room", &gamesroom::kShells, gamesroom::Play},
    {"l3_games_room", &gamesroom::kPicture, gamesroom::Play},
};

class CWorkshopLeavingMidMoveTest : public CWorkshopTest
{
};

TEST_F(CWorkshopLeavingMidMoveTest, TheMusicRoomsSolvesLeftMidMoveAreKept)
{
    ExpectSolvesLeftMidMoveKept(Workshop(), kMusicRoom);
}

TEST_F(CWorkshopLeavingMidMoveTest, TheClockRoomsSolvesLeftMidMoveAreKept)
{
    ExpectSolvesLeftMidMoveKept(Workshop(), kClockRoom);
}

TEST_F(CWorkshopLeavingMidMoveTest, TheConservatorysSolvesLeftMidMoveAreKept)
{
    ExpectSolvesLeftMidMoveKept(Workshop(), kConservatory);
}

TEST_F(CWorkshopLeavingMidMoveTest, TheStudysSolvesLeftMidMoveAreKept)
{
    ExpectSolvesLeftMidMoveKept(Workshop(), kStudy);
}

TEST_F(CWorkshopLeavingMidMoveTest, TheGamesRoomsSolvesLeftMidMoveAreKept)
{
    ExpectSolvesLeftMidMoveKept(Workshop(), kGamesRoom);
}

// Closed at the first frame after the last press, the close-up's move is not left half done either.
TEST_F(CWorkshopLeavingMidMoveTest, SolvesClosedMidMoveAndLeftFromTheRoomAreKept)
{
    const SRoomMoves rooms[] = {kMusicRoom, kClockRoom, kConservatory, kStudy, kGamesRoom};
    for (const SRoomMoves room : rooms)
        ExpectSolvesLeftMidMoveKept(Workshop(), room, ELeaveFrom::kTheRoom);
}

} // namespace
