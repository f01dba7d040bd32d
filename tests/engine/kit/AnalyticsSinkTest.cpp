// The analytics service: in memory until given a file, carried into the file, shared by runs with their own
// run ids, never in the game's way when a file cannot be used; events with a parameter, visits, the user id,
// refused events, screens from scene loads, stores of the first format, and the dependency check.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>

#include <sqlite3.h>

#include "engine/Engine.h"
#include "engine/prefs/FaultyDisk.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/AnalyticsSink.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

// Exercises the analytics sink alone, with a file and inside a world, reading results back through
// events(), screens() and readAnalytics(). A sink records from construction on; setFile() carries
// what it holds into the store, and later events go there too. Ending one sink and making another
// stands for a new run. Tests start with their folder removed and create it only when something
// must be in place before the sink opens it. Several tests also check the captured log, so a new
// or reworded message can fail them.
class AnalyticsSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed and the test's name make the folder name, so tests in one program get separate
        // folders, and SetUp clears what an interrupted run left.
        dir = fs::temp_directory_path() /
              ("vellorin-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::vector<std::string> names(const std::vector<AnalyticsEvent>& events) {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.name);
        return out;
    }

    fs::path dir;
    LogCapture log;
};

TEST_F(AnalyticsSinkTest, RecordsInMemoryWithTimeAndRunId) {
    AnalyticsSink sink;
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    sink.record("Store Screen opened");
    sink.record("Mission1Completed");
    const auto events = sink.events();
    EXPECT_EQ(names(events), (std::vector<std::string>{"Store Screen opened", "Mission1Completed"}));
    for (const auto& e : events) {
        EXPECT_EQ(e.runId, sink.runId());
        EXPECT_GE(e.timeMs, before);
        EXPECT_LT(e.timeMs, before + 60'000);
    }
    EXPECT_EQ(sink.runId().size(), 16u);
    EXPECT_TRUE(sink.file().empty());
}

TEST_F(AnalyticsSinkTest, FileTakesWhatWasRecordedAndKeepsEveryRun) {
    const fs::path file = dir / "nested" / analyticsFileName;
    std::string firstRun;
    {
        AnalyticsSink sink;
        firstRun = sink.runId();
        sink.record("Setting screen opened");
        // The folder "nested" does not exist yet, so setFile() must create it. It also writes the
        // event recorded before, ahead of the later one.
        ASSERT_TRUE(sink.setFile(file));
        sink.record("Rate us link clicked");
    }
    AnalyticsSink second;
    ASSERT_TRUE(second.setFile(file));
    second.record("Mission2Paused");
    EXPECT_NE(second.runId(), firstRun);

    const AnalyticsRead read = readAnalytics(file);
    ASSERT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(names(read.events), (std::vector<std::string>{"Setting screen opened", "Rate us link clicked", "Mission2Paused"}));
    EXPECT_EQ(read.events[0].runId, firstRun);
    EXPECT_EQ(read.events[1].runId, firstRun);
    EXPECT_EQ(read.events[2].runId, second.runId());
    // With a file set, events() gives the events of every run in the store, not just this sink's
    // own.
    EXPECT_EQ(read.events, second.events());
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Finds files by the start of their name, since the part after ".damaged-" is not known here. The
// folder must exist, or directory_iterator throws.
std::vector<fs::path> asideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(dir))
        if (item.path().filename().string().starts_with(std::string(analyticsFileName) + ".damaged-")) found.push_back(item.path());
    return found;
}

// ASSERT macros return from this function only, so it has to return void, and a failure here does
// not by itself stop the calling test.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A file that is not a usable store: make() writes it at the path the sink will be given, and
// reason is a piece of the log line expected for it.
struct ForeignStore {
    friend std::ostream& operator<<(std::ostream& os, const ForeignStore& c) { return os << c.name; }
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

class AnalyticsForeignStore : public AnalyticsSinkTest, public ::testing::WithParamInterface<ForeignStore> {};

// Such files used to be altered (a foreign events table got our columns) or given up on for the session.
TEST_P(AnalyticsForeignStore, IsMovedAsideUntouchedAndAFreshStoreTakesTheEvents) {
    // A parametrised test's name holds a slash, with the case after it, so this folder lies inside
    // another and both must be created.
    fs::create_directories(dir);
    const fs::path file = dir / analyticsFileName;
    GetParam().make(file);
    const std::string original = bytesOf(file);
    AnalyticsSink sink;
    sink.record("before");
    ASSERT_TRUE(sink.setFile(file));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(GetParam().reason), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("moved it aside"), std::string::npos) << log.lines()[0];
    const std::vector<fs::path> aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(bytesOf(aside[0]), original);
    sink.record("after");
    // "before" was recorded in memory ahead of setFile() and still reaches the fresh store, so
    // moving the old file aside does not lose it.
    EXPECT_EQ(names(readAnalytics(file).events), (std::vector<std::string>{"before", "after"}));
}

// The last argument names each case. gtest accepts only letters, digits and underscores there and
// wants each name once, which is why the names have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Analytics, AnalyticsForeignStore,
    ::testing::Values(
        ForeignStore{"Garbage",
                     [](const fs::path& f) { std::ofstream(f) << "this is not a database, just some text long enough to be read as a header"; },
                     "not an analytics store"},
        ForeignStore{"ForeignEventsTable", [](const fs::path& f) { runSql(f, "CREATE TABLE events(who TEXT, what TEXT)"); },
                     "no column \"id\""},
        ForeignStore{"OtherTables", [](const fs::path& f) { runSql(f, "CREATE TABLE scores(name TEXT)"); }, "\"scores\""},
        ForeignStore{"AnotherProgramsMark", [](const fs::path& f) { runSql(f, "PRAGMA application_id = 42"); }, "application_id 42"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AnalyticsSinkTest, AFolderCannotBeTheStoreAndRecordingGoesOnInMemory) {
    fs::create_directories(dir);
    AnalyticsSink sink;
    sink.record("before");
    // A path that cannot be used gives false and a log line, not an exception; file() stays empty
    // and events keep collecting in memory.
    EXPECT_FALSE(sink.setFile(dir));
    EXPECT_TRUE(log.contains("analytics: cannot use"));
    sink.record("after");
    EXPECT_EQ(names(sink.events()), (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(sink.file().empty());
}

TEST_F(AnalyticsSinkTest, InsertsRefusedByAFullDiskAreReportedOnceAndAgainWhenTheyWork) {
    testing::FaultyDisk disk;
    AnalyticsSink sink;
    ASSERT_TRUE(sink.setFile(fs::temp_directory_path() / "vellorin-faulty-analytics.db"));
    // Set after setFile() has succeeded, so that the faults hit the inserts and not the making of
    // the store.
    disk.failWritesFrom(1, SQLITE_FULL);
    for (int i = 0; i < 5; ++i) EXPECT_THROW(sink.record("Mission1Paused"), AnalyticsError);
    std::size_t complaints = 0;
    // Adds 1 for each matching line, as the comparison binds tighter than +=. Five refused events
    // must give one complaint, though record() throws each time.
    for (const auto& line : log.lines()) complaints += line.find("events are not being stored") != std::string::npos;
    EXPECT_EQ(complaints, 1u);
    disk.clearFaults();
    sink.record("Mission1Completed");
    EXPECT_TRUE(log.contains("events are being stored again"));
    // The five refused events are gone, not queued: only the one recorded after the faults were
    // cleared is there.
    EXPECT_EQ(names(sink.events()), (std::vector<std::string>{"Mission1Completed"}));
}

TEST_F(AnalyticsSinkTest, ReadingAMissingStoreSaysSo) {
    const AnalyticsRead read = readAnalytics(dir / "absent.db");
    EXPECT_TRUE(read.events.empty());
    EXPECT_NE(read.error.find("absent.db"), std::string::npos);
}

TEST_F(AnalyticsSinkTest, OneSinkPerWorld) {
    World world;
    AnalyticsSink& sink = AnalyticsSink::of(world);
    EXPECT_EQ(&AnalyticsSink::of(world), &sink);
}

TEST_F(AnalyticsSinkTest, EventsCarryTheirParameterVisitAndUserId) {
    AnalyticsSink sink;
    std::int64_t now = 1'000'000;
    sink.setClock([&] { return now; });
    // The limit is 30 minutes. The 29 minute gap keeps visit 1 and the 31 minute gap opens visit
    // 2.
    sink.setVisitTimeout(0, 30, 0);
    sink.record("Store Screen opened");
    now += 29 * 60 * 1000;
    sink.setUserId("player-1");
    sink.record("Mission1Completed", "coins", "390");
    now += 31 * 60 * 1000; // a long break: the next report opens a new visit
    sink.record("Mission2Paused");
    const auto events = sink.events();
    ASSERT_EQ(events.size(), 3u);
    // Fields in order: time, run, name, parameter, value, visit, user id, screen, screen view. The
    // user id is empty here because setUserId() came later and does not change past events.
    EXPECT_EQ(events[0], (AnalyticsEvent{1'000'000, sink.runId(), "Store Screen opened", "", "", 1, "", "", 0}));
    EXPECT_EQ(events[1], (AnalyticsEvent{1'000'000 + 29 * 60'000, sink.runId(), "Mission1Completed", "coins", "390", 1,
                                         "player-1", "", 0}));
    EXPECT_EQ(events[2].visit, 2);
    EXPECT_EQ(sink.visit(), 2);
}

TEST_F(AnalyticsSinkTest, RefusedEventsRaiseAndCollectionOffDropsQuietly) {
    AnalyticsSink sink;
    EXPECT_THROW(sink.record(""), AnalyticsError);
    EXPECT_THROW(sink.record("Quit game ", "", "now"), AnalyticsError);
    sink.setCollectionEnabled(false);
    sink.record("Setting screen opened");
    sink.recordScreen("MainMenu_New", 1);
    EXPECT_TRUE(sink.events().empty());
    EXPECT_TRUE(sink.screens().empty());
    sink.setCollectionEnabled(true);
    // The list holds this event once, so what was reported while collection was off is dropped,
    // not held back until it is on again.
    sink.record("Setting screen opened");
    EXPECT_EQ(names(sink.events()), std::vector<std::string>{"Setting screen opened"});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AnalyticsSinkTest, ScreensComeFromSceneLoadsAndEventsNameTheirScreen) {
    World world;
    SceneManager& scenes = setUpWorld(world, VELLORIN_TEST_FIXTURES "/content");
    AnalyticsSink& sink = AnalyticsSink::of(world);
    scenes.loadNow("Sample");
    sink.record("Setting screen opened");
    scenes.loadNow("Other");
    sink.record("Rate us link clicked");
    const fs::path file = dir / analyticsFileName;
    ASSERT_TRUE(sink.setFile(file));
    const AnalyticsRead read = readAnalytics(file);
    ASSERT_EQ(read.screens.size(), 2u);
    // The time is copied from the result itself and so is not checked; run id, scene, build index
    // and view number are.
    EXPECT_EQ(read.screens[0], (AnalyticsScreen{read.screens[0].timeMs, sink.runId(), "Sample",
                                                *scenes.buildOrder().indexOf("Sample"), 1}));
    EXPECT_EQ(read.screens[1].scene, "Other");
    EXPECT_EQ(read.screens[1].view, 2);
    ASSERT_EQ(read.events.size(), 2u);
    EXPECT_EQ(read.events[0].screen, "Sample");
    EXPECT_EQ(read.events[0].screenView, 1);
    EXPECT_EQ(read.events[1].screen, "Other");
    EXPECT_EQ(read.events[1].screenView, 2);
}

TEST_F(AnalyticsSinkTest, StoreOfTheFirstFormatIsReadAndExtended) {
    fs::create_directories(dir);
    const fs::path file = dir / analyticsFileName;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE events(id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL, run TEXT NOT NULL,"
                           " name TEXT NOT NULL); INSERT INTO events(time_ms, run, name) VALUES(5, 'old', 'Quit game ')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Read before any sink opens the file, so the reader itself must cope with the four old
    // columns; what they lack comes back as visit 1, view 0 and empty texts.
    const AnalyticsRead before = readAnalytics(file);
    ASSERT_TRUE(before.error.empty()) << before.error;
    EXPECT_EQ(before.events, (std::vector<AnalyticsEvent>{{5, "old", "Quit game ", "", "", 1, "", "", 0}}));
    EXPECT_TRUE(before.screens.empty());

    AnalyticsSink sink;
    // An events table with the first format's columns is extended in place, while the foreign one
    // without an id column is moved aside.
    ASSERT_TRUE(sink.setFile(file));
    sink.record("Mission3Failed", "wave", "2");
    const AnalyticsRead after = readAnalytics(file);
    ASSERT_EQ(after.events.size(), 2u);
    EXPECT_EQ(after.events[1].parameterValue, "2");
}

TEST_F(AnalyticsSinkTest, DependencyCheckAnswersOnALaterFrameWithTheConfiguredStatus) {
    World world;
    AnalyticsSink& sink = AnalyticsSink::of(world);
    AnalyticsSettings settings;
    settings.checkStatus = 5;
    settings.checkSeconds = 0.5f;
    sink.configure(settings);
    std::vector<int> answers;
    sink.checkDependencies([&](int status) { answers.push_back(status); });
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(sink.checking());
    // 29 steps make 0.483 s, under the 0.5 s wait. The 30 after them pass it with almost half a
    // second to spare, and the list must still hold a single answer.
    for (int i = 0; i < 29; ++i) world.step(1.0f / 60.0f);
    EXPECT_TRUE(answers.empty());
    for (int i = 0; i < 30; ++i) world.step(1.0f / 60.0f);
    EXPECT_EQ(answers, std::vector<int>{5});
    EXPECT_FALSE(sink.checking());
    EXPECT_STREQ(analyticsStatusName(5), "updating");
    EXPECT_STREQ(analyticsStatusName(analyticsAvailable), "available");
    EXPECT_STREQ(analyticsStatusName(42), "unknown");
}

} // namespace
} // namespace vellorin
