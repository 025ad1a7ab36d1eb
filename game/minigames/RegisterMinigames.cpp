/*
 * Builds the quest engine's minigame catalogue. A constant table pairs each name the quest data
 * uses with a Create<T> instance for one puzzle class, and RegisterMinigames hands every row, in
 * table order, to the factory singleton's Register. No minigame object is built here; each class
 * is constructed only when its creator is called. Adding a puzzle takes its header include and one
 * table row, and nothing else here changes. The table holds no name twice, so how Register treats
 * a repeated name never comes up.
 */
#include "game/minigames/RegisterMinigames.h"

#include "game/minigames/FinalBtn.h"
#include "game/minigames/Hog.h"
#include "game/minigames/ScrollLocationNotepad.h"
#include "game/minigames/puzzles/AnimalCode.h"
#include "game/minigames/puzzles/BagCode01Game.h"
#include "game/minigames/puzzles/Binokular.h"
#include "game/minigames/puzzles/BirdCode.h"
#include "game/minigames/puzzles/BlockPressingMinigame.h"
#include "game/minigames/puzzles/BoardDrawGame.h"
#include "game/minigames/puzzles/BoardWithHolesGame.h"
#include "game/minigames/puzzles/BonusArrrowClockMinigame.h"
#include "game/minigames/puzzles/BottomFingerprintGame.h"
#include "game/minigames/puzzles/ButterfliesGame.h"
#include "game/minigames/puzzles/CircleCode02Game.h"
#include "game/minigames/puzzles/CirclesBonusMinigame.h"
#include "game/minigames/puzzles/CirclesWithHolesMinigame.h"
#include "game/minigames/puzzles/ClinicCodeDoor.h"
#include "game/minigames/puzzles/ClockArrowRotateGame.h"
#include "game/minigames/puzzles/CodeLockMinigame.h"
#include "game/minigames/puzzles/ColorDoorsMinigame.h"
#include "game/minigames/puzzles/ControlPanelMinigame.h"
#include "game/minigames/puzzles/DartsBonusMinigame.h"
#include "game/minigames/puzzles/ElementMoveMinigame.h"
#include "game/minigames/puzzles/FerziBonusMinigame.h"
#include "game/minigames/puzzles/FlowerBonus.h"
#include "game/minigames/puzzles/FourStonesMove.h"
#include "game/minigames/puzzles/GearsMinigame.h"
#include "game/minigames/puzzles/GrifonMinigame.h"
#include "game/minigames/puzzles/Handle5Game.h"
#include "game/minigames/puzzles/LibraryLadderGame.h"
#include "game/minigames/puzzles/MailerGame.h"
#include "game/minigames/puzzles/MansRotateMinigame.h"
#include "game/minigames/puzzles/MastyProektor.h"
#include "game/minigames/puzzles/MediumSwitchBonus.h"
#include "game/minigames/puzzles/MinigameCircles.h"
#include "game/minigames/puzzles/MinigameKitchenBtns.h"
#include "game/minigames/puzzles/MinigameSolders.h"
#include "game/minigames/puzzles/MorzeCode.h"
#include "game/minigames/puzzles/MoveCrystalsMinigame.h"
#include "game/minigames/puzzles/MovingBoardPartsGame.h"
#include "game/minigames/puzzles/OpenPairsMinigame.h"
#include "game/minigames/puzzles/PaperPartsGame.h"
#include "game/minigames/puzzles/PhoneMinigame.h"
#include "game/minigames/puzzles/PianoLoft.h"
#include "game/minigames/puzzles/PicDiffMinigame.h"
#include "game/minigames/puzzles/PlaceStarsGame.h"
#include "game/minigames/puzzles/PlitkiBonusMinigame.h"
#include "game/minigames/puzzles/PrisonDoorBonus.h"
#include "game/minigames/puzzles/ProvodaBonusMinigame.h"
#include "game/minigames/puzzles/ProvodaGame.h"
#include "game/minigames/puzzles/PuzzleBonusMinigame.h"
#include "game/minigames/puzzles/RotateBlocksMinigame.h"
#include "game/minigames/puzzles/SafeBonus.h"
#include "game/minigames/puzzles/SeashllMoveMinigame.h"
#include "game/minigames/puzzles/ShootingRangeGame.h"
#include "game/minigames/puzzles/SkeletonBagCodeGame.h"
#include "game/minigames/puzzles/SkeletonGame.h"
#include "game/minigames/puzzles/SteamMinigame.h"
#include "game/minigames/puzzles/SteelFishCode.h"
#include "game/minigames/puzzles/SteelFishMinigame.h"
#include "game/minigames/puzzles/SudokuMinigame.h"
#include "game/minigames/puzzles/WeightsMinigames.h"
#include "game/minigames/puzzles/YakorMinigame.h"
#include "quest/MinigameFactory.h"

namespace game
{

namespace
{

// One generic creator per class, so the table needs no hand-written factory functions. The name
// argument is ignored, so a class registered under two names would build identical objects. The
// signature must stay convertible to qe::CMinigameFactory::Creator, or taking &Create<T> in the
// table fails to compile.
template <typename T> qe::CMinigameBase* Create(const char*)
{
    // The new object goes back to the caller as a raw pointer. The return converts T* to
    // qe::CMinigameBase*, so T must be default-constructible and derive publicly from that base.
    return new T();
}

// Both fields are address constants (a string literal and a function), so the const table is
// constant-initialized and already filled before any dynamic initializer could run
// RegisterMinigames.
struct SRegistration
{
    // Points at a string literal with static storage, so the text stays valid for the whole run.
    // Renaming an entry also needs the quest data to use the same new spelling.
    const char* m_Name;
    // Every entry points at a Create<T> instance, which the factory calls to build the minigame.
    qe::CMinigameFactory::Creator m_Creator;
};

// In registration order; the names are spelt as the quest data spells them.
const SRegistration kMinigames[] = {
    {"hog", &Create<CHog>},
    {"minigame_code01", &Create<CBagCode01Game>},
    {"minigame_m02_circles_code02", &Create<CCircleCode02Game>},
    {"minigame_m06_butterfies", &Create<CButterfliesGame>},
    {"m06_fingerpronts", &Create<CBottomFingerprintGame>},
    {"m04_board", &Create<CBoardDrawGame>},
    {"m04_place_stars", &Create<CPlaceStarsGame>},
    {"m04_provoda", &Create<CProvodaGame>},
    {"m06_mailer", &Create<CMailerGame>},
    {"m07_paper", &Create<CPaperPartsGame>},
    {"m07_board_move", &Create<CMovingBoardPartsGame>},
    {"m13_skeleton", &Create<CSkeletonGame>},
    {"m10_valve5", &Create<CHandle5Game>},
    {"m07_ladder", &Create<CLibraryLadderGame>},
    {"m13_bag_code", &Create<CSkeletonBagCodeGame>},
    {"m14_blocks", &Create<CRotateBlocksMinigame>},
    {"m16_shooting", &Create<CShootingRangeGame>},
    {"m19_clock", &Create<CClockArrowRotateGame>},
    {"m19_board", &Create<CBoardWithHolesGame>},
    {"m19_solders", &Create<CMinigameSolders>},
    {"m19_circles", &Create<CMinigameCircles>},
    {"m22_kitchen_btns", &Create<CMinigameKitchenBtns>},
    {"m23_binokular", &Create<CBinokular>},
    {"m24_piano", &Create<CPianoLoft>},
    {"m25_code_lock", &Create<CCodeLockMinigame>},
    {"m26_clinic_code_door", &Create<CClinicCodeDoor>},
    {"m27_weights", &Create<CWeightsMinigames>},
    {"m29_sudoku", &Create<CSudokuMinigame>},
    {"m09_phone", &Create<CPhoneMinigame>},
    {"m29_block_pressing", &Create<CBlockPressingMinigame>},
    {"m30_open_pairs", &Create<COpenPairsMinigame>},
    {"m31_mans", &Create<CMansRotateMinigame>},
    {"m32_steam", &Create<CSteamMinigame>},
    {"m33_seashell", &Create<CSeashllMoveMinigame>},
    {"m38_move_crystals", &Create<CMoveCrystalsMinigame>},
    {"m40_shturval", &Create<CYakorMinigame>},
    {"m36_color_doors", &Create<CColorDoorsMinigame>},
    {"m37_elements_move", &Create<CElementMoveMinigame>},
    {"m40_gears", &Create<GearsMinigame>},
    {"m41_tavern", &Create<CirclesWithHolesMinigame>},
    {"m43_animal_code", &Create<AnimalCode>},
    {"m44_steel_fish", &Create<SteelFishMinigame>},
    {"m46_control_panel", &Create<ControlPanelMinigame>},
    {"m44_steel_fish_code", &Create<SteelFishCode>},
    {"m45_morze", &Create<MorzeCode>},
    {"b01_clock_arrows", &Create<CBonusArrrowClockMinigame>},
    {"b04_pic_diff", &Create<PicDiffMinigame>},
    {"b05_grifon", &Create<GrifonMinigame>},
    {"b07_bird_code", &Create<BirdCode>},
    {"b07_stones_move", &Create<FourStonesMove>},
    {"b06_masty", &Create<MastyProektor>},
    {"b08_circle_rotate", &Create<CirclesBonusMinigame>},
    {"b11_puzzle", &Create<PuzzleBonusMinigame>},
    {"b13_provoda", &Create<ProvodaBonusMinigame>},
    {"b15_ferzi", &Create<FerziBonusMinigame>},
    {"b16_puzzle", &Create<PlitkiBonusMinigame>},
    {"b16_flower", &Create<FlowerBonus>},
    {"b15_safe", &Create<SafeBonus>},
    {"b05_switches", &Create<MediumSwitchBonus>},
    {"b09_door", &Create<PrisonDoorBonus>},
    {"b06_darts", &Create<DartsBonusMinigame>},
    {"scroll_notepad", &Create<ScrollLocationNotepad>},
    {"main_menu_back", &Create<FinalBtn>},
};

} // namespace

// Registers the rows in the order they appear in kMinigames. Calling it twice repeats every
// registration, and the factory decides what Register does with a name it already holds.
void RegisterMinigames()
{
    // The singleton is fetched once and reused for every row.
    qe::CMinigameFactory& factory = qe::CMinigameFactory::Instance();
    // Iterating by const reference copies no row. The array's length comes from its initializer,
    // so a new row is picked up with no count to update.
    for (const SRegistration& registration : kMinigames)
        factory.Register(registration.m_Name, registration.m_Creator);
}

} // namespace game
