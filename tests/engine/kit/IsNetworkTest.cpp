// The IS network: started by a well-formed app key only, an interstitial loaded on request, and a rewarded
// video that keeps itself available.
#include "engine/kit/AdKitFixture.h"
#include "engine/kit/IsNetwork.h"

namespace vellorin::testing {
namespace {

// Records the network's events as lines of text and compares them, in order, with what a start,
// load or show should bring. listen() hooks up one ad's events under a label, and take() hands
// over what was heard since the last call. Listeners are attached before start() or a show, so
// that the first event is not missed, and time passes only through step() and run().
class IsNetworkTest : public AdKitTest {
protected:
    IsNetwork& is() { return layer().is(); }
    void listen(IsAd::Events& on, const std::string& who) {
        on.ready = hear(who + " ready");
        // The label is captured by value because the callback runs long after the parameter has
        // gone.
        on.loadFailed = [this, who](const std::string& m) { heard.push_back(who + " failed: " + m); };
        on.opened = hear(who + " opened");
        on.rewarded = [this, who](int amount, const std::string& type) {
            heard.push_back(who + " rewarded " + std::to_string(amount) + " " + type);
        };
        on.closed = hear(who + " closed");
        on.showFailed = hear(who + " show failed");
    }
};

TEST_F(IsNetworkTest, StartsOnlyWithAHexadecimalKeyOfEightToThirtyTwoDigits) {
    // Empty, 7 digits, 16 characters that are not all hexadecimal, and 33 digits: each breaks one
    // side of the rule. The 12-digit key below is accepted in upper case and kept as written.
    for (const char* bad : {"", "1234567", "not-a-key-at-all", "0123456789abcdef0123456789abcdef0"}) {
        is().start(bad);
        EXPECT_FALSE(is().started()) << bad;
    }
    is().start("00000000FEED");
    EXPECT_TRUE(is().started());
    EXPECT_EQ(is().appKey(), "00000000FEED");
}

TEST_F(IsNetworkTest, ShowsWithNothingReadyFailOnTheNextFrame) {
    listen(is().interstitialEvents, "interstitial");
    is().showInterstitial();
    // The failure must not be reported from inside the call, so nothing is heard until a frame has
    // passed.
    EXPECT_TRUE(take().empty());
    step();
    EXPECT_EQ(take(), std::vector<std::string>{"interstitial show failed"});
}

TEST_F(IsNetworkTest, InterstitialLoadsOnRequestAndClosesAfterItsTime) {
    listen(is().interstitialEvents, "interstitial");
    is().start("00000000feed");
    run(0.6f);
    // The same wait is enough for a load once one is requested, so this shows that starting alone
    // does not load an interstitial.
    EXPECT_FALSE(is().isInterstitialReady());
    is().loadInterstitial();
    run(0.6f);
    EXPECT_TRUE(is().isInterstitialReady());
    is().showInterstitial();
    run(1.5f);
    EXPECT_EQ(take(), (std::vector<std::string>{"interstitial ready", "interstitial opened", "interstitial closed"}));
    EXPECT_FALSE(is().isInterstitialReady());
}

TEST_F(IsNetworkTest, RewardedVideoIsAvailableAgainAfterEachShow) {
    listen(is().rewardedVideoEvents, "video");
    is().start("00000000feed");
    run(0.6f);
    ASSERT_TRUE(is().isRewardedVideoAvailable());
    is().showRewardedVideo();
    // Long enough for the video to close, yet it must end before the next one is ready, or a
    // second "video ready" would join this list.
    run(2.5f);
    EXPECT_EQ(take(), (std::vector<std::string>{"video ready", "video opened", "video rewarded 1 respawn", "video closed"}));
    run(0.6f);
    EXPECT_TRUE(is().isRewardedVideoAvailable());
    EXPECT_EQ(take(), std::vector<std::string>{"video ready"});
}

} // namespace
} // namespace vellorin::testing
