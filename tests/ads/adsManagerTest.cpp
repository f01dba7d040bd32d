// The ad manager's life: one per process whatever the scenes bring along, the networks started once and in
// order, the id sets put in place before any network hears of them, the scene's bad banner position, and the
// banner size conversions.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"

namespace vellorin::testing {
namespace {

class adsManagerTest : public AdsWorld {};

TEST_F(adsManagerTest, OneManagerServesEveryScene) {
    scenes.loadNow("Splash");
    step();
    adsManager* first = adsManager::Instance(world);
    ASSERT_NE(first, nullptr);
    GameObject& second = world.createObject("AnotherAdsManager");
    second.addComponent<adsManager>();
    // The reference turns false once its object is destroyed, so the removal can be checked
    // without touching a dead object.
    Ref<GameObject> secondRef(&second);
    step();
    EXPECT_FALSE(secondRef) << "a second manager removes itself";
    EXPECT_EQ(adsManager::Instance(world), first);

    // Unlike loadNow, loadScene only asks for the load, and the step after it carries it out.
    scenes.loadScene("Level1");
    step();
    EXPECT_EQ(scenes.activeSceneName(), "Level1");
    EXPECT_EQ(adsManager::Instance(world), first) << "the manager survives scene loads";
}

TEST_F(adsManagerTest, NetworksStartOnceWithTheFirstManagerInTheirOrder) {
    ads().configure(settings);
    scenes.loadNow("Splash");
    // Taken without a single step in between, so all of these calls are made during the scene load
    // itself. Any change in the order the manager starts its networks shows up here.
    EXPECT_EQ(ads().takeCalls(), (std::vector<std::string>{
                                     "AM start am-app-test",
                                     "AM interstitial create am-unit-test-interstitial",
                                     "AM interstitial request am-unit-test-interstitial",
                                     "AM interstitialWithoutVideo create am-unit-test-interstitial",
                                     "AM interstitialWithoutVideo request am-unit-test-interstitial",
                                     "AM banner create am-unit-test-banner",
                                     "AM banner request am-unit-test-banner",
                                     "AM interstitial request am-unit-test-interstitial",
                                     "UN initialize 1000001",
                                     "AM rewardedVideo request am-unit-test-rewarded",
                                     "AM rectBanner create am-unit-test-banner at 0,57",
                                     "AM rectBanner request am-unit-test-banner",
                                     "AM rectBanner hide",
                                     "FB initialize",
                                     "FB interstitial create fb-pl-test-interstitial",
                                     "FB interstitial load fb-pl-test-interstitial",
                                     "FB rewardedVideo create fb-pl-test-rewarded",
                                     "FB rewardedVideo load fb-pl-test-rewarded",
                                 }));
    // Longer than the 0.1 s load time, so the first requests have been answered and their calls
    // are dropped before the later manager arrives.
    run(0.5f);
    ads().takeCalls();

    GameObject& later = world.createObject("AnotherAdsManager");
    // Adding the component to an inactive object holds back its waking, so the mode can be set
    // first. Live mode is chosen because a later manager that did start the networks or replace
    // the ids would then be noticed.
    later.setActive(false);
    later.addComponent<adsManager>().adsType = AdsType::LiveAds;
    later.setActive(true);
    run(0.5f);
    EXPECT_EQ(ads().takeCalls(), std::vector<std::string>{}) << "nothing is started or requested again";
    // Still the test id, although the later manager asked for live ads.
    EXPECT_EQ(manager().AMAppId, "am-app-test");
}

// A manager made in code, so its scene settings can be set before it wakes.
adsManager& makeManager(World& world, AdsType type, const std::string& sceneBannerId) {
    GameObject& object = world.createObject("AdsManager");
    // While the object is inactive the manager doesn't wake, so the mode and banner id below are
    // in place by the time it reads them.
    object.setActive(false);
    adsManager& made = object.addComponent<adsManager>();
    made.adsType = type;
    made.BannerId = sceneBannerId;
    // The manager wakes inside this call. When it returns, the ids are chosen and the networks
    // have been started, and the tests look at both without a step.
    object.setActive(true);
    return made;
}

// The mode and banner id a scene would give the manager, and the complete id set it must hold
// after waking.
struct IdCase {
    AdsType type;
    std::string sceneBannerId;
    AdIdSet expected;
};

class adsManagerIds : public adsManagerTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(adsManagerIds, AreInPlaceBeforeAnyNetworkStarts) {
    ads().configure(settings);
    adsManager& m = makeManager(world, GetParam().type, GetParam().sceneBannerId);
    const AdIdSet& want = GetParam().expected;
    EXPECT_EQ(m.AMAppId, want.AMAppId);
    EXPECT_EQ(m.BannerId, want.BannerId);
    EXPECT_EQ(m.RectBannerId, want.RectBannerId);
    EXPECT_EQ(m.InterstitialID, want.InterstitialID);
    EXPECT_EQ(m.InterstitialWihtOutVideoID, want.InterstitialWihtOutVideoID);
    EXPECT_EQ(m.AMRVId, want.AMRVId);
    EXPECT_EQ(m.UNGameId, want.UNGameId);
    EXPECT_EQ(m.ISAppKey, want.ISAppKey);
    EXPECT_EQ(m.FBInterstitial_PlacementId, want.FBInterstitial_PlacementId);
    EXPECT_EQ(m.FBRewarded_PlacementId, want.FBRewarded_PlacementId);
    const std::vector<std::string> calls = ads().takeCalls();
    // Guards the fixed positions read below. The banner's create call is the sixth of the start,
    // after the AM start and a create and request for each of the two interstitials.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[0], "AM start " + want.AMAppId) << "the first network call already has the final ids";
    EXPECT_EQ(calls[5], "AM banner create " + want.BannerId);

    run(0.5f);
    // The rect banner is hidden during the start, so although banners() would list it too, only
    // the ordinary banner is up.
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(banners()[0].testAd, GetParam().type == AdsType::TestAds);
}

// In live mode a banner id set in the scene wins over the live set's own, while the other ids
// still come from the set. Test mode ignores the scene's id, and an empty one falls back to the
// live set.
AdIdSet liveWithSceneBanner() {
    AdIdSet ids = liveIdSet();
    ids.BannerId = "am-unit-scene-banner";
    return ids;
}

INSTANTIATE_TEST_SUITE_P(Modes, adsManagerIds,
                         ::testing::Values(IdCase{AdsType::TestAds, "am-unit-scene-banner", testIdSet()},
                                           IdCase{AdsType::LiveAds, "am-unit-scene-banner", liveWithSceneBanner()},
                                           IdCase{AdsType::LiveAds, "", liveIdSet()}));

TEST_F(adsManagerTest, InstanceFindsAnUnregisteredManagerAndKeepsItAcrossLoads) {
    GameObject& object = world.createObject("AdsManager");
    object.addComponent<adsManager>();
    adsManager::_instance = nullptr; // as in a scene whose manager never registered
    ASSERT_EQ(adsManager::Instance(world), object.getComponent<adsManager>());
    EXPECT_TRUE(world.survivesLoads(object));

    // Forgotten once more, so that Instance has to search the world again instead of answering
    // with the manager it already knows.
    adsManager::_instance = nullptr;
    object.setActive(false);
    EXPECT_EQ(adsManager::Instance(world), nullptr) << "inactive objects are not found";
}

// Position codes run from 0 to 6. With 9 the manager logs the object's name and the bad value as
// it wakes, then carries on with position 0 instead of giving up the banner.
TEST_F(adsManagerTest, BadBannerPositionIsReportedAndTheBannerGoesToTheTop) {
    ads().configure(settings);
    GameObject& object = world.createObject("Ads");
    object.setActive(false);
    object.addComponent<adsManager>().BannerPosition = 9;
    object.setActive(true);
    EXPECT_TRUE(log.contains("adsManager on \"Ads\": BannerPosition 9 is not a position code (0 to 6)"));
    run(0.5f);
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(banners()[0].bannerPosition, 0);
}

// A density and the results expected from it. The factor is dpi / 160 rounded to a whole number:
// 560 gives 3.5, which rounds to 4, so 50 units are 200 pixels and 300 pixels are 75 units.
struct DensityCase {
    float dpi;
    int pixelsFor50Units;
    int unitsFor300Pixels;
};

class adsManagerDensity : public adsManagerTest, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(adsManagerDensity, ConvertsBannerSizesWithTheRoundedFactor) {
    startAds();
    // Set after the manager has started, so the conversions must read the density at each call and
    // not keep an earlier one.
    world.screen().dpi = GetParam().dpi;
    EXPECT_EQ(manager().bannerSizeToPixels(50), GetParam().pixelsFor50Units);
    EXPECT_EQ(manager().pixelsToBannerSize(300), GetParam().unitsFor300Pixels);
}

// 2.5 and 1.5 go to the even neighbour; 0.6 rounds up to 1.
INSTANTIATE_TEST_SUITE_P(Densities, adsManagerDensity,
                         ::testing::Values(DensityCase{480, 150, 100}, DensityCase{400, 100, 150},
                                           DensityCase{240, 100, 150}, DensityCase{160, 50, 300},
                                           DensityCase{96, 50, 300}, DensityCase{560, 200, 75}));

TEST_F(adsManagerTest, SizeConversionTruncatesTowardZeroAndRefusesAScreenWithoutUnits) {
    startAds();
    // The factor is 2 here, so 7 pixels are 3.5 units. Both signs are checked because rounding
    // down would turn -3.5 into -4 instead of -3.
    world.screen().dpi = 320;
    EXPECT_EQ(manager().pixelsToBannerSize(-7), -3);
    EXPECT_EQ(manager().pixelsToBannerSize(7), 3);
    world.screen().dpi = 80; // 0.5 rounds to 0
    EXPECT_EQ(manager().bannerSizeToPixels(50), 0);
    // Dividing by a factor of 0 has to be avoided, so the answer is 0 and the density is named in
    // the log.
    EXPECT_EQ(manager().pixelsToBannerSize(300), 0);
    EXPECT_TRUE(log.contains("a screen density of 80"));
}

TEST_F(adsManagerTest, NextSceneLoadsTheSecondSceneOfTheBuildOrder) {
    startAds();
    manager().nextScene();
    // The scene change takes effect during this step. Indexes count from 0, so the second scene is
    // 1.
    step();
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
}

} // namespace
} // namespace vellorin::testing
