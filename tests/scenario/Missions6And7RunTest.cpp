// What the QA bot's runs of "Level6" and "Level7" add to the shared bot runs (MissionBotRunTest), through the
// binary: in the command centre the bot brings down the gunships and the escape helicopter too, and an idle
// player loses there by the commander's escape, shown from the escape helicopter's view; and both missions are
// reached from the mission map, each win there opening the next (tests/fixtures/flow/missions6-7.script).
// Whole missions are long under the sanitizers, so these runs are left to the release build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "Sanitizers.h"
#include "app/BinaryRun.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

bool sanitized() {
#if defined(VELLORIN_ASAN)
    return true;
#else
    return false;
#endif
}

class CommandCentreRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (sanitized()) GTEST_SKIP() << "whole missions run in the release build";
    }
    void TearDown() override { fs::remove_all(dir); }
    Outcome play(std::vector<std::string> extra) const {
        std::vector<std::string> args{"--headless", "--scene", "Level7", "--data-dir", (dir / "save").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runVellorin(args);
    }
    const fs::path dir = app_test::scratchDir(std::string("command-centre-") +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(CommandCentreRun, TheBotBringsDownTheGunshipsAndTheEscapeHelicopterToo) {
    const Outcome run = play({"--autoplay", "--seed", "3", "--inspect", "HeliWreck(Clone)"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\nresult: victory kills=12 "))) << run.out;
    EXPECT_EQ(run.out.find("inspect: \"HeliWreck(Clone)\" missing"), std::string::npos) << "wrecks lie about";
}

TEST_F(CommandCentreRun, AnIdlePlayerLosesByTheCommandersEscapeShownFromTheHelicoptersView) {
    const Outcome run = play({"--autoplay=idle", "--seed", "1", "--inspect", "HeliShowingCamera", "--inspect",
                              "EscapeHeli", "--inspect", "HealthText"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\nresult: defeat kills=0 shots=0 "))) << run.out;
    EXPECT_NE(run.out.find("inspect: \"HeliShowingCamera\" active=true"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("inspect: \"HealthText\" active=true text=\"0%\""), std::string::npos)
        << "the sniper was alive when the helicopter got away";
}

// The position an inspect line reports, as text.
std::string positionOf(const std::string& out, const std::string& name) {
    const std::regex line("inspect: \"" + name + "\" active=(true|false) position=(\\([^)]*\\))");
    std::smatch m;
    return std::regex_search(out, m, line) ? m[2].str() : "<not inspected>";
}

TEST(CampaignMapTest, MissionsSixAndSevenArePlayedFromTheMapAndEachWinOpensTheNext) {
    if (sanitized()) GTEST_SKIP() << "whole missions run in the release build";
    const fs::path dir = app_test::scratchDir("campaign-map-6-7");
    const std::string save = (dir / "save").string();
    for (int n = 1; n <= 5; ++n)
        ASSERT_EQ(app_test::run({"prefs", "set", "level" + std::to_string(n) + "Clear", "string", "true", "--data-dir", save}).status, 0);
    const Outcome run = runVellorin({"--headless", "--scene", "MissionSelection", "--script",
                                     VELLORIN_TEST_FIXTURES "/flow/missions6-7.script", "--autoplay", "--seconds", "150",
                                     "--verbose", "--data-dir", save, "--inspect", "Level8", "--inspect", "RadarBlinker"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("caught current open mission: 6\n"), std::string::npos) << "mission 7 opened after 6";
    EXPECT_NE(run.out.find("caught current open mission: 7\n"), std::string::npos) << "mission 8 opened after 7";
    EXPECT_NE(run.out.find("\nresult: victory kills=12 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("scene: MissionSelection (12)\n"), std::string::npos) << run.out;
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
