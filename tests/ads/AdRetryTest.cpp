// Failed loads and their retries: which ads retry, after how long, and whether a retry already pending is
// replaced (one retry however many failures) or joined by another.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"

namespace vellorin::testing {
namespace {

struct RetryCase {
    const char* operation;     // what fails, called again by hand for a second failure
    const char* madeBy;        // the call that shows the operation running
    float delay;               // seconds from a failure to its retry; 0 for none
    std::size_t afterTwoFailures;
};

class AdRetry : public AdsWorld, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(AdRetry, FollowsTheRetryTable) {
    const RetryCase& c = GetParam();
    settings.defaults.loadSeconds = 0.0f;
    fillNothing();
    startAds(0.1f); // every start-up load has failed once
    ASSERT_TRUE(manager().call(c.operation));
    step(); // and this one a second time, well within the delay
    ads().takeCalls();
    if (c.delay == 0.0f) {
        run(10.0f);
        EXPECT_EQ(taken(ads().takeCalls(), c.madeBy), 0u);
        return;
    }
    run(c.delay - 0.3f);
    EXPECT_EQ(taken(ads().takeCalls(), c.madeBy), 0u) << "nothing before the delay";
    run(0.5f);
    EXPECT_EQ(taken(ads().takeCalls(), c.madeBy), c.afterTwoFailures);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, AdRetry,
    ::testing::Values(RetryCase{"LoadBannerView", "AM banner create", 5.0f, 1},
                      RetryCase{"RequestInterstitialWithoutVideo", "AM interstitialWithoutVideo create", 5.0f, 1},
                      RetryCase{"LoadFBInterstitial", "FB interstitial create", 7.0f, 2},
                      RetryCase{"LoadFBRewardedVideo", "FB rewardedVideo create", 7.0f, 1},
                      RetryCase{"RequestRectBanner", "AM rectBanner create", 0.0f, 0},
                      RetryCase{"requestInterstitial", "AM interstitial request", 0.0f, 0},
                      RetryCase{"RequestRewardBasedVideo", "AM rewardedVideo request", 0.0f, 0}),
    [](const ::testing::TestParamInfo<RetryCase>& param) { return std::string(param.param.operation); });

class AdRetryTest : public AdsWorld {};

TEST_F(AdRetryTest, BannerFailureLogsTheNetworksMessage) {
    settings.defaults.loadSeconds = 0.0f;
    fillNothing();
    settings.set(AdNetworkCode::AM, "banner").failureMessage = "No ad to show";
    startAds(0.1f);
    manager().showBanner();
    step();
    EXPECT_EQ(log.count("HandleFailedToReceiveAd event received with message: No ad to show"), 2u);
    EXPECT_TRUE(manager().isInvoking("LoadBannerView"));
}

TEST_F(AdRetryTest, RetriesGoOnWithoutLimitUntilALoadFills) {
    settings.defaults.loadSeconds = 0.0f;
    fillNothing();
    startAds(0.1f);
    run(16.0f); // three more failed attempts
    EXPECT_EQ(log.count("HandleFailedToReceiveAd event received with message: No fill"), 4u);
    settings.set(AdNetworkCode::AM, "banner").fillRate = 1.0f;
    ads().configure(settings);
    run(5.0f);
    EXPECT_EQ(banners().size(), 1u);
    EXPECT_FALSE(manager().isInvoking("LoadBannerView"));
}

} // namespace
} // namespace vellorin::testing
