// The screens' view of the ads: requests that never answer unless their kind loads, and the manager's calls
// in short words.
#include <gtest/gtest.h>

#include "ads/ScreenAds.h"
#include "core/CoreFixture.h"
#include "engine/kit/AmNetwork.h"

namespace vellorin::testing {
namespace {

class ScreenAdsTest : public CoreWorld {};

TEST_F(ScreenAdsTest, NamedKindsLoadOthersNeverAnswerAndCallsReadShort) {
    ScreenAds ads(world);
    // Named before the splash scene brings the manager, so that the manager's very first request
    // for this kind is already one that fills.
    ads.load(AdNetworkCode::AM, "interstitialWithoutVideo");
    scenes.loadNow("Splash");
    // The order is part of the expectation, and the plain interstitial is requested twice during
    // the start. Ids and the rect banner's position are gone because ScreenAds shortens each call.
    EXPECT_EQ(ads.take(), (std::vector<std::string>{
                              "AM start", "AM interstitial create", "AM interstitial request",
                              "AM interstitialWithoutVideo create", "AM interstitialWithoutVideo request",
                              "AM banner create", "AM banner request", "AM interstitial request", "UN initialize",
                              "AM rewardedVideo request", "AM rectBanner create", "AM rectBanner request",
                              "AM rectBanner hide", "FB initialize", "FB interstitial create", "FB interstitial load",
                              "FB rewardedVideo create", "FB rewardedVideo load"}));
    // Thirty seconds is far below the load time of 1e9 s that unnamed kinds get, so those requests
    // are still open afterwards.
    run(30.0f);
    adsManager& manager = *adsManager::Instance(world);
    EXPECT_TRUE(manager.myInterstitialWithOutVideoAd->isLoaded());
    EXPECT_TRUE(manager.myInterstitialAd->isLoading()) << "still waiting, and never failing";
    EXPECT_FALSE(log.contains("failed"));
    manager.showInterstitial();
    // saw() keeps what it has collected, so this covers every call since the take() above.
    EXPECT_FALSE(ads.saw("AM interstitial show"));
    manager.ShowInterstitialWithOutVideo();
    EXPECT_TRUE(ads.saw("AM interstitialWithoutVideo show"));
    ads.clear();
    EXPECT_TRUE(ads.take().empty());
}

} // namespace
} // namespace vellorin::testing
