// The FB network: nothing loads before its ad utility starts or for a malformed placement, callbacks go to
// the receiver object only while it exists, an ad is spent after its close, and a rewarded video reports the
// server's validation and a window lost without its close.
#include "engine/kit/AdKitFixture.h"
#include "engine/kit/FbNetwork.h"

namespace vellorin::testing {
namespace {

class FbNetworkTest : public AdKitTest {
protected:
    // An empty placement picks the test placement for the kind asked for, so a test passes its own
    // id only when the id itself matters. Each callback is hooked to the same record, and a test
    // then compares the order of calls as one list. The failure hook keeps the error text and
    // captures the fixture, so an ad must not report after the fixture has gone.
    std::shared_ptr<FbAd> make(bool rewarded, const std::string& placement = "") {
        auto ad = rewarded ? layer().fb().createRewardedVideo(placement.empty() ? "fb-pl-test-rewarded" : placement)
                           : layer().fb().createInterstitial(placement.empty() ? "fb-pl-test-interstitial" : placement);
        FbAd::Callbacks& on = ad->callbacks;
        on.loaded = hear("loaded");
        on.failed = [this](const std::string& e) { heard.push_back("failed: " + e); };
        on.closed = hear("closed");
        on.impression = hear("impression");
        on.click = hear("click");
        on.windowDestroyed = hear("window destroyed");
        on.serverValidated = hear("validated");
        on.serverFailed = hear("not validated");
        return ad;
    }
    // Created while the fixture is constructed, after the base class has built the world, so a
    // test can register it or destroy it straight away.
    GameObject& receiver = world.createObject("AdsManager");
};

TEST_F(FbNetworkTest, NothingLoadsBeforeTheStartOrForAMalformedPlacement) {
    auto early = make(false);
    early->registerReceiver(receiver);
    early->load();
    run(0.6f);
    // Taking the list also empties it, so the second half of the test sees only the failure of the
    // malformed placement.
    EXPECT_EQ(take(), std::vector<std::string>{"failed: FB ad utility was not initialized"});
    layer().fb().initialize();
    auto bad = make(false, "1234_5678");
    bad->registerReceiver(receiver);
    bad->load();
    run(0.6f);
    EXPECT_EQ(take(), std::vector<std::string>{"failed: Invalid placement id \"1234_5678\""});
}

TEST_F(FbNetworkTest, CallbacksReachOnlyAReceiverThatExists) {
    layer().fb().initialize();
    auto none = make(false);
    none->load();
    run(0.6f);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(none->isValid()) << "it loaded; nobody was told";
    auto gone = make(false);
    gone->registerReceiver(receiver);
    gone->load();
    // Destroyed between the request and its answer: the receiver was valid when it was registered,
    // so this shows that its existence matters at the moment of the callback.
    receiver.destroy();
    run(0.6f);
    EXPECT_TRUE(take().empty());
}

TEST_F(FbNetworkTest, InterstitialIsSpentAfterItsClose) {
    layer().fb().initialize();
    auto ad = make(false);
    ad->registerReceiver(receiver);
    ad->load();
    run(0.6f);
    EXPECT_TRUE(ad->show());
    run(1.5f);
    EXPECT_EQ(take(), (std::vector<std::string>{"loaded", "impression", "closed"}));
    EXPECT_FALSE(ad->isValid());
    EXPECT_FALSE(ad->show());
    // The receiver still exists here, so the silence that follows comes from the disposal and not
    // from a lost receiver.
    ad->dispose();
    ad->load();
    run(1.0f);
    EXPECT_TRUE(take().empty()) << "a disposed ad is silent";
}

struct FbRewardedCase {
    AdOutcome outcome;
    std::vector<std::string> heard;
};

class FbRewarded : public FbNetworkTest, public ::testing::WithParamInterface<FbRewardedCase> {};

TEST_P(FbRewarded, ReportsValidationAndTheWayTheWindowWent) {
    // The outcome is set and applied before the ad is created, so the load and the show both run
    // under it.
    settings.set(AdNetworkCode::FB, "rewardedVideo").outcome = GetParam().outcome;
    apply();
    layer().fb().initialize();
    auto ad = make(true);
    ad->registerReceiver(receiver);
    ad->load();
    run(0.6f);
    // Drops what the load reported, so that the comparison below covers only the calls that follow
    // the show.
    take();
    ASSERT_TRUE(ad->show());
    run(3.0f);
    EXPECT_EQ(take(), GetParam().heard);
}

// In the failed case the show is still accepted, but the lost window is the only thing reported:
// no impression, no validation result and no close.
INSTANTIATE_TEST_SUITE_P(Outcomes, FbRewarded,
                         ::testing::Values(FbRewardedCase{AdOutcome::Watched, {"impression", "validated", "closed"}},
                                           FbRewardedCase{AdOutcome::Skipped, {"impression", "not validated", "closed"}},
                                           FbRewardedCase{AdOutcome::Failed, {"window destroyed"}}));

TEST_F(FbNetworkTest, ClickOnTheAdvertIsReported) {
    layer().setInteractive(true);
    layer().fb().initialize();
    auto ad = make(false);
    ad->registerReceiver(receiver);
    ad->load();
    run(0.6f);
    ad->show();
    // One frame passes between the show and the click, and the take after it clears what loading
    // and showing reported.
    step();
    take();
    EXPECT_TRUE(layer().click(100, 400));
    EXPECT_EQ(take(), std::vector<std::string>{"click"});
}

} // namespace
} // namespace vellorin::testing
