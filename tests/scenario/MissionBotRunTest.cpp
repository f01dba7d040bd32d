// The QA bot on the mission scenes after the first (content/), through the binary, one row per mission: it wins
// on several seeds with a save that holds no armour, the coins grow by exactly 30 per kill plus 300, the mission
// is marked cleared (which opens the next on the map) and reported; an idle player loses; a recorded win
// replays from its script to the same end. Whole missions are long under the sanitizers, so these runs are
// left to the release build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "app/BinaryRun.h"
#include "scenario/BotResult.h"
#include "ReleaseSuite.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

constexpr int startingCash = 100;

struct MissionRun {
    friend std::ostream& operator<<(std::ostream& os, const MissionRun& r) { return os << r.scene << " seed " << r.seed; }
    const char* scene;
    int mission;
    int seed;
    // An object that must not be there at the end of a win (what the bot must leave alone), or none.
    const char* neverMade = nullptr;
};

class MissionBotRun : public ::testing::TestWithParam<MissionRun> {
protected:
    void SetUp() override {
        VELLORIN_RELEASE_SUITE_ONLY();
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string save() const { return (dir / "save").string(); }
    std::string pref(const std::string& key) const { return app_test::run({"prefs", "get", key, "--data-dir", save()}).out; }
    void setPref(const std::string& key, const std::string& type, const std::string& value) const {
        ASSERT_EQ(app_test::run({"prefs", "set", key, type, value, "--data-dir", save()}).status, 0);
    }
    Outcome play(std::vector<std::string> extra) const {
        std::vector<std::string> args{"--headless", "--scene", GetParam().scene, "--data-dir", save(),
                                      "--seed", std::to_string(GetParam().seed)};
        args.insert(args.end(), extra.begin(), extra.end());
        return runVellorin(args);
    }
    bool reported(const std::string& event) const {
        const AnalyticsRead analytics = readAnalytics(dir / "save" / analyticsFileName);
        EXPECT_EQ(analytics.error, "");
        return std::any_of(analytics.events.begin(), analytics.events.end(), [&](const AnalyticsEvent& e) { return e.name == event; });
    }
    std::string number() const { return std::to_string(GetParam().mission); }

    const fs::path dir = app_test::scratchDir(std::string("bot-run-") + GetParam().scene + "-" + std::to_string(GetParam().seed));
};

TEST_P(MissionBotRun, TheBotWinsWithoutArmourAndIsPaidForEveryKillPlusTheBonus) {
    setPref("TotalCash", "int", std::to_string(startingCash));
    setPref("ArmourEquipped", "int", "10");
    std::vector<std::string> extra{"--autoplay"};
    if (GetParam().neverMade) extra.insert(extra.end(), {"--inspect", GetParam().neverMade});
    const Outcome run = play(extra);
    ASSERT_EQ(run.status, 0) << run.out;
    const BotResult r = parseBotResult(run.out);
    EXPECT_EQ(r.outcome, "victory") << run.out;
    EXPECT_GT(r.kills, 0);
    EXPECT_GE(r.shots, r.kills);
    EXPECT_EQ(r.cash, startingCash + 30 * r.kills + 300);
    EXPECT_EQ(pref("TotalCash"), std::to_string(r.cash) + "\n");
    EXPECT_EQ(pref("level" + number() + "Clear"), "true\n") << "the next mission opens on the map";
    EXPECT_TRUE(reported("Mission" + number() + "Completed"));
    if (GetParam().neverMade) {
        EXPECT_NE(run.out.find(std::string("inspect: \"") + GetParam().neverMade + "\" missing"), std::string::npos) << run.out;
    }
}

TEST_P(MissionBotRun, AnIdlePlayerLosesAndTheFailureIsRecorded) {
    const Outcome run = play({"--autoplay=idle"});
    ASSERT_EQ(run.status, 0) << run.out;
    const BotResult r = parseBotResult(run.out);
    EXPECT_EQ(r.outcome, "defeat") << run.out;
    EXPECT_EQ(r.kills, 0);
    EXPECT_EQ(r.shots, 0);
    EXPECT_NE(pref("level" + number() + "Clear"), "true\n");
    EXPECT_TRUE(reported("Mission" + number() + "Failed"));
    EXPECT_FALSE(reported("Mission" + number() + "Completed"));
}

TEST_P(MissionBotRun, ARecordedWinReplaysToTheSameEnd) {
    const std::string recording = (dir / "bot.script").string();
    const Outcome played = play({"--autoplay", "--record", recording, "--inspect", "FPSCamera"});
    ASSERT_EQ(played.status, 0) << played.out;
    fs::remove_all(dir / "save");
    const Outcome replayed = play({"--autoplay=watch", "--script", recording, "--inspect", "FPSCamera"});
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(parseBotResult(replayed.out).outcome, "victory") << replayed.out;
    EXPECT_EQ(replayed.out, played.out);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionBotRun,
                         ::testing::Values(MissionRun{"Level2", 2, 1}, MissionRun{"Level2", 2, 2},
                                           MissionRun{"Level3", 3, 1, "CivilianDead(Clone)"},
                                           MissionRun{"Level3", 3, 2, "CivilianDead(Clone)"},
                                           MissionRun{"Level4", 4, 1}, MissionRun{"Level4", 4, 2},
                                           MissionRun{"Level5", 5, 1}, MissionRun{"Level5", 5, 2},
                                           MissionRun{"Level6", 6, 1}, MissionRun{"Level6", 6, 2},
                                           MissionRun{"Level7", 7, 1}, MissionRun{"Level7", 7, 2}),
                         [](const auto& test) { return std::string(test.param.scene) + "Seed" + std::to_string(test.param.seed); });

} // namespace
} // namespace vellorin::testing
