/*
 * Tests the process-wide particle workload statistics. Fill-rate and source-pixel samples are kept
 * per effect name, averaged over the last kFrames frames, and written to a sorted text report. The
 * object is a singleton shared by every test, so FreshStats first calls BeginFrame kFrames times
 * to age out earlier samples. A frame's samples are added after BeginFrame; the averages and the
 * report can be read at any point.
 */
#include "anim/ParticleWorkloadStats.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using mv::misc::anim::CParticleWorkloadStats;

namespace
{

// The singleton lives for the process; age out whatever earlier tests left.
CParticleWorkloadStats& FreshStats()
{
    CParticleWorkloadStats& stats = CParticleWorkloadStats::Instance();
    // One BeginFrame per slot in the window pushes every older frame out, whatever earlier tests
    // added.
    for (int i = 0; i < CParticleWorkloadStats::kFrames; ++i)
        stats.BeginFrame();
    return stats;
}

std::string ReadText(const std::string& path)
{
    return mvtest::ReadFileBytes(path);
}

} // namespace

TEST(ParticleWorkloadStats, AveragesOverThirtyTwoFrames)
{
    CParticleWorkloadStats& stats = FreshStats();
    EXPECT_EQ(stats.GetAverageFillrate(), 0.0f);
    stats.BeginFrame();
    stats.AddFillrate("sparks", 100.0f, 2);
    stats.AddFillrate("smoke", 40.0f, 1);
    stats.AddSourcePixels("sparks", 64.0f, 1);
    stats.EndFrame();
    // One frame holds 100 x 2 + 40 x 1 = 240 and the other 31 frames count 0, so the average is
    // 240 / 32 = 7.5.
    EXPECT_FLOAT_EQ(stats.GetAverageFillrate(), 240.0f / 32.0f) << "missing frames count as 0";
    // 64 x 1 source pixels in one frame over 32 frames gives 2.
    EXPECT_FLOAT_EQ(stats.GetAverageSourcePixels(), 2.0f);
    for (int i = 0; i < 31; ++i)
        stats.BeginFrame();
    // The sampled frame is now the oldest of the 32 kept, so the average does not change.
    EXPECT_FLOAT_EQ(stats.GetAverageFillrate(), 240.0f / 32.0f) << "still within the last 32 frames";
    stats.BeginFrame();
    // The 32nd new frame drops the sampled frame, so nothing is left to average.
    EXPECT_EQ(stats.GetAverageFillrate(), 0.0f);
}

TEST(ParticleWorkloadStats, ReportListsEffectsSortedByAverage)
{
    mvtest::CTempDir dir;
    CParticleWorkloadStats& stats = FreshStats();
    stats.BeginFrame();
    stats.AddFillrate("report_sparks", 320.0f, 1);
    stats.AddFillrate("report_smoke", 64.0f, 1);
    stats.AddFillrate("report_sparks", 320.0f, 1);
    stats.AddSourcePixels("report_smoke", 32.0f, 1);
    const std::string path = dir.File("report.txt");
    // The report is written without EndFrame, so samples of the open frame already count.
    ASSERT_TRUE(stats.WriteReportFile(path));
    const std::string text = ReadText(path);
    const std::string fillHeading = "==== Fillrate statistics ===\n";
    const std::string sourceHeading = "\n==== Source pixels usage statistics ===\n";
    ASSERT_EQ(text.substr(0, fillHeading.size()), fillHeading);
    const size_t source = text.find(sourceHeading);
    ASSERT_NE(source, std::string::npos);
    // Names right-aligned in 30 characters, averages without decimals, smallest first.
    const size_t smoke = text.find("                  report_smoke - 2\n");
    const size_t sparks = text.find("                 report_sparks - 20\n");
    // Ascending order: smoke with 2 comes before sparks with 20, and both lie in the fill-rate
    // section, before the source heading.
    EXPECT_LT(smoke, sparks);
    EXPECT_LT(sparks, source);
    // The source-pixel entry for smoke is 32 / 32 = 1 and must lie after the source heading.
    EXPECT_NE(text.find("                  report_smoke - 1\n", source), std::string::npos);
    // An effect drawn once stays listed with an average of 0 after 32 frames.
    for (int i = 0; i < 32; ++i)
        stats.BeginFrame();
    ASSERT_TRUE(stats.WriteReportFile(path));
    // After 32 empty frames the average of sparks is 0, yet its line is still in the report.
    EXPECT_NE(ReadText(path).find(" report_sparks - 0\n"), std::string::npos);
}

TEST(ParticleWorkloadStats, UnwritableReportFails)
{
    mvtest::CTempDir dir;
    // The missing subfolder is never created, so the report file cannot be opened and
    // WriteReportFile must return false.
    EXPECT_FALSE(CParticleWorkloadStats::Instance().WriteReportFile(dir.File("missing/report.txt")));
}
