// `vellorin bench` prints its table: a header and one row each for the mission frame and Level1, every figure a
// number. What the figures are is the machine's business; only their presence and sense are checked.
#include <gtest/gtest.h>

#include <regex>

#include "ReleaseSuite.h"
#include "app/BinaryRun.h"

namespace vellorin {
namespace {

TEST(BenchCommand, PrintsFrameTimesLoadTimeAndTheRealTimeFactorForBothRuns) {
    const auto o = app_test::run({"bench"});
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("p50 (ms)  p99 (ms)  load (s)  real time\n"), std::string::npos) << o.out;
    const std::string number = R"( +([0-9]+\.[0-9]+))";
    for (const char* row : {"mission frame \\(200 soldiers\\)", "Level1 \\(the bot plays\\)"}) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(o.out, m, std::regex(std::string(row) + number + number + number + number + "x\n")))
            << row << "\n" << o.out;
        EXPECT_GT(std::stod(m[1]), 0.0);
        EXPECT_GE(std::stod(m[2]), std::stod(m[1])) << "p99 is not below p50";
        EXPECT_GT(std::stod(m[4]), 0.0);
    }
    EXPECT_EQ(o.out.find("[info]"), std::string::npos) << "the game's chatter stays out of the table";
}

// The window bench plays the named scenes and gives each a row of all its frames: frames, p50, p99, fps, then the
// simulation and the five drawing passes, and the 3D view's mean size. A mission's frames through the scope, and
// those following a shot, get rows of their own when there are any.
TEST(BenchCommand, TheWindowBenchTimesEachSceneAndItsDrawingPasses) {
    VELLORIN_RELEASE_SUITE_ONLY();
    const auto o = app_test::run({"bench", "--window", "--seconds", "0.5", "MainMenu_New", "Level1"});
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("sim ms  shadow   scene effects      ui present  3D size\n"), std::string::npos) << o.out;
    const std::string number = R"( +([0-9]+\.[0-9]+))";
    for (const char* row : {"MainMenu_New", "Level1( \\(scoped\\))?"}) {
        std::smatch m;
        std::string pattern = std::string("\n") + row + " +([0-9]+)";
        for (int i = 0; i < 9; ++i) pattern += number;
        ASSERT_TRUE(std::regex_search(o.out, m, std::regex(pattern + " +([0-9]+)%\n"))) << row << "\n" << o.out;
        const std::size_t at = m.size() - 11; // the figures after the frame count
        EXPECT_GT(std::stoi(m[at]), 0) << "frames";
        EXPECT_GE(std::stod(m[at + 2]), std::stod(m[at + 1])) << "p99 is not below p50";
        EXPECT_GT(std::stod(m[at + 3]), 0.0) << "fps";
        double passes = 0.0;
        for (std::size_t p = at + 5; p < at + 10; ++p) passes += std::stod(m[p]);
        EXPECT_GT(passes, 0.0) << "drawing takes time";
        const int size = std::stoi(m[at + 10]);
        EXPECT_TRUE(size >= 50 && size <= 100) << "the 3D view's size: " << size << "%";
    }
}

TEST(BenchCommand, TakesOnlyItsOwnOptions) {
    EXPECT_EQ(app_test::run({"bench", "--frames", "3"}).status, 2);
}

} // namespace
} // namespace vellorin
