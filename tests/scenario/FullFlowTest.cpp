// The whole game as one headless run of the binary on a fresh save: the splash's consent, the main menu, the
// store, the mission map, the first mission won by the QA bot, and the map again with the second mission now the
// current one; and the longer walk on one save through the first five missions, each opened from the map and won
// by the bot. The scripts (tests/fixtures/flow/) tap what a player taps on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "ReleaseSuite.h"
#include "app/BinaryRun.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

// The position an inspect line reports, as text.
std::string positionOf(const std::string& out, const std::string& name) {
    const std::regex line("inspect: \"" + name + "\" active=(true|false) position=(\\([^)]*\\))");
    std::smatch m;
    return std::regex_search(out, m, line) ? m[2].str() : "<not inspected>";
}

TEST(FullFlowTest, FromTheSplashThroughTheFirstMissionBackToTheMapWithTheSecondOneCurrent) {
    const fs::path dir = app_test::scratchDir("full-flow");
    const std::string save = (dir / "save").string();
    const Outcome run = runVellorin({"--headless", "--scene", "Splash", "--script",
                                     VELLORIN_TEST_FIXTURES "/flow/flow.script", "--autoplay", "--seconds", "120",
                                     "--verbose", "--data-dir", save, "--inspect", "Level2", "--inspect", "RadarBlinker"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\nresult: victory kills=6 shots=[0-9]+ seconds=[0-9.]+ cash=480\n")))
        << run.out;
    EXPECT_NE(run.out.find("scene: MissionSelection (12)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("caught current open mission: 1\n"), std::string::npos) << "the map came back for mission 2";
    ASSERT_NE(positionOf(run.out, "Level2"), "<not inspected>") << run.out;
    EXPECT_EQ(positionOf(run.out, "RadarBlinker"), positionOf(run.out, "Level2")) << "the blinker marks mission 2";

    const auto pref = [&](const char* key) { return app_test::run({"prefs", "get", key, "--data-dir", save}).out; };
    EXPECT_EQ(pref("policy"), "1\n") << "the consent was given";
    EXPECT_EQ(pref("Gun0Equipped"), "True\n") << "the store set up the first gun";
    EXPECT_EQ(pref("level1Clear"), "true\n");
    EXPECT_EQ(pref("level2Clear"), "false\n");
    EXPECT_EQ(pref("TotalCash"), "480\n");

    const AnalyticsRead analytics = readAnalytics(dir / "save" / analyticsFileName);
    ASSERT_EQ(analytics.error, "");
    for (const char* event : {"Store Screen opened", "level Selection screen opened", "Mission1Completed"})
        EXPECT_TRUE(std::any_of(analytics.events.begin(), analytics.events.end(),
                                [&](const AnalyticsEvent& e) { return e.name == event; }))
            << event;
    fs::remove_all(dir);
}

// Every soldier the sniper can reach in missions 1 to 5.
constexpr int killsInMissions1To5 = 6 + 9 + 8 + 13 + 8;

TEST(FullFlowTest, FromTheSplashThroughTheFirstFiveMissionsOnOneSave) {
    VELLORIN_RELEASE_SUITE_ONLY();
    const fs::path dir = app_test::scratchDir("full-flow-five");
    const std::string save = (dir / "save").string();
    const Outcome run = runVellorin({"--headless", "--scene", "Splash", "--script",
                                     VELLORIN_TEST_FIXTURES "/flow/missions.script", "--autoplay", "--seconds", "400",
                                     "--data-dir", save, "--inspect", "Level6", "--inspect", "RadarBlinker"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("scene: MissionSelection (12)\n"), std::string::npos) << run.out;
    EXPECT_EQ(positionOf(run.out, "RadarBlinker"), positionOf(run.out, "Level6")) << "the blinker marks mission 6";

    const auto pref = [&](const std::string& key) { return app_test::run({"prefs", "get", key, "--data-dir", save}).out; };
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(pref("level" + std::to_string(n) + "Clear"), "true\n") << "mission " << n;
    EXPECT_EQ(pref("level6Clear"), "false\n");
    const AnalyticsRead analytics = readAnalytics(dir / "save" / analyticsFileName);
    ASSERT_EQ(analytics.error, "");
    for (int n = 1; n <= 5; ++n) {
        const std::string event = "Mission" + std::to_string(n) + "Completed";
        EXPECT_TRUE(std::any_of(analytics.events.begin(), analytics.events.end(),
                                [&](const AnalyticsEvent& e) { return e.name == event; }))
            << event;
    }
    // The run ends with the last mission's result; the save holds the coins of all five, 30 a kill and 300 a win.
    const std::regex last("\nresult: victory kills=8 shots=[0-9]+ seconds=[0-9.]+ cash=([0-9]+)\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.out, m, last)) << run.out;
    EXPECT_EQ(m[1].str(), std::to_string(30 * killsInMissions1To5 + 5 * 300));
    EXPECT_EQ(pref("TotalCash"), m[1].str() + "\n");
    fs::remove_all(dir);
}

} // namespace
} // namespace vellorin::testing
