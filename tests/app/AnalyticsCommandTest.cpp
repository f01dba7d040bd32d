// `vellorin analytics`: a headless run leaves its analytics beside the save, and a play-through of the fixture
// missions reads back as events counted by name and the mission funnel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Spawn.h"
#include "core/CoreFixture.h"
#include "engine/input/Input.h"
#include "engine/kit/AdLayer.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

using vellorin::testing::Outcome;

// The command runs outside the test's own world, so a report can only show what has reached the
// files in the data directory.
Outcome runBinary(std::vector<std::string> args) { return vellorin::testing::runVellorin(std::move(args)); }

class AnalyticsCommandTest : public CoreWorld {
protected:
    AnalyticsCommandTest() { fs::create_directories(dataDir); }
    // The tests of one process share the same directory name, so each removes it to keep its store
    // from the next.
    ~AnalyticsCommandTest() override { fs::remove_all(dataDir); }
    // Down and up each get a frame of their own, so a second call counts as a new press. In a
    // mission the first press pauses, and the next one adds no further pause to the report.
    void pressBack() {
        Input::of(world).key(KeyCode::Escape, true);
        step();
        Input::of(world).key(KeyCode::Escape, false);
        step();
    }
    // The process id keeps test processes running side by side out of each other's data. As a
    // member initialiser this is ready before the constructor body creates the directory.
    const fs::path dataDir = fs::temp_directory_path() / ("vellorin-analytics-data-" + std::to_string(::getpid()));
};

TEST_F(AnalyticsCommandTest, HeadlessRunKeepsItsScreensBesideTheSave) {
    Outcome o = runBinary({"--headless", "--scene", "Level1", "--frames", "10", "--content", VELLORIN_TEST_FIXTURES "/ads/game",
                           "--data-dir", dataDir.string()});
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(fs::exists(dataDir / "prefs.db"));
    ASSERT_TRUE(fs::exists(dataDir / analyticsFileName));
    Outcome report = runBinary({"analytics", "--data-dir", dataDir.string()});
    EXPECT_EQ(report.status, 0) << report.out;
    // Ten frames of Level1 record no named event, yet the row checked below has mission 1 started
    // once. The funnel's starts are therefore not taken from the events by name.
    EXPECT_NE(report.out.find("0 events in 0 runs\nevents by name:\n  (none yet)\n"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("        1        1        0        0          0\n"), std::string::npos) << report.out;
}

TEST_F(AnalyticsCommandTest, NoStoreOrABadOptionIsSaid) {
    // This subdirectory is never created, so there is no store to read. That ends with status 1,
    // while a wrong option ends with 2.
    Outcome none = runBinary({"analytics", "--data-dir", (dataDir / "empty").string()});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("no analytics yet at"), std::string::npos) << none.out;
    Outcome bad = runBinary({"analytics", "--content", "x"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("analytics takes only --data-dir DIR"), std::string::npos) << bad.out;
}

// The menus' events are reported as their screens do; the missions report their own.
TEST_F(AnalyticsCommandTest, PlayThroughReadsBackAsEventsAndTheMissionFunnel) {
    // Set before the first scene loads, so that everything the scenes report goes into the file
    // the command reads later.
    ASSERT_TRUE(AnalyticsSink::of(world).setFile(dataDir / analyticsFileName));
    scenes.loadNow("Splash");
    scenes.loadNow("MainMenu_New");
    step();
    // The reference is used again after three mission loads, which works because the manager
    // survives them.
    adsManager& ads = *adsManager::Instance(world);
    ads.LogEvent("Setting screen opened");
    ads.LogEvent("Store Screen opened");
    ads.LogEvent("level Selection screen opened");

    scenes.loadNow("Level1");
    step();
    // Two presses, but a single pause in the report. The mission has to be running again before
    // the health is taken away.
    pressBack();
    pressBack();
    setHealth(0.0f);
    run(12.0f);
    ASSERT_TRUE(GameController::isGameOver);

    // Loading Level1 again counts as a second start. Mission 1 therefore ends with 2 started, 1
    // paused, 1 failed and 1 completed.
    scenes.loadNow("Level1");
    step();
    kill();
    run(6.0f);
    ASSERT_TRUE(GameController::isMissionComplete);

    // Left paused without a result, which gives mission 2 a start and a pause but neither a
    // failure nor a completion.
    scenes.loadNow("Level2");
    step();
    pressBack();
    ads.LogEvent("Quit game ");

    // The world and its sink are still alive at this point, so the events must already be in the
    // file without waiting for a shutdown.
    Outcome report = runBinary({"analytics", "--data-dir", dataDir.string()});
    ASSERT_EQ(report.status, 0) << report.out;
    // A mission's result is reported on every frame it stands: counted by name as often, in the funnel once.
    for (const char* line : {" events in 1 run\n", "  \"Mission1Failed\"\n", "  \"Mission1Completed\"\n",
                             "      1  \"Mission1Paused\"\n", "      1  \"Mission2Paused\"\n", "      1  \"Quit game \"\n",
                             "      1  \"Store Screen opened\"\n", "  mission  started   paused   failed  completed\n",
                             "        1        2        1        1          1\n",
                             "        2        1        1        0          0\n",
                             "        3        0        0        0          0\n"})
        EXPECT_NE(report.out.find(line), std::string::npos) << line << "\n" << report.out;
}

} // namespace
} // namespace vellorin::testing
