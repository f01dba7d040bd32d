// The QA bot on the real eighth and ninth missions, through the binary (release suite: whole missions). It wins
// on at least 19 of 20 seeds, paid 30 a kill plus 300, the mission marked cleared; in the ninth it wins only by
// the lock. An idle sniper loses every time, and in the ninth never frees the prisoner. A recorded win replays to
// the same result line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ReleaseSuite.h"
#include "app/BinaryRun.h"
#include "scenario/BotResult.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

constexpr int seeds = 20;

class Missions89BotTest : public ::testing::TestWithParam<std::string> {
protected:
    void TearDown() override { fs::remove_all(dir); }
    Outcome play(const std::string& save, std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--scene", GetParam(), "--data-dir", (dir / save).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runVellorin(args);
    }
    std::string pref(const std::string& save, const std::string& key) {
        return app_test::run({"prefs", "get", key, "--data-dir", (dir / save).string()}).out;
    }
    int mission() const { return GetParam().back() - '0'; }
    const fs::path dir = app_test::scratchDir("missions89-bot-" + GetParam());
};

TEST_P(Missions89BotTest, TheBotWinsOnNineteenSeedsOfTwentyAndIsPaidForEveryKillPlusTheBonus) {
    VELLORIN_RELEASE_SUITE_ONLY();
    int wins = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        const std::string save = "seed" + std::to_string(seed);
        const Outcome run = play(save, {"--autoplay", "--seed", std::to_string(seed), "--inspect", "Lock"});
        ASSERT_EQ(run.status, 0) << run.out;
        const BotResult r = parseBotResult(run.out);
        ASSERT_NE(r.outcome, "") << run.out;
        if (r.outcome != "victory") continue;
        ++wins;
        EXPECT_GE(r.shots, r.kills) << "seed " << seed;
        EXPECT_EQ(r.cash, 30 * r.kills + 300) << "seed " << seed;
        EXPECT_EQ(pref(save, "level" + std::to_string(mission()) + "Clear"), "true\n") << "seed " << seed;
        if (mission() == 9) {
            EXPECT_NE(run.out.find("inspect: \"Lock\" missing"), std::string::npos) << "the lock was shot";
        }
    }
    EXPECT_GE(wins, seeds - 1);
}

TEST_P(Missions89BotTest, AnIdleSniperLosesAndNeverFreesThePrisoner) {
    VELLORIN_RELEASE_SUITE_ONLY();
    for (int seed : {1, 2}) {
        const std::string save = "idle" + std::to_string(seed);
        // With the debug lines, so a shot lock would say "lock hit".
        const Outcome run = play(save, {"--autoplay=idle", "--seed", std::to_string(seed), "--verbose"});
        ASSERT_EQ(run.status, 0) << run.out;
        const BotResult r = parseBotResult(run.out);
        EXPECT_EQ(r.outcome, "defeat") << run.out;
        EXPECT_EQ(r.kills, 0);
        EXPECT_EQ(r.cash, 0);
        EXPECT_NE(pref(save, "level" + std::to_string(mission()) + "Clear"), "true\n");
        if (mission() == 9) {
            EXPECT_EQ(run.out.find("lock hit"), std::string::npos) << run.out;
        }
    }
}

TEST_P(Missions89BotTest, ARecordedWinReplaysToTheSameResultLine) {
    VELLORIN_RELEASE_SUITE_ONLY();
    const std::string recording = (dir / "bot.script").string();
    const Outcome played = play("first", {"--autoplay", "--seed", "7", "--record", recording, "--inspect", "FPSCamera"});
    ASSERT_EQ(played.status, 0) << played.out;
    ASSERT_EQ(parseBotResult(played.out).outcome, "victory") << played.out;
    const Outcome replayed =
        play("second", {"--autoplay=watch", "--seed", "7", "--script", recording, "--inspect", "FPSCamera"});
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(replayed.out, played.out);
}

INSTANTIATE_TEST_SUITE_P(Missions, Missions89BotTest, ::testing::Values("Level8", "Level9"),
                         [](const auto& test) { return test.param; });

} // namespace
} // namespace vellorin::testing
