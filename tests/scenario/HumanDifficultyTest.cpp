// The human-like bot on the first, a middle and the last mission, through the binary (release suite: whole
// missions), each on the same ten seeds with a fresh save holding the first armour, the starting gun and no kits:
// it wins the first every time, and fewer of each later one. The missions are meant to get harder in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "ReleaseSuite.h"
#include "app/BinaryRun.h"
#include "scenario/BotResult.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

constexpr int seeds = 10;

int humanWins(const fs::path& dir, int mission) {
    int wins = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        const std::string save = (dir / std::to_string(100 * mission + seed)).string(); // one save a run
        for (const auto& [key, value] : {std::pair{"GunEquipped", "0"}, {"ArmourEquipped", "0"}, {"TotalHealthKits", "0"}})
            EXPECT_EQ(app_test::run({"prefs", "set", key, "int", value, "--data-dir", save}).status, 0);
        const Outcome run = runVellorin({"--headless", "--scene", "Level" + std::to_string(mission), "--autoplay=human",
                                         "--seed", std::to_string(seed), "--data-dir", save});
        EXPECT_EQ(run.status, 0) << run.out;
        const BotResult r = parseBotResult(run.out);
        EXPECT_NE(r.outcome, "") << run.out;
        if (r.outcome == "victory") ++wins;
    }
    return wins;
}

TEST(HumanDifficultyTest, AFairPlayerWinsTheFirstMissionAlwaysAndTheLaterOnesLessOften) {
    VELLORIN_RELEASE_SUITE_ONLY();
    const fs::path dir = app_test::scratchDir("human-difficulty");
    const int first = humanWins(dir, 1), middle = humanWins(dir, 5), last = humanWins(dir, 9);
    EXPECT_EQ(first, seeds);
    EXPECT_LT(middle, first) << "the desert exercise is harder than the security post";
    EXPECT_LT(last, middle) << "the prison yard is the hardest of all";
    EXPECT_GT(last, 0) << "but it can be won";
    fs::remove_all(dir);
}

} // namespace
} // namespace vellorin::testing
