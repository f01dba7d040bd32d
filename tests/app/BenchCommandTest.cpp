// `vellorin bench` prints its table: a header and one row each for the mission frame and Level1, every figure a
// number. What the figures are is the machine's business; only their presence and sense are checked.
#include <gtest/gtest.h>

#include <regex>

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

TEST(BenchCommand, TakesOnlyItsOwnOptions) {
    EXPECT_EQ(app_test::run({"bench", "--frames", "3"}).status, 2);
}

} // namespace
} // namespace vellorin
