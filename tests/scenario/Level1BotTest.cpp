// The QA bot on the real first mission (content/), through the binary: it wins with several seeds, the coins grow
// by exactly 30 per kill plus 300, the mission is marked cleared and reported, and a recorded run replays from its
// script to the same end; an idle player loses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/BinaryRun.h"
#include "scenario/BotResult.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

// Not zero, so the test can tell a payout added to the old balance from one that replaces it.
constexpr int startingCash = 100;

// The parameter is the bot's seed. The replay and idle fixtures derive from this one for its save
// and play(), and each runs only its own tests, on its own seeds.
class Level1BotTest : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { fs::remove_all(dir); }
    std::string save() const { return (dir / "save").string(); }
    // The extra arguments follow the common ones. Calls within one test share a save, so a second
    // run starts from what the first left there unless the test removes it.
    Outcome play(std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--scene", "Level1", "--data-dir", save()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runVellorin(args);
    }
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used
    // here: seed 7 gives "level1-bot-7".
    const fs::path dir = app_test::scratchDir("level1-bot-" + std::to_string(GetParam()));
};

TEST_P(Level1BotTest, TheBotWinsAndIsPaidForEveryKillPlusTheBonus) {
    ASSERT_EQ(app_test::run({"prefs", "set", "TotalCash", "int", std::to_string(startingCash), "--data-dir", save()}).status, 0);
    const Outcome run = play({"--autoplay", "--seed", std::to_string(GetParam())});
    ASSERT_EQ(run.status, 0) << run.out;
    const BotResult r = parseBotResult(run.out);
    EXPECT_EQ(r.outcome, "victory") << run.out;
    EXPECT_GT(r.kills, 0);
    EXPECT_GE(r.shots, r.kills);
    // With six kills this is 100 + 30 * 6 + 300 = 580.
    EXPECT_EQ(r.cash, startingCash + 30 * r.kills + 300);
    // The stored balance must match the printed one; the command ends its output with a newline,
    // hence the "\n".
    EXPECT_EQ(app_test::run({"prefs", "get", "TotalCash", "--data-dir", save()}).out, std::to_string(r.cash) + "\n");
    EXPECT_EQ(app_test::run({"prefs", "get", "level1Clear", "--data-dir", save()}).out, "true\n");
    const AnalyticsRead analytics = readAnalytics(dir / "save" / analyticsFileName);
    ASSERT_EQ(analytics.error, "");
    EXPECT_TRUE(std::any_of(analytics.events.begin(), analytics.events.end(),
                            [](const AnalyticsEvent& e) { return e.name == "Mission1Completed"; }));
}

INSTANTIATE_TEST_SUITE_P(Seeds, Level1BotTest, ::testing::Values(1, 2, 3));

class Level1ReplayTest : public Level1BotTest {};

TEST_P(Level1ReplayTest, ARecordedWinReplaysToTheSameEnd) {
    // Kept beside the save, not in it, so that it outlives the removal of the save between the two
    // runs.
    const std::string recording = (dir / "bot.script").string();
    // Both runs need the same seed and the same inspect request, because their whole outputs are
    // compared.
    const std::vector<std::string> look{"--seed", std::to_string(GetParam()), "--inspect", "FPSCamera"};
    std::vector<std::string> first{"--autoplay", "--record", recording};
    first.insert(first.end(), look.begin(), look.end());
    const Outcome played = play(first);
    ASSERT_EQ(played.status, 0) << played.out;
    // The win left its coins and cleared flag in the save; the replay has to start as fresh as the
    // recorded run did, or its cash would differ.
    fs::remove_all(dir / "save");
    std::vector<std::string> second{"--autoplay=watch", "--script", recording};
    second.insert(second.end(), look.begin(), look.end());
    const Outcome replayed = play(second);
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(parseBotResult(replayed.out).outcome, "victory") << replayed.out;
    EXPECT_EQ(replayed.out, played.out);
}

INSTANTIATE_TEST_SUITE_P(Seed, Level1ReplayTest, ::testing::Values(7));

// A first-time player who gets through the help and then never fires is found by the alarm soldier and killed.
class Level1IdleTest : public Level1BotTest {};

TEST_P(Level1IdleTest, AnIdlePlayerLosesAndTheFailureIsRecorded) {
    const Outcome run = play({"--autoplay=idle", "--seed", std::to_string(GetParam())});
    // A defeat also exits with 0, so only the parsed outcome tells a loss from a win.
    ASSERT_EQ(run.status, 0) << run.out;
    const BotResult r = parseBotResult(run.out);
    EXPECT_EQ(r.outcome, "defeat") << run.out;
    EXPECT_EQ(r.kills, 0);
    EXPECT_EQ(r.shots, 0);
    // The save starts fresh, and with no kill and no victory nothing is paid.
    EXPECT_EQ(r.cash, 0);
    EXPECT_EQ(app_test::run({"prefs", "get", "FirstTime", "--data-dir", save()}).out, "False\n") << "help done";
    // Rules out only "true", so the check does not depend on what is printed for a key that was
    // never set.
    EXPECT_NE(app_test::run({"prefs", "get", "level1Clear", "--data-dir", save()}).out, "true\n");
    const AnalyticsRead analytics = readAnalytics(dir / "save" / analyticsFileName);
    ASSERT_EQ(analytics.error, "");
    const auto named = [&](const char* name) {
        return std::any_of(analytics.events.begin(), analytics.events.end(),
                           [&](const AnalyticsEvent& e) { return e.name == name; });
    };
    EXPECT_TRUE(named("Mission1Failed"));
    EXPECT_FALSE(named("Mission1Completed"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, Level1IdleTest, ::testing::Values(1, 2));

} // namespace
} // namespace vellorin::testing
