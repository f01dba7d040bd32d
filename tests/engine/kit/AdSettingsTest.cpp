// The ad and analytics settings files: values read per network and kind over the defaults, both id sets, and
// every bad entry reported with its file and key while the rest of the file still counts.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/kit/AdSettings.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin {
namespace {

// Loads ad and analytics settings from small fixture folders and checks both the values and the
// log. Each folder stands for one situation: good files, files with bad entries, and no files at
// all. Every test starts a LogCapture before loading, because problems are reported by logging
// while load() still returns usable settings.
const std::filesystem::path fixtures = VELLORIN_TEST_FIXTURES "/ads";

TEST(AdSettingsTest, ReadsKindsOverTheFileDefaults) {
    LogCapture log;
    const AdSettings s = AdSettings::load(fixtures / "good");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(s.seed, 42u);
    const AdBehaviour& banner = s.behaviour(AdNetworkCode::AM, "banner");
    EXPECT_FLOAT_EQ(banner.fillRate, 0.25f);
    EXPECT_EQ(banner.failureMessage, "Nothing to show");
    // A kind's setting comes from its own entry, else from the file's defaults, else from the
    // built-in values. Here banner sets fillRate itself and takes loadSeconds from the file's
    // defaults.
    EXPECT_FLOAT_EQ(banner.loadSeconds, 2.0f) << "from the file's defaults";
    const AdBehaviour& rewarded = s.behaviour(AdNetworkCode::AM, "rewardedVideo");
    EXPECT_EQ(rewarded.outcome, AdOutcome::Skipped);
    EXPECT_FLOAT_EQ(rewarded.videoSeconds, 30.0f);
    EXPECT_FLOAT_EQ(rewarded.skipAfterSeconds, 6.0f);
    EXPECT_EQ(rewarded.rewardAmount, 5);
    EXPECT_EQ(rewarded.rewardType, "coins");
    EXPECT_FLOAT_EQ(s.behaviour(AdNetworkCode::UN, "video").retrySeconds, 20.0f);
    // A kind the file does not list still gets the file's defaults, here showSeconds 4.0, and
    // keeps the built-in fillRate of 1.0.
    const AdBehaviour& unlisted = s.behaviour(AdNetworkCode::FB, "interstitial");
    EXPECT_FLOAT_EQ(unlisted.showSeconds, 4.0f);
    EXPECT_FLOAT_EQ(unlisted.fillRate, 1.0f) << "ads are served unless a file says otherwise";

    EXPECT_EQ(s.testIds.BannerId, s.testIds.RectBannerId);
    EXPECT_EQ(s.testIds.InterstitialID, s.testIds.InterstitialWihtOutVideoID);
    EXPECT_EQ(s.liveIds.InterstitialWihtOutVideoID, "am-unit-live-static");
    EXPECT_TRUE(s.testIds.contains("1000001"));
    EXPECT_FALSE(s.testIds.contains("am-unit-live-banner"));
    EXPECT_FALSE(s.testIds.contains(""));
}

TEST(AdSettingsTest, BadEntriesAreReportedAndKeepTheirDefaults) {
    LogCapture log;
    const AdSettings s = AdSettings::load(fixtures / "bad");
    // Each message starts with the file's path and then the dotted key, so the expected texts are
    // built from the same path the loader was given.
    const std::string file = (fixtures / "bad" / "networks.json").string();
    for (const std::string& expected : {
             file + ": seed: expected a whole number, 0 or more",
             file + ": speed: unknown setting",
             file + ": networks.XX: unknown network (AM, UN, FB or IS)",
             file + ": networks.AM.banner.fillRate: expected a number from 0 to 1",
             file + ": networks.AM.banner.loadSeconds: expected a number of seconds, 0 or more",
             file + ": networks.AM.banner.outcome: expected \"watched\", \"skipped\" or \"failed\"",
             file + ": networks.AM.banner.colour: unknown setting",
             file + ": networks.AM.poster: unknown ad kind",
         })
        EXPECT_TRUE(log.contains(expected)) << expected;
    const std::string ids = (fixtures / "bad" / "ids.json").string();
    EXPECT_TRUE(log.contains(ids + ": test.BannerId: expected a string"));
    EXPECT_TRUE(log.contains(ids + ": test.RectBannerId: missing"));
    EXPECT_TRUE(log.contains(ids + ": test.Extra: unknown id"));
    EXPECT_TRUE(log.contains(ids + ": staging: unknown id set (test or live)"));

    // Rejected values fall back to the built-in ones: seed 1, fillRate 1.0, outcome watched. A bad
    // entry costs only itself, as interstitial's 0.5 and the AMAppId from the same folder survive.
    EXPECT_EQ(s.seed, 1u);
    const AdBehaviour& banner = s.behaviour(AdNetworkCode::AM, "banner");
    EXPECT_FLOAT_EQ(banner.fillRate, 1.0f);
    EXPECT_FLOAT_EQ(banner.loadSeconds, AdBehaviour{}.loadSeconds);
    EXPECT_EQ(banner.outcome, AdOutcome::Watched);
    EXPECT_FLOAT_EQ(s.behaviour(AdNetworkCode::AM, "interstitial").fillRate, 0.5f) << "good entries still count";
    EXPECT_EQ(s.testIds.AMAppId, "am-app-test");
}

TEST(AdSettingsTest, MissingFilesLeaveTheDefaults) {
    LogCapture log;
    const AdSettings s = AdSettings::load(fixtures / "absent");
    // A missing file is a normal state and logs nothing, unlike a bad entry in a file that is
    // there.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FLOAT_EQ(s.behaviour(AdNetworkCode::IS, "rewardedVideo").fillRate, 1.0f);
    EXPECT_TRUE(s.testIds.AMAppId.empty());
}

TEST(AdSettingsTest, AnalyticsSettingsReadAndCheck) {
    LogCapture log;
    const AnalyticsSettings good = AnalyticsSettings::load(fixtures / "good" / "analytics.json");
    EXPECT_EQ(good.checkStatus, 4);
    EXPECT_FLOAT_EQ(good.checkSeconds, 1.5f);
    EXPECT_EQ(good.signUpMethod, "fixture-provider");
    EXPECT_EQ(good.userId, "fixture-user");
    EXPECT_TRUE(log.lines().empty());

    const AnalyticsSettings bad = AnalyticsSettings::load(fixtures / "bad" / "analytics.json");
    EXPECT_TRUE(log.contains("checkStatus: expected a status code from 0 to 7"));
    EXPECT_TRUE(log.contains("checkSeconds: expected a number of seconds, 0 or more"));
    // The refused status falls back to 0, while userId from the same file is kept.
    EXPECT_EQ(bad.checkStatus, 0);
    EXPECT_EQ(bad.userId, "kept");
}

} // namespace
} // namespace vellorin
