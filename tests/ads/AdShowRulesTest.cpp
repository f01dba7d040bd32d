// Which network serves each show operation, with each network's ads loaded or not, and the rules around it:
// the FB flag cleared by a show, the pending AM show, the FB interstitial spent after one close, the renewal
// while a scene loads and the destroyed AM interstitial.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "engine/kit/AmNetwork.h"

namespace vellorin::testing {
namespace {

// Each test decides which ads can load, starts the manager, calls a show operation and checks
// which full-screen ads come up. The table test does this once per row, to fix the order in which
// an operation tries the networks and the ads it never falls back to. The tests after it follow
// state that lasts between calls: the loaded flag and close flag of the FB interstitial, the AM
// show that waits for a load, and the replacing of AM interstitials. The ads must be given their
// fill settings before the start, so load sets them all and starts the ads last.
struct Loaded {
    bool un = false;         // both UN placements
    bool fb = false;         // FB interstitial
    bool am = false;         // AM interstitial with video
    bool amStatic = false;   // AM interstitial without video
    bool amRewarded = false; // AM rewarded video
    bool fbRewarded = false; // FB rewarded video
};

// One row of the table: with just the ads in `loaded` available, calling `operation` must bring up
// exactly `shows`.
struct ShowCase {
    const char* operation;
    Loaded loaded;
    const char* shows; // "NETWORK kind", or "" for nothing
};

class AdShowRules : public AdsWorld, public ::testing::WithParamInterface<ShowCase> {
protected:
    // Everything is set to fail first and each ad is then set from its flag, so an ad left out of
    // a row is certain not to load. startAds has to stay last, because the start-up requests use
    // these settings.
    void load(const Loaded& l) {
        fillNothing();
        fill(AdNetworkCode::UN, "video", l.un);
        fill(AdNetworkCode::UN, "rewardedVideo", l.un);
        fill(AdNetworkCode::FB, "interstitial", l.fb);
        fill(AdNetworkCode::AM, "interstitial", l.am);
        fill(AdNetworkCode::AM, "interstitialWithoutVideo", l.amStatic);
        fill(AdNetworkCode::AM, "rewardedVideo", l.amRewarded);
        fill(AdNetworkCode::FB, "rewardedVideo", l.fbRewarded);
        startAds();
    }
};

TEST_P(AdShowRules, PickTheirNetworkInOrderOrShowNothing) {
    load(GetParam().loaded);
    ASSERT_TRUE(manager().call(GetParam().operation));
    run(0.1f);
    const std::string shows = GetParam().shows;
    // An empty `shows` has to become an empty list; a list holding one empty string would never
    // match.
    EXPECT_EQ(fullScreen(), shows.empty() ? std::vector<std::string>{} : std::vector<std::string>{shows});
}

// Used for showISRewardedAd, which must show nothing even with every ad loaded.
constexpr Loaded all{true, true, true, true, true, true};

// For an operation with fallbacks, the rows take away the preferred network one by one:
// showInterstitial goes UN, then FB, then AM. Its row with an empty result loads ads it must not
// use, so {.amStatic, .amRewarded} proves that neither stands in for the AM interstitial with
// video. A new fallback needs a row of its own here, and may change the empty ones.
INSTANTIATE_TEST_SUITE_P(
    Operations, AdShowRules,
    ::testing::Values(
        ShowCase{"showInterstitial", {.un = true, .fb = true, .am = true}, "UN video"},
        ShowCase{"showInterstitial", {.fb = true, .am = true}, "FB interstitial"},
        ShowCase{"showInterstitial", {.am = true, .amStatic = true}, "AM interstitial"},
        ShowCase{"showInterstitial", {.amStatic = true, .amRewarded = true}, ""},
        ShowCase{"ShowAMInterstitial", {.un = true, .fb = true, .am = true}, "AM interstitial"},
        ShowCase{"ShowAMInterstitial", {.un = true, .fb = true, .amStatic = true}, ""},
        ShowCase{"ShowUNInterstitial", {.un = true, .am = true}, "UN video"},
        ShowCase{"ShowUNInterstitial", {.fb = true, .am = true}, "AM interstitial"},
        ShowCase{"ShowUNInterstitial", {.fb = true, .amStatic = true}, ""},
        ShowCase{"showISInterstitial", {.am = true}, "AM interstitial"},
        ShowCase{"showISInterstitial", {.un = true, .fb = true, .amStatic = true}, ""},
        ShowCase{"ShowAM_FBInterstitial", {.fb = true, .am = true}, "AM interstitial"},
        ShowCase{"ShowAM_FBInterstitial", {.fb = true}, "FB interstitial"},
        ShowCase{"ShowAM_FBInterstitial", {.un = true, .amStatic = true}, ""},
        ShowCase{"ShowFBInterstitial", {.fb = true, .amStatic = true}, "FB interstitial"},
        ShowCase{"ShowFBInterstitial", {.am = true, .amStatic = true}, "AM interstitialWithoutVideo"},
        ShowCase{"ShowFBInterstitial", {.un = true, .am = true}, ""},
        ShowCase{"ShowInterstitialWithOutVideo", {.amStatic = true}, "AM interstitialWithoutVideo"},
        ShowCase{"ShowInterstitialWithOutVideo", {.un = true, .fb = true, .am = true}, ""},
        ShowCase{"ShowUNADS", {.un = true}, "UN video"},
        ShowCase{"ShowUNADS", {.fb = true, .am = true}, ""},
        ShowCase{"levelfailed", {.un = true}, "UN video"},
        ShowCase{"levelfailed", {.fb = true, .am = true, .amStatic = true}, ""},
        ShowCase{"Levelcomplete", {.un = true}, "UN video"},
        ShowCase{"Levelcomplete", {.fb = true, .am = true}, ""},
        ShowCase{"Levelpaused", {.un = true}, "UN video"},
        ShowCase{"Levelpaused", {.fb = true, .am = true}, ""},
        ShowCase{"ShowRewardedUNADS", {.un = true}, "UN rewardedVideo"},
        ShowCase{"ShowRewardedUNADS", {.amRewarded = true, .fbRewarded = true}, ""},
        ShowCase{"ShowRewardedVideoAd", {.un = true, .amRewarded = true}, "AM rewardedVideo"},
        ShowCase{"ShowRewardedVideoAd", {.un = true}, "UN rewardedVideo"},
        ShowCase{"ShowRewardedVideoAd", {.fbRewarded = true}, ""},
        ShowCase{"ShowAMVideoAd", {.amRewarded = true}, "AM rewardedVideo"},
        ShowCase{"ShowAMVideoAd", {.un = true, .fbRewarded = true}, ""},
        ShowCase{"ShowFBRewardedVideo", {.fbRewarded = true}, "FB rewardedVideo"},
        ShowCase{"ShowFBRewardedVideo", {.un = true, .amRewarded = true}, ""},
        ShowCase{"showISRewardedAd", all, ""}),
    [](const ::testing::TestParamInfo<ShowCase>& param) {
        // Operations have several rows, so the row's index keeps the names unique, as in
        // showInterstitial_0 to showInterstitial_3.
        return std::string(param.param.operation) + "_" + std::to_string(param.index);
    });

// Gives the plain tests below the load helper; GetParam is not available in them.
class AdShowRulesTest : public AdShowRules {};

TEST_F(AdShowRulesTest, EveryShowTwiceWithNothingReadyShowsNothingAndHidesAreHarmless) {
    load({});
    // The second call matters because the first can leave state behind: ShowAMInterstitial, for
    // one, leaves its show pending when nothing is loaded.
    for (const char* operation :
         {"showInterstitial", "ShowAMInterstitial", "ShowUNInterstitial", "showISInterstitial", "ShowAM_FBInterstitial",
          "ShowFBInterstitial", "ShowInterstitialWithOutVideo", "ShowUNADS", "levelfailed", "Levelcomplete",
          "Levelpaused", "onLoadingScene", "ShowRewardedUNADS", "ShowRewardedVideoAd", "ShowAMVideoAd",
          "ShowFBRewardedVideo", "showISRewardedAd", "hideBanner", "HideRectBanner"})
        for (int twice = 0; twice < 2; ++twice) ASSERT_TRUE(manager().call(operation)) << operation;
    run(0.5f);
    EXPECT_TRUE(ads().showing().empty());
    EXPECT_EQ(rewards(), 0u);
}

TEST_F(AdShowRulesTest, FbFlagIsClearedByItsShowSoTheNextGoesToTheAmInterstitial) {
    load({.fb = true, .am = true});
    manager().showInterstitial();
    // The flag falls with the show itself, before any step. The second call below therefore passes
    // over FB although its ad has not closed yet, and both ads end up on screen in the order of
    // the calls.
    EXPECT_FALSE(manager().isFBIntLoaded);
    manager().showInterstitial();
    run(0.1f);
    EXPECT_EQ(fullScreen(), (std::vector<std::string>{"FB interstitial", "AM interstitial"}));
}

TEST_F(AdShowRulesTest, PendingAmShowComesUpAsSoonAsItsLoadCompletes) {
    load({});
    manager().ShowAMInterstitial();
    // Nothing was loaded, so the call leaves a wish behind: this flag makes the next completed
    // load show itself. A failed load does not clear it.
    EXPECT_TRUE(manager().showAMInsterstitial);
    run(0.5f);
    EXPECT_TRUE(fullScreen().empty()) << "the load failed: still waiting";

    settings.set(AdNetworkCode::AM, "interstitial").fillRate = 1.0f;
    // The changed fill rate counts only once the settings are handed over again.
    ads().configure(settings);
    // Taking the calls empties the record, so the comparison below sees only what the next show
    // asks for: a single request and no show.
    ads().takeCalls();
    manager().ShowAMInterstitial(); // the next request is the one that loads
    EXPECT_EQ(ads().takeCalls(), std::vector<std::string>{"AM interstitial request am-unit-test-interstitial"});
    EXPECT_TRUE(fullScreen().empty());
    run(0.2f);
    EXPECT_EQ(fullScreen(), std::vector<std::string>{"AM interstitial"});
    // Cleared when the ad comes up. Left set, it would make the ad loaded after the close appear
    // unasked.
    EXPECT_FALSE(manager().showAMInsterstitial);

    run(2.5f); // its video over, it closes and asks for the next one, which is not shown by itself
    EXPECT_TRUE(fullScreen().empty());
    EXPECT_TRUE(log.contains("interstitial closed."));
    run(0.5f);
    EXPECT_TRUE(fullScreen().empty());
    // The follow-up ad is loaded and ready, which shows that the empty screen is due to the
    // cleared flag and not to a failed load.
    EXPECT_TRUE(manager().myInterstitialAd->isLoaded());
}

TEST_F(AdShowRulesTest, AfterOneFbInterstitialTheWithoutVideoOneStandsInForGood) {
    load({.fb = true, .amStatic = true});
    manager().ShowFBInterstitial();
    // Covers the FB ad's whole time on screen and its close, which sets didFBIntClose.
    run(1.5f);
    EXPECT_TRUE(fullScreen().empty());
    EXPECT_TRUE(manager().didFBIntClose);
    EXPECT_TRUE(log.contains("Interstitial ad did close."));
    // Time enough for an FB reload, had one been asked for; the flag is still false at the end, so
    // the interstitial without video takes over.
    run(30.0f);
    manager().ShowFBInterstitial();
    run(0.1f);
    EXPECT_EQ(fullScreen(), std::vector<std::string>{"AM interstitialWithoutVideo"});
    EXPECT_FALSE(manager().isFBIntLoaded);
}

TEST_F(AdShowRulesTest, WithoutVideoInterstitialMakesANewOneAfterEachClose) {
    load({.amStatic = true});
    // Kept to compare with later: after the close the manager must hold a different interstitial,
    // already loaded again, not the used one.
    const auto first = manager().myInterstitialWithOutVideoAd;
    manager().ShowInterstitialWithOutVideo();
    run(1.5f);
    EXPECT_NE(manager().myInterstitialWithOutVideoAd, first);
    EXPECT_TRUE(manager().myInterstitialWithOutVideoAd->isLoaded());
}

TEST_F(AdShowRulesTest, SceneLoadRenewsOnlyALoadedAmInterstitial) {
    load({.am = true});
    const auto loaded = manager().myInterstitialAd;
    manager().onLoadingScene();
    // A loaded interstitial is given up for a fresh one, which is still loading at this point.
    EXPECT_NE(manager().myInterstitialAd, loaded);
    EXPECT_FALSE(manager().myInterstitialAd->isLoaded());
    const auto renewed = manager().myInterstitialAd;
    // A second scene load before the new ad is ready must not replace it, or scene loads in quick
    // succession would restart the request each time.
    manager().onLoadingScene();
    EXPECT_EQ(manager().myInterstitialAd, renewed) << "not loaded yet: kept";
    run(0.2f);
    EXPECT_TRUE(renewed->isLoaded());
}

TEST_F(AdShowRulesTest, DestroyedAmInterstitialIsKeptButServesNothing) {
    load({.am = true});
    const auto interstitial = manager().myInterstitialAd;
    // Destroying leaves the manager's handle in place, so code that finds it set cannot take that
    // as a sign that the ad can be served.
    manager().destroyInterstitailAd();
    EXPECT_EQ(manager().myInterstitialAd, interstitial);
    manager().ShowAMInterstitial();
    run(0.5f);
    EXPECT_TRUE(fullScreen().empty());
    // The show was noted as pending and stays so: half a second on, no load has completed to
    // fulfil it.
    EXPECT_TRUE(manager().showAMInsterstitial);
}

} // namespace
} // namespace vellorin::testing
