// The AM network: where its banners sit for each position code or point, what it refuses to load and why,
// the shared rewarded video, and the errors it raises for impossible banners and destroyed ones.
#include "engine/kit/AdKitFixture.h"
#include "engine/kit/AmNetwork.h"

namespace vellorin::testing {
namespace {

// Checks where banners land in pixels, which loads are refused, and how the shared rewarded video
// handles requests. Placement tests set the world's screen and ask placement() directly, so they
// need no start() and no load. The loading tests step past the 0.5 s load time and then look at
// the handlers and at showing(). A density of 320 means two pixels per size unit, 160 means one.
struct PlaceCase {
    AdPosition position;
    PixelRect adaptive;  // full-width banner on 1000 x 600 at two pixels a unit
    PixelRect rectangle; // 240 x 200 units
};

class AmBannerPlacement : public AdKitTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(AmBannerPlacement, FollowsThePositionCode) {
    world.screen() = {1000, 600, 320.0f};
    AmNetwork& am = layer().am();
    EXPECT_EQ(am.createBanner("am-unit-a", AdSize::fullWidthAdaptive(), GetParam().position)->placement(world.screen()),
              GetParam().adaptive);
    // 240 x 200 units become 480 x 400 px. Centred, x is (1000 - 480) / 2 = 260 and y is (600 -
    // 400) / 2 = 100; at the right x is 520 and at the bottom y is 200. A full-width banner has no
    // room sideways, so only its y varies: 476 at the bottom, 238 in the centre.
    auto rect = am.createBanner("am-unit-b", AdSize{240, 200}, GetParam().position);
    EXPECT_EQ(rect->placement(world.screen()), GetParam().rectangle);
    EXPECT_EQ(rect->positionCode(), static_cast<int>(GetParam().position));
}

// Adaptive height: a unit per eight of width, 50 to 90 units: 1000 px / 2 / 8 = 62 units, 124 px.
INSTANTIATE_TEST_SUITE_P(
    Codes, AmBannerPlacement,
    ::testing::Values(PlaceCase{AdPosition::Top, {0, 0, 1000, 124}, {260, 0, 480, 400}},
                      PlaceCase{AdPosition::Bottom, {0, 476, 1000, 124}, {260, 200, 480, 400}},
                      PlaceCase{AdPosition::TopLeft, {0, 0, 1000, 124}, {0, 0, 480, 400}},
                      PlaceCase{AdPosition::TopRight, {0, 0, 1000, 124}, {520, 0, 480, 400}},
                      PlaceCase{AdPosition::BottomLeft, {0, 476, 1000, 124}, {0, 200, 480, 400}},
                      PlaceCase{AdPosition::BottomRight, {0, 476, 1000, 124}, {520, 200, 480, 400}},
                      PlaceCase{AdPosition::Center, {0, 238, 1000, 124}, {260, 100, 480, 400}}));

class AmNetworkTest : public AdKitTest {};

TEST_F(AmNetworkTest, BannerAtAPointIsPlacedInSizeUnitsFromTheTopLeft) {
    world.screen() = {1000, 600, 320.0f};
    // The point is in units too, so 10, 20 becomes 20, 40 px. Such a banner has no position code
    // and reports -1.
    auto banner = layer().am().createBanner("am-unit-a", AdSize{240, 200}, 10, 20);
    EXPECT_EQ(banner->placement(world.screen()), (PixelRect{20, 40, 480, 400}));
    EXPECT_EQ(banner->positionCode(), -1);
}

TEST_F(AmNetworkTest, AdaptiveHeightStaysWithinItsBounds) {
    world.screen() = {320, 480, 160.0f};
    // 320 px / 8 is 40 units, raised to the lower bound of 50. On the 2000 px screen below, 250
    // units are cut to 90. At density 160 units and pixels are equal.
    EXPECT_EQ(layer().am().createBanner("am-unit-a", AdSize::fullWidthAdaptive(), AdPosition::Top)->placement(world.screen()),
              (PixelRect{0, 0, 320, 50}));
    world.screen() = {2000, 480, 160.0f};
    EXPECT_EQ(layer().am().createBanner("am-unit-a", AdSize::fullWidthAdaptive(), AdPosition::Top)->placement(world.screen()),
              (PixelRect{0, 0, 2000, 90}));
}

struct RefusalCase {
    bool start;
    std::string appId;
    std::string unitId;
    std::string message;
};

class AmRefusals : public AdKitTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AmRefusals, FailTheLoadWithTheReason) {
    if (GetParam().start) layer().am().start(GetParam().appId);
    auto banner = layer().am().createBanner(GetParam().unitId, AdSize::fullWidthAdaptive(), AdPosition::Top);
    // Stays "none" if the handler is not called, so one comparison covers both the refusals and
    // the accepted case.
    std::string failed = "none";
    banner->handlers.failedToLoad = [&](const std::string& message) { failed = message; };
    banner->loadAd();
    run(0.6f);
    EXPECT_EQ(failed, GetParam().message);
    EXPECT_EQ(layer().showing().empty(), GetParam().message != "none");
}

// Only the last row is accepted. A bare "am-unit-" with nothing after it is refused, and the
// message quotes the id as given.
INSTANTIATE_TEST_SUITE_P(Ids, AmRefusals,
                         ::testing::Values(RefusalCase{false, "", "am-unit-a", "AM was not started"},
                                           RefusalCase{true, "app-7", "am-unit-a", "Invalid application id \"app-7\""},
                                           RefusalCase{true, "", "am-unit-a", "Invalid application id \"\""},
                                           RefusalCase{true, "am-app-1", "am-unit-", "Invalid ad unit id \"am-unit-\""},
                                           RefusalCase{true, "am-app-1", "am-unit-A/1", "Invalid ad unit id \"am-unit-A/1\""},
                                           RefusalCase{true, "am-app-1", "am-unit-ok-1", "none"}));

TEST_F(AmNetworkTest, BannerIsOnScreenWhileLoadedAndVisible) {
    layer().am().start("am-app-test");
    auto banner = layer().am().createBanner("am-unit-test-banner", AdSize::fullWidthAdaptive(), AdPosition::Bottom);
    banner->loadAd();
    EXPECT_TRUE(layer().showing().empty());
    run(0.6f);
    ASSERT_EQ(layer().showing().size(), 1u);
    EXPECT_TRUE(layer().showing()[0].testAd);
    // hide() and show() act at once, without a step or a new load; the loaded ad is kept while
    // hidden.
    banner->hide();
    EXPECT_TRUE(layer().showing().empty());
    banner->show();
    EXPECT_EQ(layer().showing().size(), 1u);
    banner->destroy();
    EXPECT_TRUE(layer().showing().empty());
}

TEST_F(AmNetworkTest, ClickOnABannerOpensTheAdvertAndComesBack) {
    layer().am().start("am-app-test");
    auto banner = layer().am().createBanner("am-unit-test-banner", AdSize::fullWidthAdaptive(), AdPosition::Top);
    banner->handlers.opening = hear("opening");
    banner->handlers.leavingApplication = hear("leaving");
    banner->handlers.closed = hear("closed");
    banner->loadAd();
    run(0.6f);
    EXPECT_FALSE(layer().click(640, 700)) << "below the banner";
    EXPECT_TRUE(layer().click(640, 10));
    // A banner click plays the whole trip inside click(): the three callbacks arrive in this order
    // with no step between.
    EXPECT_EQ(take(), (std::vector<std::string>{"opening", "leaving", "closed"}));
}

TEST_F(AmNetworkTest, ImpossibleBannersAndDestroyedOnesRaiseErrors) {
    AmNetwork& am = layer().am();
    EXPECT_THROW(am.createBanner("am-unit-a", AdSize{0, 50}, AdPosition::Top), std::invalid_argument);
    EXPECT_THROW(am.createBanner("am-unit-a", AdSize{240, 200}, -1, 0), std::invalid_argument);
    // The point 0, 0 is valid where -1 is not. Bad sizes and points raise invalid_argument, while
    // using a destroyed banner raises logic_error.
    auto banner = am.createBanner("am-unit-a", AdSize{240, 200}, 0, 0);
    banner->destroy();
    EXPECT_THROW(banner->show(), std::logic_error);
    EXPECT_THROW(banner->hide(), std::logic_error);
}

TEST_F(AmNetworkTest, OneSharedRewardedVideoLoadsFromTheUnitOfEachRequest) {
    AmNetwork& am = layer().am();
    am.start("am-app-test");
    EXPECT_EQ(&am.rewardedVideo(), &layer().am().rewardedVideo());
    am.rewardedVideo().loadAd("am-unit-first");
    run(0.6f);
    am.rewardedVideo().show();
    step();
    am.rewardedVideo().loadAd("am-unit-second");
    EXPECT_EQ(am.rewardedVideo().unitId(), "am-unit-first") << "a request while it plays is ignored";
    // The video lasts 2 s, so 3 s see it end, and only then does a request change the unit.
    // unitId() gives the new id at once, before the load has answered.
    run(3.0f);
    am.rewardedVideo().loadAd("am-unit-second");
    EXPECT_EQ(am.rewardedVideo().unitId(), "am-unit-second");
}

} // namespace
} // namespace vellorin::testing
