// The QA bot on the shipped missions "Level6" and "Level7", through the binary: it wins (the coins grow by 30 a
// kill plus 300, the mission is marked cleared and reported), a recorded win replays to the same end, and an
// idle player loses, in the command centre by the commander's escape, shown from the escape helicopter's view.
// And both are reached from the mission map: each win there opens the next (tests/fixtures/flow/missions6-7.script).
// Whole missions are long under the sanitizers, so these runs are left to the release build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "app/BinaryRun.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

// Written to TotalCash before the winning run, so the test can tell pay added to an existing
// balance from a balance that was merely set.
constexpr int startingCash = 100;

// The counts start at -1 so that a run without a result line can't pass for one with no kills or
// shots: the idle test expects exactly 0 of both.
struct Result {
    std::string outcome;
    int kills = -1, shots = -1, cash = -1;
};

// The pattern wants a line break on both sides, so only a whole line counts, and the first match
// wins. The seconds must be there but aren't captured, which is why cash is group 4.
Result parse(const std::string& out) {
    static const std::regex line(R"(\nresult: (victory|defeat) kills=([0-9]+) shots=([0-9]+) seconds=[0-9]+\.[0-9] cash=([0-9]+)\n)");
    std::smatch m;
    if (!std::regex_search(out, m, line)) return {};
    return {m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

// Settled at compile time by the macro that compilers such as GCC define when building with
// AddressSanitizer.
bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

// One row of the suite. The number builds the pref keys and event names, so it has to agree with
// the scene; enemies is the exact kill count a win must report.
struct Mission {
    const char* scene;
    int number;
    int enemies;
    int seed;
};

class CampaignBotTest : public ::testing::TestWithParam<Mission> {
protected:
    // A skip here keeps the test body from running, but TearDown still runs and removes the
    // directory made with the fixture.
    void SetUp() override {
        if (sanitized()) GTEST_SKIP() << "whole missions run in the release build";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string save() const { return (dir / "save").string(); }
    // Every call in a test uses the same save, so a second run carries on from the first unless
    // the save is removed in between.
    Outcome play(std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--scene", GetParam().scene, "--data-dir", save()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runVellorin(args);
    }
    // A read error fails the test by itself; otherwise an unreadable file would satisfy the checks
    // that an event was not reported.
    bool reported(const std::string& event) {
        const AnalyticsRead analytics = readAnalytics(dir / "save" / analyticsFileName);
        EXPECT_EQ(analytics.error, "");
        return std::any_of(analytics.events.begin(), analytics.events.end(),
                           [&](const AnalyticsEvent& e) { return e.name == event; });
    }
    // Reads the save through a separate run of the binary, so it sees what reached the disk. The
    // line break it prints is kept, hence the "\n" in the expected values.
    std::string pref(const std::string& key) { return app_test::run({"prefs", "get", key, "--data-dir", save()}).out; }
    std::string mission() const { return "Mission" + std::to_string(GetParam().number); }
    // Scene, seed and test name all go into the path, so no two cases share a save.
    const fs::path dir = app_test::scratchDir(std::string("campaign-bot-") + GetParam().scene + "-" +
                                              std::to_string(GetParam().seed) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_P(CampaignBotTest, TheBotKillsEveryoneAndIsPaidForEveryKillPlusTheBonus) {
    ASSERT_EQ(app_test::run({"prefs", "set", "TotalCash", "int", std::to_string(startingCash), "--data-dir", save()}).status, 0);
    const Outcome run = play({"--autoplay", "--seed", std::to_string(GetParam().seed)});
    ASSERT_EQ(run.status, 0) << run.out;
    const Result r = parse(run.out);
    EXPECT_EQ(r.outcome, "victory") << run.out;
    EXPECT_EQ(r.kills, GetParam().enemies) << "helicopters included";
    EXPECT_GE(r.shots, r.kills);
    // For mission 6 with its 11 enemies this is 100 + 330 + 300 = 730; for mission 7 with 12 it is
    // 760.
    EXPECT_EQ(r.cash, startingCash + 30 * r.kills + 300);
    EXPECT_EQ(pref("TotalCash"), std::to_string(r.cash) + "\n");
    EXPECT_EQ(pref("level" + std::to_string(GetParam().number) + "Clear"), "true\n");
    EXPECT_TRUE(reported(mission() + "Completed"));
}

// Both runs get the same seed and inspect the same camera, so the final view is part of the output
// compared.
TEST_P(CampaignBotTest, ARecordedWinReplaysToTheSameEnd) {
    const std::string recording = (dir / "bot.script").string();
    const std::vector<std::string> look{"--seed", std::to_string(GetParam().seed), "--inspect", "FPSCamera"};
    std::vector<std::string> first{"--autoplay", "--record", recording};
    first.insert(first.end(), look.begin(), look.end());
    const Outcome played = play(first);
    ASSERT_EQ(played.status, 0) << played.out;
    // The replay must start from an empty save as the recorded run did, or the first win's coins
    // would change its cash. The recording lies beside the save, not in it, and survives.
    fs::remove_all(dir / "save");
    std::vector<std::string> second{"--autoplay=watch", "--script", recording};
    second.insert(second.end(), look.begin(), look.end());
    const Outcome replayed = play(second);
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(parse(replayed.out).outcome, "victory") << replayed.out;
    // The whole output is compared, so a drift in shots, time, cash or camera position fails even
    // when both runs win.
    EXPECT_EQ(replayed.out, played.out);
}

TEST_P(CampaignBotTest, AnIdlePlayerLosesAndTheFailureIsRecorded) {
    const Outcome run = play({"--autoplay=idle", "--seed", std::to_string(GetParam().seed), "--inspect", "HeliShowingCamera"});
    ASSERT_EQ(run.status, 0) << run.out;
    const Result r = parse(run.out);
    EXPECT_EQ(r.outcome, "defeat") << run.out;
    EXPECT_EQ(r.kills, 0);
    EXPECT_EQ(r.shots, 0);
    EXPECT_NE(pref("level" + std::to_string(GetParam().number) + "Clear"), "true\n");
    EXPECT_TRUE(reported(mission() + "Failed"));
    EXPECT_FALSE(reported(mission() + "Completed"));
    // The camera is inspected in both missions, but only mission 7 may end with it active; in
    // mission 6 an active one is a failure.
    const bool escapeShown = run.out.find("inspect: \"HeliShowingCamera\" active=true") != std::string::npos;
    EXPECT_EQ(escapeShown, GetParam().number == 7) << "the command centre is lost by the commander's escape";
}

INSTANTIATE_TEST_SUITE_P(Missions, CampaignBotTest,
                         ::testing::Values(Mission{"Level6", 6, 11, 1}, Mission{"Level6", 6, 11, 2},
                                           Mission{"Level7", 7, 12, 1}, Mission{"Level7", 7, 12, 2}),
                         [](const auto& test) {
                             // Test names must be unique and free of punctuation, so scene and
                             // seed are joined, as in "Level6Seed1".
                             return std::string(test.param.scene) + "Seed" + std::to_string(test.param.seed);
                         });

// The position an inspect line reports, as text.
std::string positionOf(const std::string& out, const std::string& name) {
    // The name goes into the pattern unescaped, so it must hold no regex characters. Group 2 is
    // the position with its brackets.
    const std::regex line("inspect: \"" + name + "\" active=(true|false) position=(\\([^)]*\\))");
    std::smatch m;
    return std::regex_search(out, m, line) ? m[2].str() : "<not inspected>";
}

TEST(CampaignMapTest, MissionsSixAndSevenArePlayedFromTheMapAndEachWinOpensTheNext) {
    if (sanitized()) GTEST_SKIP() << "whole missions run in the release build";
    const fs::path dir = app_test::scratchDir("campaign-map-6-7");
    const std::string save = (dir / "save").string();
    // Missions 1 to 5 are marked cleared up front, so that the map has mission 6 open when the
    // script starts.
    for (int n = 1; n <= 5; ++n)
        ASSERT_EQ(app_test::run({"prefs", "set", "level" + std::to_string(n) + "Clear", "string", "true", "--data-dir", save}).status, 0);
    const Outcome run = runVellorin({"--headless", "--scene", "MissionSelection", "--script",
                                     VELLORIN_TEST_FIXTURES "/flow/missions6-7.script", "--autoplay", "--seconds", "150", "--verbose",
                                     "--data-dir", save, "--inspect", "Level8", "--inspect", "RadarBlinker"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("caught current open mission: 6\n"), std::string::npos) << "mission 7 opened after 6";
    EXPECT_NE(run.out.find("caught current open mission: 7\n"), std::string::npos) << "mission 8 opened after 7";
    // Mission 6 has 11 enemies and mission 7 has 12, so this count ties the victory to the second
    // mission.
    EXPECT_NE(run.out.find("\nresult: victory kills=12 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("scene: MissionSelection (12)\n"), std::string::npos) << run.out;
    // Two objects that both went uninspected would give the same placeholder and compare equal, so
    // this one is required to be found first.
    ASSERT_NE(positionOf(run.out, "Level8"), "<not inspected>") << run.out;
    EXPECT_EQ(positionOf(run.out, "RadarBlinker"), positionOf(run.out, "Level8")) << "the blinker marks mission 8";
    for (const char* key : {"level6Clear", "level7Clear"})
        EXPECT_EQ(app_test::run({"prefs", "get", key, "--data-dir", save}).out, "true\n") << key;
    const AnalyticsRead analytics = readAnalytics(dir / "save" / analyticsFileName);
    ASSERT_EQ(analytics.error, "");
    for (const char* event : {"Mission6Completed", "Mission7Completed"})
        EXPECT_TRUE(std::any_of(analytics.events.begin(), analytics.events.end(),
                                [&](const AnalyticsEvent& e) { return e.name == event; }))
            << event;
    fs::remove_all(dir);
}

} // namespace
} // namespace vellorin::testing
