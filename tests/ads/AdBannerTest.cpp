// The banner strip and the rectangle banner as the manager drives them: a fresh banner on every show, shown
// once loaded at its position, hidden on request; the rectangle banner prepared hidden, its errors caught.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "engine/kit/AmNetwork.h"

namespace vellorin::testing {
namespace {

// These tests start the ads, call the manager's show and hide operations and compare the banners
// on screen afterwards. Loading takes time, so a banner just requested appears only after the
// world has been run a little, while hiding is checked at once. The strip is made anew on each
// show; the rectangle banner is loaded once, kept hidden and then only switched between shown and
// hidden.
class AdBannerTest : public AdsWorld {};

TEST_F(AdBannerTest, EveryShowMakesAFreshBannerVisibleOnceLoadedAtItsPosition) {
    startAds();
    ASSERT_EQ(banners().size(), 1u) << "the start-up banner";
    const std::uint64_t first = banners()[0].id;
    manager().BannerPosition = 1;
    manager().showBanner();
    EXPECT_TRUE(banners().empty()) << "the old one is destroyed, the new one not loaded yet";
    run(0.2f);
    ASSERT_EQ(banners().size(), 1u);
    const ShownAd banner = banners()[0];
    EXPECT_NE(banner.id, first);
    EXPECT_EQ(banner.format, AdFormat::Banner);
    EXPECT_EQ(banner.bannerPosition, 1);
    // y is 720 - 90 = 630, counted from the top of the screen.
    EXPECT_EQ(banner.rect, (PixelRect{0, 720 - 90, 1280, 90})) << "full width, at the bottom";
    EXPECT_TRUE(banner.testAd);

    manager().hideBanner();
    manager().hideBanner();
    EXPECT_TRUE(banners().empty());
}

TEST_F(AdBannerTest, HiddenBeforeItLoadedStaysHidden) {
    startAds();
    manager().showBanner();
    // The hide arrives while the load is still running; the half second after it gives that load
    // time to finish and wrongly show itself.
    manager().hideBanner();
    run(0.5f);
    EXPECT_TRUE(banners().empty());
}

TEST_F(AdBannerTest, RectangleBannerIsPreparedHiddenAndShownOnAsk) {
    world.screen() = {1280, 720, 320.0f}; // two pixels a size unit
    startAds();
    EXPECT_TRUE(banners().size() == 1u && banners()[0].format == AdFormat::Banner);
    manager().ShowRectBanner();
    manager().ShowRectBanner();
    std::vector<ShownAd> shown = banners();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].format, AdFormat::RectangleBanner);
    // 640 * 0.09 is 57.6, cut to 57 units, which makes 114 pixels at two pixels a unit.
    EXPECT_EQ(shown[1].rect, (PixelRect{0, 57 * 2, 480, 400})) << "240 x 200 units at x 0, y (1280 / 2) * 0.09";
    manager().HideRectBanner();
    EXPECT_EQ(banners().size(), 1u);
}

TEST_F(AdBannerTest, ShowWithoutARectangleBannerPreparesOneForTheNextShow) {
    startAds();
    // With no banner held, the first show only creates and loads one; it takes a second show to
    // make it visible.
    manager().RectBannerView.reset();
    manager().ShowRectBanner();
    ASSERT_TRUE(manager().RectBannerView);
    run(0.5f);
    EXPECT_TRUE(manager().RectBannerView->isLoaded());
    EXPECT_EQ(banners().size(), 1u) << "loaded and still hidden";
    manager().ShowRectBanner();
    EXPECT_EQ(banners().size(), 2u);
}

TEST_F(AdBannerTest, RectangleBannerErrorsAreWrittenAndTheCallerGoesOn) {
    startAds();
    // The manager still holds the destroyed banner, so the show and the hide below each run into
    // the error, which gives the count of 2.
    manager().RectBannerView->destroy();
    manager().ShowRectBanner();
    manager().HideRectBanner();
    EXPECT_EQ(log.count("Exception  the rectBanner am-unit-test-banner was destroyed"), 2u);
    manager().RequestRectBanner(); // a new one replaces it
    run(0.5f);
    manager().ShowRectBanner();
    EXPECT_EQ(banners().size(), 2u);
}

TEST_F(AdBannerTest, MissionStartHidesTheBannersTheMenusShowed) {
    startAds();
    manager().ShowRectBanner();
    ASSERT_EQ(banners().size(), 2u);
    scenes.loadNow("Level1");
    step();
    EXPECT_TRUE(banners().empty());
}

} // namespace
} // namespace vellorin::testing
