// The ad layer: size units, load timing on real time, fills from its own seed, callbacks on the frame step
// only, how a shown ad ends headless and in the window, and what a click or the back key does.
#include <cmath>

#include "engine/kit/AdKitFixture.h"
#include "engine/kit/AmNetwork.h"
#include "engine/kit/FbNetwork.h"

namespace vellorin::testing {
namespace {

// Checks the ad layer by stepping a world frame by frame and comparing the callbacks heard with a
// list. AdLayerTest adds an interstitial factory whose handlers write into the shared `heard`
// list. The usual path is loadAd(), enough steps for the load time, show(), one step to open, and
// then time or the player ends the ad. Calls to take() between the stages keep their callbacks
// apart, so adding or moving one changes what a later check sees.
struct FactorCase {
    float dpi;
    int factor;
};

class AdDensityFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(AdDensityFactor, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(adDensityFactor(GetParam().dpi), GetParam().factor);
}

// The factor is dpi / 160 rounded: 240 gives 1.5 and goes up to 2, 400 gives 2.5 and goes down to
// 2, 560 gives 3.5 and goes up to 4, and 80 gives 0.5 and goes to 0. Zero, negative and NaN
// densities give 0.
INSTANTIATE_TEST_SUITE_P(Dpi, AdDensityFactor,
                         ::testing::Values(FactorCase{80, 0}, FactorCase{96, 1}, FactorCase{160, 1}, FactorCase{240, 2},
                                           FactorCase{320, 2}, FactorCase{400, 2}, FactorCase{480, 3},
                                           FactorCase{560, 4}, FactorCase{640, 4}, FactorCase{0, 0},
                                           FactorCase{-160, 0}, FactorCase{NAN, 0}));

class AdLayerTest : public AdKitTest {
protected:
    AdLayerTest() { layer().am().start("am-app-test"); }
    std::shared_ptr<AmInterstitial> interstitial(bool video = false) {
        auto made = layer().am().createInterstitial("am-unit-test-interstitial", video);
        made->handlers.loaded = hear("loaded");
        made->handlers.failedToLoad = [this](const std::string& m) { heard.push_back("failed: " + m); };
        made->handlers.opening = hear("opening");
        made->handlers.closed = hear("closed");
        made->handlers.leavingApplication = hear("leaving");
        return made;
    }
};

TEST_F(AdLayerTest, LoadAnswersOnTheFrameItsTimeRunsOutAlsoWhileTheGameIsPaused) {
    world.time().timeScale = 0.0f;
    auto ad = interstitial();
    ad->loadAd();
    // The load takes 0.5 s, or 30 frames. 28 steps are too few and 31 are enough; the slack
    // absorbs float rounding. With timeScale 0 the game clock stands still, so the wait must count
    // real time.
    run(0.5f - 2 * frame);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(ad->isLoading());
    run(3 * frame);
    EXPECT_EQ(take(), std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(AdLayerTest, CallbacksNeverComeInsideTheCallThatCausedThem) {
    settings.defaults.loadSeconds = 0.0f;
    apply();
    auto ad = interstitial();
    ad->loadAd();
    EXPECT_TRUE(take().empty());
    step();
    EXPECT_EQ(take(), std::vector<std::string>{"loaded"});
    ad->show();
    EXPECT_TRUE(take().empty());
    step();
    EXPECT_EQ(take(), std::vector<std::string>{"opening"});
}

TEST_F(AdLayerTest, ARequestInFlightIsReplacedByTheNext) {
    auto ad = interstitial();
    ad->loadAd();
    run(0.4f);
    // Restarts the wait: the first request was due at 0.5 s, the second is due at 0.9 s. Nothing
    // may arrive by 0.8 s, and one answer must by 1.0 s.
    ad->loadAd();
    run(0.4f);
    EXPECT_TRUE(take().empty());
    run(0.2f);
    EXPECT_EQ(take(), std::vector<std::string>{"loaded"}) << "one answer";
}

// Loads 400 fresh interstitials, one per step, and counts how many filled. With a load time of 0 a
// single step is enough to answer each request. If given, `order` gets the result of every try, so
// two runs can be compared draw by draw.
int fills(World& world, float rate, std::uint64_t seed, std::vector<bool>* order = nullptr) {
    AdSettings s;
    s.seed = seed;
    s.defaults.loadSeconds = 0.0f;
    s.defaults.fillRate = rate;
    AdLayer& layer = AdLayer::of(world);
    layer.configure(s);
    layer.am().start("am-app-test");
    int filled = 0;
    for (int i = 0; i < 400; ++i) {
        auto ad = layer.am().createInterstitial("am-unit-test-interstitial", false);
        ad->loadAd();
        world.step(1.0f / 60.0f);
        filled += ad->isLoaded() ? 1 : 0;
        if (order) order->push_back(ad->isLoaded());
    }
    return filled;
}

TEST_F(AdLayerTest, FillRateIsDrawnFromTheLayersOwnSeed) {
    std::vector<bool> first, second, other;
    const int filled = fills(world, 0.3f, 7, &first);
    // 400 tries at 0.3 average 120 with a standard deviation of about 9, so both bounds lie some
    // four deviations away and another seed should rarely cross them.
    EXPECT_GT(filled, 80);
    EXPECT_LT(filled, 160);
    World again, seeded;
    fills(again, 0.3f, 7, &second);
    fills(seeded, 0.3f, 8, &other);
    EXPECT_EQ(first, second) << "same seed, same fills";
    EXPECT_NE(first, other);
    // Compares the next number with that of a brand new world; 400 draws from the game's generator
    // would have moved it on.
    EXPECT_EQ(world.random().next(), World().random().next()) << "the game's generator is untouched";
    World none, all;
    EXPECT_EQ(fills(none, 0.0f, 1), 0);
    EXPECT_EQ(fills(all, 1.0f, 1), 400);
}

TEST_F(AdLayerTest, FailedLoadCarriesTheConfiguredMessage) {
    settings.defaults.fillRate = 0.0f;
    settings.defaults.failureMessage = "Network busy";
    apply();
    auto ad = interstitial();
    ad->loadAd();
    run(0.6f);
    EXPECT_EQ(take(), std::vector<std::string>{"failed: Network busy"});
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(AdLayerTest, HeadlessStillAdClosesAfterItsTimeOnScreen) {
    auto ad = interstitial();
    ad->loadAd();
    run(0.6f);
    take();
    ad->show();
    step();
    ASSERT_EQ(layer().showing().size(), 1u);
    const ShownAd shown = top();
    EXPECT_EQ(shown.format, AdFormat::Interstitial);
    EXPECT_EQ(shown.rect, (PixelRect{0, 0, 1280, 720}));
    EXPECT_TRUE(shown.canClose);
    EXPECT_FALSE(shown.video);
    // Together with the step above, 59 of the 60 frames in showSeconds have run, so the ad is
    // still up; the two further frames pass the limit.
    run(1.0f - 2 * frame);
    EXPECT_EQ(take(), std::vector<std::string>{"opening"});
    run(2 * frame);
    EXPECT_EQ(take(), std::vector<std::string>{"closed"});
    EXPECT_TRUE(layer().showing().empty());
    EXPECT_FALSE(ad->isLoaded()) << "a shown ad is spent";
}

// One way for a rewarded video to end: the configured outcome, the callbacks expected in order,
// and the time on screen, which is 0 for a show that fails.
struct EndingCase {
    AdOutcome outcome;
    std::vector<std::string> heard;
    float endsAfter; // seconds on screen
};

class AdLayerEndings : public AdLayerTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(AdLayerEndings, RewardedVideoEndsAsConfigured) {
    // Only the outcome is overridden for this kind; the expected times still come from the
    // fixture's defaults, videoSeconds 2.0 when watched and skipAfterSeconds 1.0 when skipped.
    settings.set(AdNetworkCode::AM, "rewardedVideo").outcome = GetParam().outcome;
    apply();
    AmRewardedVideo& video = layer().am().rewardedVideo();
    video.handlers.opening = hear("opening");
    video.handlers.started = hear("started");
    video.handlers.rewarded = [this](int amount, const std::string& type) {
        heard.push_back("rewarded " + std::to_string(amount) + " " + type);
    };
    video.handlers.closed = hear("closed");
    video.loadAd("am-unit-test-rewarded");
    run(0.6f);
    video.show();
    float seconds = 0.0f;
    // The 5 s cap keeps an ad that does not end from hanging the test, which then fails on the
    // time instead.
    while (!layer().showing().empty() && seconds < 5.0f) {
        step();
        seconds += frame;
    }
    EXPECT_EQ(take(), GetParam().heard);
    EXPECT_NEAR(seconds, GetParam().endsAfter, 2.5f * frame);
    EXPECT_FALSE(video.isLoaded());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdLayerEndings,
    ::testing::Values(EndingCase{AdOutcome::Watched, {"opening", "started", "rewarded 1 respawn", "closed"}, 2.0f},
                      EndingCase{AdOutcome::Skipped, {"opening", "started", "closed"}, 1.0f},
                      EndingCase{AdOutcome::Failed, {}, 0.0f}));

TEST_F(AdLayerTest, InTheWindowOnlyThePlayerEndsAnAd) {
    layer().setInteractive(true);
    auto ad = interstitial();
    ad->loadAd();
    run(0.6f);
    ad->show();
    // Thirty seconds is far past the showSeconds of 1 s at which a headless ad closes by itself;
    // with setInteractive(true) it stays up.
    run(30.0f);
    ASSERT_EQ(layer().showing().size(), 1u);
    const ShownAd shown = top();
    EXPECT_TRUE(layer().click(640, 360)) << "a click on the advert is the ad's";
    EXPECT_EQ(take(), (std::vector<std::string>{"loaded", "opening", "leaving"}));
    EXPECT_FALSE(layer().press(shown.id, AdControl::Skip)) << "a still ad has no skip button";
    const PixelRect close = shown.closeButton;
    EXPECT_GT(close.x, 640);
    EXPECT_LT(close.y, 100);
    // One pixel in from the button's top left corner. The closed callback is there without a step
    // in between, as player input is answered within the call.
    EXPECT_TRUE(layer().click(static_cast<float>(close.x + 1), static_cast<float>(close.y + 1)));
    EXPECT_EQ(take(), std::vector<std::string>{"closed"});
    EXPECT_TRUE(layer().showing().empty());
    EXPECT_FALSE(layer().click(640, 360)) << "with nothing up, clicks are the game's";
}

TEST_F(AdLayerTest, VideoInTheWindowCountsDownThenOffersItsClose) {
    layer().setInteractive(true);
    auto ad = interstitial(true);
    ad->loadAd();
    run(0.6f);
    ad->show();
    run(0.5f);
    ShownAd shown = top();
    EXPECT_TRUE(shown.video);
    EXPECT_NEAR(shown.countdown(), 1.5f, 2 * frame);
    EXPECT_FALSE(shown.canClose);
    EXPECT_FALSE(layer().press(shown.id, AdControl::Close));
    run(2.0f);
    shown = top();
    EXPECT_EQ(shown.countdown(), 0.0f);
    EXPECT_TRUE(shown.canClose);
    EXPECT_FALSE(shown.canSkip);
    EXPECT_TRUE(layer().press(shown.id, AdControl::Close));
    EXPECT_EQ(take().back(), "closed");
}

TEST_F(AdLayerTest, BackKeyTakesTheTopAdAwayWithoutItsClose) {
    layer().setInteractive(true);
    layer().fb().initialize();
    GameObject& receiver = world.createObject("Receiver");
    auto ad = layer().fb().createRewardedVideo("fb-pl-test-rewarded");
    ad->registerReceiver(receiver);
    ad->callbacks.closed = hear("closed");
    ad->callbacks.windowDestroyed = hear("window destroyed");
    ad->load();
    run(0.6f);
    EXPECT_FALSE(layer().back()) << "nothing up";
    ad->show();
    step();
    EXPECT_TRUE(layer().back());
    // Only windowDestroyed arrives, although a closed handler is set too, so a game that resumes
    // on closed alone would not hear of this exit.
    EXPECT_EQ(take(), std::vector<std::string>{"window destroyed"});
    EXPECT_FALSE(layer().fullScreenAdShowing());
}

TEST_F(AdLayerTest, ADroppedOrDestroyedAdIsSilentAndGone) {
    auto dropped = interstitial();
    auto destroyed = interstitial();
    dropped->loadAd();
    destroyed->loadAd();
    // Both loads are still in flight here. Releasing the test's pointer and calling destroy() must
    // each cancel the pending answer, and a destroyed ad ignores later loads.
    dropped.reset();
    destroyed->destroy();
    run(1.0f);
    EXPECT_TRUE(take().empty());
    destroyed->loadAd();
    run(1.0f);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(destroyed->isLoaded());
}

TEST_F(AdLayerTest, CallsAreNotedInOrder) {
    layer().takeCalls();
    auto ad = interstitial();
    ad->loadAd();
    run(0.6f);
    ad->show();
    ad->destroy();
    // The show is noted although no step follows it: commands are noted when called, while
    // "loaded" is noted once the load time has run.
    EXPECT_EQ(layer().takeCalls(), (std::vector<std::string>{"AM interstitialWithoutVideo create am-unit-test-interstitial",
                                                             "AM interstitialWithoutVideo request am-unit-test-interstitial",
                                                             "AM interstitialWithoutVideo loaded",
                                                             "AM interstitialWithoutVideo show",
                                                             "AM interstitialWithoutVideo destroy"}));
    EXPECT_TRUE(layer().calls().empty());
}

} // namespace
} // namespace vellorin::testing
