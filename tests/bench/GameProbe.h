#pragma once

#include "tests/bench/Measure.h"

#include <memory>
#include <string>

namespace game
{
class CGameApplication;
class CGameWindow;
class CMainMenuWindow;
} // namespace game

namespace mv::gui
{
class CBaseWidget;
}

namespace qe
{
struct SSceneRecord;
}

namespace mvbench
{

struct SGameProbeOptions
{
    // Only the start-up: the first frame and the main menu's buttons, then quit.
    bool startupOnly = false;
    // A few frames where a measurement would take many (a smoke test of the benchmark).
    bool brief = false;
    const char* resultPath = "";
};

// The game in this process, run as a player runs it: through the host's main loop (a window
// message, the application's tick, its frame), past the logos and the intro video to the main
// menu's buttons, "play", then every scene of the demo in turn. Writes what it measures as result
// records: the start-up, the idle main menu, per scene the frame costs, the draws against the
// texture and blend changes, the allocations, the resident memory and a render snapshot, and the
// frame that saves the game beside the frames that do not.
class CGameProbe
{
public:
    explicit CGameProbe(const SGameProbeOptions& options);
    ~CGameProbe();
    CGameProbe(const CGameProbe&) = delete;
    CGameProbe& operator=(const CGameProbe&) = delete;

    // False (with a line on stderr) when the game did not get where a player would.
    bool Run();

private:
    struct SCounts
    {
        int settle = 30;
        int measure = 60;
        int allocations = 20;
        int idle = 180;
        int autosaves = 15;
    };

    bool Pass();
    template <class Done> bool PassUntil(Done done, int limit);
    bool ReachMenuButtons();
    bool ButtonsUsable() const;
    bool EnterPlay();
    void MeasureIdle(const char* where);
    bool VisitScenes();
    bool OpenScene(const char* level, const qe::SSceneRecord& scene);
    // The process's processor time per frame (median).
    double MeasureScene(const char* name, bool closeUp);
    bool MeasureAutosave();
    std::string TakeSnapshot(const char* name);
    void PostClick(float x, float y);
    bool ClickWidget(const mv::gui::CBaseWidget* widget);
    bool ClickChild(const mv::gui::CBaseWidget* parent, const char* id);
    game::CMainMenuWindow* Menu() const;
    game::CGameWindow* Window() const;

    SGameProbeOptions m_Options;
    SCounts m_Counts;
    CResultFile m_Result;
    std::unique_ptr<game::CGameApplication> m_App;
};

} // namespace mvbench
