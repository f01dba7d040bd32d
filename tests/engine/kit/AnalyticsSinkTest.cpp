// The analytics store: in memory until given a file, carried into the file, shared by runs with their own
// run ids, and never in the game's way when a file cannot be used.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

class AnalyticsSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    EXPECT_EQ(read.events, second.events());
}

TEST_F(AnalyticsSinkTest, UnusableFileIsReportedAndRecordingGoesOnInMemory) {
    fs::create_directories(dir);
    const fs::path notAStore = dir / "analytics.db";
    std::ofstream(notAStore) << "this is not a database, just some text that is long enough to be read as a header";
    AnalyticsSink sink;
    sink.record("before");
    EXPECT_FALSE(sink.setFile(notAStore));
    EXPECT_TRUE(log.contains("analytics: cannot use"));
    sink.record("after");
    EXPECT_EQ(names(sink.events()), (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(sink.file().empty());

    EXPECT_FALSE(sink.setFile(dir)); // a folder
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

} // namespace
} // namespace vellorin
