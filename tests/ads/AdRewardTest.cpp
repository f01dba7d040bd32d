// The reward paths: the UN rewarded placement finished, the AM rewarded event, the FB rewarded video closed;
// what gives no reward; and the respawn of a dead player by a watched video, end to end, while the game runs on.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "core/PrefKeys.h"

namespace vellorin::testing {
namespace {

// The tests kill the player in a mission, play a rewarded video with a chosen outcome and check
// the reward count, the log and whether the player is alive again. The table covers each network's
// own path from the end of the video to the reward. The later tests follow the offer through the
// game controller, through a player's presses on the ad window, and with no mission at all. Ad
// settings must be changed before dieInAMission, which hands them to the ad service before it
// loads the mission.
struct RewardCase {
    const char* operation;
    AdNetworkCode network;
    AdOutcome outcome;
    std::size_t rewards;
    const char* line; // written on the way
};

class AdRewardPaths : public AdsWorld, public ::testing::WithParamInterface<RewardCase> {
protected:
    AdRewardPaths() { prefs.setInt(prefkeys::ArmourEquipped, 10); }
    void dieInAMission() {
        ads().configure(settings);
        loadMission("Level1");
        // Zero health ends the game; a second later the respawn offer must be up, which is the
        // state the tests start from.
        setHealth(0.0f);
        run(1.0f);
        ASSERT_TRUE(GameController::isGameOver);
        ASSERT_TRUE(shown(controller().rewardedPanel));
    }
};

TEST_P(AdRewardPaths, RespawnOnlyWhereTheVideoEarnsIt) {
    const RewardCase& c = GetParam();
    settings.set(c.network, "rewardedVideo").outcome = c.outcome;
    dieInAMission();
    ASSERT_TRUE(manager().call(c.operation));
    // Long enough for the video to end, whichever way it ends, and for its result to reach the
    // manager.
    run(3.0f);
    for (const ShownAd& ad : ads().showing()) EXPECT_NE(ad.format, AdFormat::RewardedVideo) << "the video is over";
    EXPECT_EQ(rewards(), c.rewards);
    EXPECT_TRUE(log.contains(c.line)) << c.line;
    // A reward and the end of the game over state go together: one reward means respawned, none
    // means still dead.
    EXPECT_EQ(GameController::isGameOver, c.rewards == 0);
    if (c.rewards) {
        EXPECT_FLOAT_EQ(health(), 1.0f);
    }
}

// FB pays on the close and not on the watching, so its Skipped row still earns 1, while UN and AM
// give 0 for a skip. Its Failed row is never closed and earns nothing.
INSTANTIATE_TEST_SUITE_P(
    Networks, AdRewardPaths,
    ::testing::Values(
        RewardCase{"ShowRewardedUNADS", AdNetworkCode::UN, AdOutcome::Watched, 1,
                   "Watched full Video . Result was :: Finished"},
        RewardCase{"ShowRewardedUNADS", AdNetworkCode::UN, AdOutcome::Skipped, 0, "No award given. Result was :: Skipped"},
        RewardCase{"ShowRewardedUNADS", AdNetworkCode::UN, AdOutcome::Failed, 0, "No award given. Result was :: Failed"},
        RewardCase{"ShowAMVideoAd", AdNetworkCode::AM, AdOutcome::Watched, 1,
                   "HandleRewardBasedVideoRewarded event received for 1 respawn"},
        RewardCase{"ShowAMVideoAd", AdNetworkCode::AM, AdOutcome::Skipped, 0, "Rewarded video closed."},
        RewardCase{"ShowFBRewardedVideo", AdNetworkCode::FB, AdOutcome::Watched, 1, "Rewarded video ad validated by server"},
        RewardCase{"ShowFBRewardedVideo", AdNetworkCode::FB, AdOutcome::Skipped, 1,
                   "Rewarded video ad not validated, or no response from server"},
        RewardCase{"ShowFBRewardedVideo", AdNetworkCode::FB, AdOutcome::Failed, 0,
                   "Rewarded video activity destroyed without being closed first."}),
    [](const ::testing::TestParamInfo<RewardCase>& param) {
        // Network and outcome are enough for a unique name, since no pair of them occurs twice in
        // the table.
        return std::string(adNetworkName(param.param.network)) + "_" + adOutcomeName(param.param.outcome);
    });

// Reuses dieInAMission for plain tests; these must not call GetParam, which has a value only in
// TEST_P tests.
class AdRewardTest : public AdRewardPaths {};

TEST_F(AdRewardTest, WatchedVideoRespawnsTheDeadPlayerOnceWhileTheGameRunsOn) {
    dieInAMission();
    GameController& gc = controller();
    const double before = world.time().time;
    ASSERT_TRUE(gc.call("watchRewardedVideo"));
    run(1.0f);
    EXPECT_EQ(fullScreen(), std::vector<std::string>{"UN rewardedVideo"});
    EXPECT_EQ(world.time().timeScale, 1.0f) << "the game does not pause for an ad";
    // One second of steps must add one second of game time; 0.05 allows three frames of drift.
    EXPECT_NEAR(world.time().time - before, 1.0, 0.05);
    EXPECT_TRUE(GameController::isGameOver);
    run(2.0f);
    EXPECT_TRUE(fullScreen().empty());
    EXPECT_EQ(rewards(), 1u);
    EXPECT_FALSE(GameController::isGameOver);
    EXPECT_FLOAT_EQ(health(), 1.0f);
    EXPECT_FALSE(shown(gc.rewardedPanel));
    // The extra five seconds would reveal a second reward, or an offer timer still running that
    // ends the game again.
    run(5.0f);
    EXPECT_EQ(rewards(), 1u);
    EXPECT_FALSE(GameController::isGameOver);
}

TEST_F(AdRewardTest, NoVideoReadyShowsNothingAndTheOfferRunsOut) {
    fill(AdNetworkCode::UN, "video", false);
    dieInAMission();
    controller().watchRewardedVideo();
    run(0.5f);
    EXPECT_TRUE(fullScreen().empty());
    run(5.0f);
    EXPECT_TRUE(GameController::isGameOver);
    EXPECT_TRUE(shown(controller().MissionFailedMenu));
    EXPECT_EQ(rewards(), 0u);
}

TEST_F(AdRewardTest, InTheWindowThePlayerSkipsOrWatchesAndCloses) {
    settings.defaults.videoSeconds = 1.0f;
    settings.defaults.skipAfterSeconds = 0.5f;
    // In this mode the window waits for presses: the video stays up after its 1 s until it is
    // closed, and can be skipped from 0.5 s on.
    ads().setInteractive(true);
    dieInAMission();
    controller().isDeathAds = false; // no defeat advertisement in the way of the second video
    // Returns a copy of the ad as it is now, so it has to be called again after each run to see
    // canSkip or canClose change.
    auto video = [&] {
        for (const ShownAd& ad : ads().showing())
            if (ad.format == AdFormat::RewardedVideo) return ad;
        throw std::runtime_error("no rewarded video on screen");
    };
    manager().ShowRewardedUNADS();
    run(0.3f);
    EXPECT_FALSE(video().canSkip);
    EXPECT_FALSE(ads().press(video().id, AdControl::Skip)) << "no skip button yet";
    // 0.3 + 0.4 = 0.7 s into the video, past the 0.5 s after which skipping is allowed.
    run(0.4f);
    ASSERT_TRUE(video().canSkip);
    const PixelRect skip = video().skipButton;
    // Two pixels inside the button's corner, so this skip goes by screen position instead of by ad
    // id.
    EXPECT_TRUE(ads().click(static_cast<float>(skip.x + 2), static_cast<float>(skip.y + 2)));
    EXPECT_TRUE(log.contains("No award given. Result was :: Skipped"));
    EXPECT_TRUE(GameController::isGameOver);
    run(0.2f);
    EXPECT_TRUE(shown(controller().MissionFailedMenu)) << "the skip ends the offer";

    run(0.3f); // the placement has loaded its next video
    manager().ShowRewardedUNADS();
    run(1.3f);
    const ShownAd over = video();
    EXPECT_EQ(over.countdown(), 0.0f);
    EXPECT_TRUE(over.canClose);
    EXPECT_FALSE(over.canSkip);
    EXPECT_EQ(rewards(), 0u) << "the reward comes with the close";
    EXPECT_TRUE(ads().press(over.id, AdControl::Close));
    // Checked without a step in between: the close itself gives the reward and the respawn.
    EXPECT_EQ(rewards(), 1u);
    EXPECT_FALSE(GameController::isGameOver);
}

TEST_F(AdRewardTest, RewardWithNoMissionRunningDoesNothingElse) {
    startAds();
    manager().GrantRewards();
    EXPECT_EQ(rewards(), 1u);
}

} // namespace
} // namespace vellorin::testing
