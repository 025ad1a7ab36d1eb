/*
 * Runs the game benchmark's probes as child processes of this same program and turns their result
 * files into a printed report. The constructor prepares a private player folder and the
 * environment that every child inherits. Run first measures the scenes, then replays the busiest
 * scene as its floor, then times start-up in turns with an empty window. The records read back
 * from each probe land in the members that the Print methods later read. Each Print method skips
 * or zeroes what a failed or short run left empty, so a partial run still prints what it has.
 */
#include "tests/bench/GameReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/bench/AllocationCallers.h"
#include "tests/bench/Measure.h"

// Passed to posix_spawn, so each probe sees the variables that the constructor set with setenv.
extern char** environ;

namespace mvbench
{

namespace
{

// Runs of each start-up probe, alternated with the floor; a brief run makes one.
constexpr int kStartupRuns = 5;

double Ratio(double value, double floor)
{
    return floor > 0.0 ? value / floor : 0.0;
}

// A missing key reads as 0, and so does text that strtod cannot parse.
double Number(const std::map<std::string, std::string>& record, const char* key)
{
    const auto found = record.find(key);
    return found == record.end() ? 0.0 : std::strtod(found->second.c_str(), nullptr);
}

std::string Text(const std::map<std::string, std::string>& record, const char* key)
{
    const auto found = record.find(key);
    return found == record.end() ? std::string() : found->second;
}

// A record line: its kind, then "key=value" words.
std::map<std::string, std::string> ReadRecord(const std::string& line)
{
    std::map<std::string, std::string> record;
    std::istringstream words(line);
    std::string word;
    words >> record["kind"];
    while (words >> word)
    {
        const size_t equals = word.find('=');
        if (equals != std::string::npos)
            record[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return record;
}

// The ratio is value over floor; the target is printed as text and is never compared here.
void PrintTarget(const char* what, double value, double floor, const char* unit, const char* target)
{
    std::printf("  %-44s %9.3f %-3s floor %9.3f %-3s ratio %5.2f   target %s\n", what, value, unit, floor,
                unit, Ratio(value, floor), target);
}

} // namespace

// std::filesystem throws if the executable's link cannot be read or a folder cannot be made. Pid
// and mode go in the folder's name, so a threaded run and an unthreaded run do not share a folder.
CGameReport::CGameReport(bool brief, bool threaded) : m_Brief(brief), m_Threaded(threaded)
{
    namespace fs = std::filesystem;
    // The game reads its data beside the program.
    fs::current_path(fs::read_symlink("/proc/self/exe").parent_path());
    m_Folder = fs::temp_directory_path() /
               ("mv_bench_" + std::to_string(getpid()) + (threaded ? "_threaded" : "_unthreaded"));
    // Clears what an earlier process with the same pid left, so the first probe starts as a new
    // player.
    fs::remove_all(m_Folder);
    const fs::path saves = m_Folder / "data/Miravolt/Clockmaker/saves";
    fs::create_directories(saves);
    fs::create_directories(m_Folder / "run");
    // Full screen at the desktop's size, as a player's first start asks.
    std::ofstream(saves / "settings.xml")
        << "<?xml version=\"1.0\"?>\n<GameSettings screen_mode=\"1\" preserve_aspect_ratio=\"true\"/>\n";
    // Overwritten, so the game's saves and settings go to the private folder and not to the user's
    // own.
    setenv("XDG_DATA_HOME", (m_Folder / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_Folder / "run").c_str(), 1);
    // Without an X display the games and floors run on SDL's offscreen driver; without a sound
    // card OpenAL Soft mixes into nothing rather than failing.
    if (!std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // A 0 for overwrite, as with SDL_VIDEODRIVER, keeps a driver the caller has already chosen.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Every probe inherits it; the game only asks for threaded dispatch where nothing has chosen.
    setenv("mesa_glthread", threaded ? "true" : "false", 1);
}

CGameReport::~CGameReport()
{
    // Uses the error_code overload, so a failed removal does not throw from the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_Folder, error);
}

bool CGameReport::Run()
{
    std::printf("\nThe whole game against its floors (%s), Mesa's threaded dispatch %s in the game "
                "and in its floors (mesa_glthread=%s)\n",
                std::getenv("DISPLAY") ? "X display" : "SDL offscreen driver", m_Threaded ? "ON" : "OFF",
                m_Threaded ? "true" : "false");
    // The && stops at the first failure, so a failed scene run skips the replay and the start-up
    // runs. The Print calls still run on whatever was gathered.
    const bool measured = MeasureScenes() && MeasureReplay() && MeasureStartup();
    PrintStartup();
    PrintIdle();
    PrintScenes();
    PrintWorstFrame();
    PrintAutosave();
    PrintTargets();
    std::fflush(stdout);
    return measured;
}

bool CGameReport::RunProbe(const std::vector<std::string>& arguments, std::vector<SRecord>& records,
                           double& spawnedAt)
{
    // A count shared across calls gives each run its own result file; all of them sit in m_Folder
    // until the destructor removes it.
    static int s_Runs = 0;
    const std::string result = (m_Folder / ("result_" + std::to_string(++s_Runs))).string();
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    words.push_back("--result=" + result);
    if (m_Brief)
        words.push_back("--brief");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Taken just before the spawn. The probe records its frame on the same monotonic clock, which
    // all processes share, so the difference is milliseconds from exec.
    spawnedAt = MonotonicMs();
    pid_t child = 0;
    int status = 0;
    // Only an exit with status 0 counts. A signal, a failed spawn or a failed wait all report the
    // probe's first argument, which every caller supplies.
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::printf("  the probe %s failed\n", arguments.front().c_str());
        return false;
    }
    // If the probe wrote no file, this reads no lines and still returns true, so callers also
    // check that records is not empty.
    std::ifstream file(result);
    for (std::string line; std::getline(file, line);)
        records.push_back(ReadRecord(line));
    return true;
}

bool CGameReport::MeasureScenes()
{
    std::vector<SRecord> records;
    double spawnedAt = 0.0;
    if (!RunProbe({"--probe=game"}, records, spawnedAt))
        return false;
    for (const SRecord& record : records)
    {
        // Unknown kinds are ignored; if several autosave records arrive, the last one is kept.
        if (record.at("kind") == "scene")
            m_Scenes.push_back(record);
        else if (record.at("kind") == "idle")
            m_Idle.push_back(record);
        else if (record.at("kind") == "autosave")
            m_Autosave = record;
    }
    // With no scene there is nothing to replay or compare, so Run goes no further.
    return !m_Scenes.empty();
}

bool CGameReport::MeasureReplay()
{
    // The replay needs a scene that has a snapshot; without one the report has no frame floor.
    const SRecord* busiest = Busiest();
    if (!busiest)
        return false;
    std::vector<SRecord> records;
    double spawnedAt = 0.0;
    if (!RunProbe({"--probe=replay", "--snapshot=" + Text(*busiest, "snapshot")}, records, spawnedAt) ||
        records.empty())
        return false;
    // Only the first record is used; PrintScenes and PrintTargets read it as the floor.
    m_Replay = records.front();
    return true;
}

// The floor and the game in turns, so that whatever else the machine does weighs on both alike.
// The runs share the scenes run's player folder: a returning player, who may skip the intro video.
bool CGameReport::MeasureStartup()
{
    // Each round runs the floor first and the game second. On a failure the rounds already stored
    // stay, and PrintStartup prints them.
    const int runs = m_Brief ? 1 : kStartupRuns;
    for (int i = 0; i < runs; ++i)
    {
        std::vector<SRecord> window, game;
        double windowSpawned = 0.0, gameSpawned = 0.0;
        if (!RunProbe({"--probe=window"}, window, windowSpawned) ||
            !RunProbe({"--probe=startup"}, game, gameSpawned) || window.empty() || game.empty())
            return false;
        // A probe's first_frame_ms is an absolute monotonic time; subtracting its own spawn time
        // turns it into a duration from exec.
        m_WindowFirstFrame.push_back(Number(window.front(), "first_frame_ms") - windowSpawned);
        m_GameFirstFrame.push_back(Number(game.front(), "first_frame_ms") - gameSpawned);
        m_GameButtons.push_back(Number(game.front(), "buttons_ms") - gameSpawned);
    }
    return true;
}

// The scene with the most draws among those whose snapshot is not "-". Ties keep the earlier
// scene, and a record with no snapshot key reads as "" and still qualifies.
const CGameReport::SRecord* CGameReport::Busiest() const
{
    const SRecord* busiest = nullptr;
    for (const SRecord& scene : m_Scenes)
    {
        if (Text(scene, "snapshot") != "-" &&
            (!busiest || Number(scene, "draws") > Number(*busiest, "draws")))
            busiest = &scene;
    }
    return busiest;
}

void CGameReport::PrintStartup() const
{
    // Empty when the start-up runs failed on their first round or never ran.
    if (m_GameFirstFrame.empty())
        return;
    std::printf(
        "\nStart-up from exec, ms over %zu runs (min / median); floor: an empty SDL2 + GL window's first "
        "frame\n",
        m_GameFirstFrame.size());
    // Both game figures, the first frame and the buttons, are held to the same floor: the empty
    // window's first frame.
    const double floorMin = Min(m_WindowFirstFrame), floorMedian = Median(m_WindowFirstFrame);
    std::printf("  %-28s %8.1f / %8.1f   floor %8.1f / %8.1f   ratio %5.2f / %5.2f\n", "first frame",
                Min(m_GameFirstFrame), Median(m_GameFirstFrame), floorMin, floorMedian,
                Ratio(Min(m_GameFirstFrame), floorMin), Ratio(Median(m_GameFirstFrame), floorMedian));
    std::printf("  %-28s %8.1f / %8.1f   floor %8.1f / %8.1f   ratio %5.2f / %5.2f\n", "main menu's buttons",
                Min(m_GameButtons), Median(m_GameButtons), floorMin, floorMedian,
                Ratio(Min(m_GameButtons), floorMin), Ratio(Median(m_GameButtons), floorMedian));
}

void CGameReport::PrintIdle() const
{
    for (const SRecord& idle : m_Idle)
    {
        const double seconds = Number(idle, "seconds");
        // Skips a record with no time, which would otherwise divide by zero below.
        if (seconds <= 0.0)
            continue;
        std::printf(
            "\nIdle at %s, no input: %.0f frames in %.2f s (%.1f per second); processor time per second: "
            "main thread %.0f ms, process %.0f ms\n",
            Text(idle, "where").c_str(), Number(idle, "frames"), seconds, Number(idle, "frames") / seconds,
            Number(idle, "main_ms") / seconds, Number(idle, "process_ms") / seconds);
    }
}

void CGameReport::PrintScenes() const
{
    // Zero when the replay failed, which makes every ratio in the table 0.
    const double floorMain = Number(m_Replay, "main_median");
    const double floorProcess = Number(m_Replay, "process_median");
    std::printf("\nScenes, per frame (ms: min / median; ratio: median against the replay floor below; "
                "allocations: the median frame's on the main thread (ours, and ours in the worst frame))\n");
    std::printf("  %-26s %17s %6s %19s %6s %6s %7s %6s %19s %7s %6s\n", "scene", "main thread", "ratio",
                "process", "ratio", "draws", "changes", "d/c", "allocs (ours, worst)", "RSS MB", "fps");
    for (const SRecord& scene : m_Scenes)
    {
        // For example, 120 draws against 100 changes prints a d/c of 1.20; with no changes it
        // prints 0.
        const double draws = Number(scene, "draws"), changes = Number(scene, "changes");
        std::printf(
            "  %-26s %7.3f / %7.3f %6.2f %8.2f / %8.2f %6.2f %6.1f %7.1f %6.2f %6.1f (%4.1f, %3.0f) %7.1f "
            "%6.1f\n",
            (Text(scene, "name") + (Number(scene, "close_up") > 0 ? " (close-up)" : "")).c_str(),
            Number(scene, "main_min"), Number(scene, "main_median"),
            Ratio(Number(scene, "main_median"), floorMain), Number(scene, "process_min"),
            Number(scene, "process_median"), Ratio(Number(scene, "process_median"), floorProcess), draws,
            changes, Ratio(draws, changes), Number(scene, "allocations"), Number(scene, "ours"),
            Number(scene, "ours_most"), Number(scene, "resident_kb") / 1024.0, Number(scene, "fps"));
    }
    // The floor row lines up its figures under the matching table columns; main and process are
    // medians against the same kind of median.
    if (const SRecord* busiest = Busiest())
        std::printf(
            "  floor: %s's frame replayed  %7.3f / %7.3f        %8.2f / %8.2f        %6.0f %7.0f        "
            "%6.1f              %7.1f\n",
            Text(*busiest, "name").c_str(), Number(m_Replay, "main_min"), floorMain,
            Number(m_Replay, "process_min"), floorProcess, Number(m_Replay, "draws"),
            Number(m_Replay, "changes"), Number(m_Replay, "allocations"),
            Number(m_Replay, "resident_kb") / 1024.0);
    // The first scene's counted flag stands for the whole run, since all scenes come from one
    // probe process.
    if (!m_Scenes.empty() && Number(m_Scenes.front(), "counted") == 0)
        std::printf("  (allocations are not counted in a sanitizer build)\n");
}

// What a frame now and then does beside drawing (a save, a sound or music starting) shows here,
// with where our code asked for each allocation.
void CGameReport::PrintWorstFrame() const
{
    // The worst scene is the one with the most engine allocations in a single frame, with ties
    // keeping the earlier scene. allocating counts the scenes that had any such frame.
    const SRecord* worst = nullptr;
    int allocating = 0;
    for (const SRecord& scene : m_Scenes)
    {
        allocating += Number(scene, "ours_most") > 0 ? 1 : 0;
        if (!worst || Number(scene, "ours_most") > Number(*worst, "ours_most"))
            worst = &scene;
    }
    // Nothing was counted when allocation counting was unavailable, so there is nothing to name.
    if (!worst || Number(*worst, "counted") == 0)
        return;
    if (allocating == 0)
    {
        std::printf("\nNo frame of any scene made an engine allocation.\n");
        return;
    }
    std::printf("\nThe worst frame's engine allocations: %.0f, in %s (its median frame: %.1f); %d of %zu "
                "scenes had a frame with any. Its allocations by caller, innermost function first:\n",
                Number(*worst, "ours_most"), Text(*worst, "name").c_str(), Number(*worst, "ours"), allocating,
                m_Scenes.size());
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    int named = 0;
    // The caller list recorded by the probe is resolved to function names against this same
    // executable, the program the probe ran.
    for (const SCallerCount& caller : NameCallers(Text(*worst, "ours_callers"), program))
    {
        std::printf("  %4d  %s\n", caller.count, caller.frames.c_str());
        named += caller.count;
    }
    // When the named callers add up to fewer than the frame's total, only the first ones were
    // recorded; for example 40 named of 55.
    if (named < int(Number(*worst, "ours_most")))
        std::printf("  (the callers of the first %d only)\n", named);
}

// The autosave runs on the main thread: its frame is as long as the game waits for the disk.
void CGameReport::PrintAutosave() const
{
    // Empty when the game probe wrote no autosave record.
    if (m_Autosave.empty())
        return;
    std::printf("\nThe autosave's frame, %.0f players, ms on the wall clock (median / most): %8.2f / %8.2f   "
                "a frame without it (median): %8.2f\n",
                Number(m_Autosave, "players"), Number(m_Autosave, "save_median"),
                Number(m_Autosave, "save_most"), Number(m_Autosave, "frame_median"));
}

void CGameReport::PrintTargets() const
{
    // Without a busiest scene there is no replay floor to hold the targets against.
    const SRecord* busiest = Busiest();
    if (!busiest)
        return;
    std::printf("\nTargets, busiest scene (most draws): %s\n", Text(*busiest, "name").c_str());
    PrintTarget("main-thread CPU per frame (median)", Number(*busiest, "main_median"),
                Number(m_Replay, "main_median"), "ms", "<= 1.10");
    PrintTarget("process CPU per frame (median), plain shader", Number(*busiest, "process_median"),
                Number(m_Replay, "process_median"), "ms", "<= 1.30");
    PrintTarget("draw calls against texture + blend changes", Number(*busiest, "draws"),
                Number(*busiest, "changes"), "", "<= 1.10");
    // The largest median-frame count and the largest worst-frame count, each taken over all
    // scenes, may come from different scenes.
    double ours = 0.0, most = 0.0;
    for (const SRecord& scene : m_Scenes)
    {
        ours = std::max(ours, Number(scene, "ours"));
        most = std::max(most, Number(scene, "ours_most"));
    }
    std::printf("  %-44s %9.1f     (median frame, the most of any scene; all main-thread allocations in the "
                "busiest: %.1f, replay floor: %.1f; the worst frame: %.0f)   target 0\n",
                "engine allocations per steady frame", ours, Number(*busiest, "allocations"),
                Number(m_Replay, "allocations"), most);
    // Uses the minimum of the runs, as the least disturbed start-up, against the floor's minimum.
    if (!m_GameFirstFrame.empty())
        PrintTarget("start-up to the first frame (min)", Min(m_GameFirstFrame), Min(m_WindowFirstFrame), "ms",
                    "<= 1.15");
}

} // namespace mvbench
