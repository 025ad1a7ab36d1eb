#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mvbench
{

// The whole game measured against two floors of its own, each run in a process of its own: the
// game as a player plays it (start-up, the idle main menu, every scene), an empty SDL2 + GL window
// to its first frame, and the busiest scene's recorded frame drawn again with a plain shader. Prints
// each figure beside its floor as a ratio, with the targets the figures are held to, and where the
// frame that allocated most asked for its allocations.
// Mesa's threaded dispatch (mesa_glthread) moves the driver's work off the main thread, so the game
// and its floors always run with the same setting: "threaded" on or off in all of them.
class CGameReport
{
public:
    CGameReport(bool brief, bool threaded);
    ~CGameReport();
    CGameReport(const CGameReport&) = delete;
    CGameReport& operator=(const CGameReport&) = delete;

    // False (after printing what failed) when a probe did not finish.
    bool Run();

private:
    using SRecord = std::map<std::string, std::string>;

    bool RunProbe(const std::vector<std::string>& arguments, std::vector<SRecord>& records,
                  double& spawnedAt);
    bool MeasureStartup();
    bool MeasureScenes();
    bool MeasureReplay();
    void PrintStartup() const;
    void PrintIdle() const;
    void PrintScenes() const;
    void PrintWorstFrame() const;
    void PrintAutosave() const;
    void PrintTargets() const;
    const SRecord* Busiest() const;

    bool m_Brief = false;
    bool m_Threaded = false;
    std::filesystem::path m_Folder;
    std::vector<double> m_GameFirstFrame;
    std::vector<double> m_GameButtons;
    std::vector<double> m_WindowFirstFrame;
    std::vector<SRecord> m_Scenes;
    std::vector<SRecord> m_Idle;
    SRecord m_Autosave;
    SRecord m_Replay;
};

} // namespace mvbench
