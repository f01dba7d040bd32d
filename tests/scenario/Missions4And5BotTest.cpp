// The QA bot on the cadets' training ground and the desert exercise (content/), through the binary: it wins
// each on several seeds and is paid 30 coins a kill plus 300, the mission is marked cleared and reported, an
// idle player loses, a recorded win replays to the same end, and the map's Play opens each mission once the
// one before it is cleared. Whole missions are long under the sanitizers, so they run in the release suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "app/BinaryRun.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

constexpr int startingCash = 100;

struct Mission {
    const char* scene;
    int number;
    int buildIndex;
    int kills; // every soldier the sniper can reach
};

constexpr Mission missions[] = {{"Level4", 4, 6, 13}, {"Level5", 5, 7, 7}};

struct Result {
    std::string outcome;
    int kills = -1, shots = -1, cash = -1;
};

Result parse(const std::string& out) {
    static const std::regex line(R"(\nresult: (victory|defeat) kills=([0-9]+) shots=([0-9]+) seconds=[0-9]+\.[0-9] cash=([0-9]+)\n)");
    std::smatch m;
    if (!std::regex_search(out, m, line)) return {};
    return {m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

class MissionBotTest : public ::testing::TestWithParam<std::tuple<Mission, int>> {
protected:
    void SetUp() override {
        if (sanitized()) GTEST_SKIP() << "whole missions run in the release suite";
    }
    void TearDown() override { fs::remove_all(dir); }
    const Mission& mission() const { return std::get<0>(GetParam()); }
    std::string seed() const { return std::to_string(std::get<1>(GetParam())); }
    std::string save() const { return (dir / "save").string(); }
    std::string pref(const std::string& key) const {
        return app_test::run({"prefs", "get", key, "--data-dir", save()}).out;
    }
    void set(const std::string& key, const std::string& type, const std::string& value) const {
        ASSERT_EQ(app_test::run({"prefs", "set", key, type, value, "--data-dir", save()}).status, 0);
    }
    Outcome play(std::vector<std::string> extra) const {
        std::vector<std::string> args{"--headless", "--scene", mission().scene, "--data-dir", save(), "--seed", seed()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runVellorin(args);
    }
    bool reported(const std::string& event) const {
        const AnalyticsRead analytics = readAnalytics(dir / "save" / analyticsFileName);
        return analytics.error.empty() &&
               std::any_of(analytics.events.begin(), analytics.events.end(),
                           [&](const AnalyticsEvent& e) { return e.name == event; });
    }
    const fs::path dir = app_test::scratchDir(std::string("bot-") + std::get<0>(GetParam()).scene + "-" +
                                              std::to_string(std::get<1>(GetParam())));
};

std::string name(const ::testing::TestParamInfo<std::tuple<Mission, int>>& info) {
    return std::string(std::get<0>(info.param).scene) + "_seed" + std::to_string(std::get<1>(info.param));
}

class MissionBotWinTest : public MissionBotTest {};

TEST_P(MissionBotWinTest, TheBotWinsAndIsPaidForEveryKillPlusTheBonus) {
    set("TotalCash", "int", std::to_string(startingCash));
    const Outcome run = play({"--autoplay"});
    ASSERT_EQ(run.status, 0) << run.out;
    const Result r = parse(run.out);
    EXPECT_EQ(r.outcome, "victory") << run.out;
    EXPECT_EQ(r.kills, mission().kills);
    EXPECT_GE(r.shots, r.kills);
    EXPECT_EQ(r.cash, startingCash + 30 * r.kills + 300);
    EXPECT_EQ(pref("TotalCash"), std::to_string(r.cash) + "\n");
    EXPECT_EQ(pref("level" + std::to_string(mission().number) + "Clear"), "true\n");
    EXPECT_TRUE(reported("Mission" + std::to_string(mission().number) + "Completed"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MissionBotWinTest,
                         ::testing::Combine(::testing::ValuesIn(missions), ::testing::Values(1, 2, 3)), name);

class MissionIdleTest : public MissionBotTest {};

TEST_P(MissionIdleTest, AnIdlePlayerIsFoundAndKilled) {
    const Outcome run = play({"--autoplay=idle"});
    ASSERT_EQ(run.status, 0) << run.out;
    const Result r = parse(run.out);
    EXPECT_EQ(r.outcome, "defeat") << run.out;
    EXPECT_EQ(r.kills, 0);
    EXPECT_EQ(r.shots, 0);
    EXPECT_NE(pref("level" + std::to_string(mission().number) + "Clear"), "true\n");
    EXPECT_TRUE(reported("Mission" + std::to_string(mission().number) + "Failed"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MissionIdleTest,
                         ::testing::Combine(::testing::ValuesIn(missions), ::testing::Values(1, 2)), name);

class MissionReplayTest : public MissionBotTest {};

TEST_P(MissionReplayTest, ARecordedWinReplaysToTheSameEnd) {
    const std::string recording = (dir / "bot.script").string();
    const Outcome played = play({"--autoplay", "--record", recording, "--inspect", "FPSCamera"});
    ASSERT_EQ(played.status, 0) << played.out;
    fs::remove_all(dir / "save");
    const Outcome replayed = play({"--autoplay=watch", "--script", recording, "--inspect", "FPSCamera"});
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(parse(replayed.out).outcome, "victory") << replayed.out;
    EXPECT_EQ(replayed.out, played.out);
}

INSTANTIATE_TEST_SUITE_P(Seed, MissionReplayTest, ::testing::Combine(::testing::ValuesIn(missions), ::testing::Values(7)),
                         name);

// With the mission before it cleared, the map shows the mission as the current place; its Play loads it.
class MapPlaysMissionTest : public MissionBotTest {};

TEST_P(MapPlaysMissionTest, TheMapsPlayOpensTheMissionOnceTheOneBeforeIsCleared) {
    for (int n = 1; n <= 9; ++n) set("level" + std::to_string(n) + "Clear", "string", n < mission().number ? "true" : "false");
    const fs::path script = dir / "map.script";
    {
        std::ofstream out(script);
        out << "at 0.5 wait \"" << mission().scene << "\"\nat 2 tap \"" << mission().scene << "\"\nat 4 tap \"PlayButton\"\n";
    }
    const Outcome run = runVellorin({"--headless", "--scene", "MissionSelection", "--script", script.string(), "--seconds",
                                     "12", "--data-dir", save(), "--autoplay=idle"});
    EXPECT_NE(run.out.find("scene: " + std::string(mission().scene) + " (" + std::to_string(mission().buildIndex) + ")\n"),
              std::string::npos)
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(Map, MapPlaysMissionTest, ::testing::Combine(::testing::ValuesIn(missions), ::testing::Values(1)), name);

} // namespace
} // namespace vellorin::testing
