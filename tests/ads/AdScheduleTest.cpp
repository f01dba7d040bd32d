// The mission's part of the game's ad schedule, headless: pause, resume, the defeat menu, victory and the
// respawn each bring up or take down what they should, and ads run on real time while the game clock stands.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsFixture.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"

namespace vellorin::testing {
namespace {

class AdScheduleTest : public AdsWorld {
protected:
    AdScheduleTest() { prefs.setInt(prefkeys::ArmourEquipped, 10); }
    ~AdScheduleTest() override { AudioListener::pause = false; }
    void startMission() {
        ads().configure(settings);
        loadMission("Level1");
        run(0.3f);
        ASSERT_TRUE(banners().empty()) << "a mission starts without banners";
    }
    void pressBack() {
        Input::of(world).key(KeyCode::Escape, true);
        step();
        Input::of(world).key(KeyCode::Escape, false);
        step();
    }
    // A full-screen ad, the banner strip and the rectangle banner, as the pause and result screens ask for.
    void expectResultAds(const char* when) {
        EXPECT_EQ(fullScreen(), std::vector<std::string>{"UN video"}) << when;
        std::vector<AdFormat> formats;
        for (const ShownAd& b : banners()) formats.push_back(b.format);
        std::sort(formats.begin(), formats.end());
        EXPECT_EQ(formats, (std::vector<AdFormat>{AdFormat::Banner, AdFormat::RectangleBanner})) << when;
    }
};

TEST_F(AdScheduleTest, PauseBringsTheAdsUpOnRealTimeAndResumeTakesTheBannersDown) {
    startMission();
    pressBack();
    ASSERT_EQ(world.time().timeScale, 0.0f);
    run(0.3f);
    expectResultAds("paused");
    const double clock = world.time().time;
    run(2.5f);
    EXPECT_TRUE(fullScreen().empty()) << "the video ran its course with the game clock stopped";
    EXPECT_EQ(world.time().time, clock);
    pressBack();
    EXPECT_TRUE(banners().empty());
}

TEST_F(AdScheduleTest, DefeatMenuShowsTheResultAdsOncePerMission) {
    startMission();
    setHealth(0.0f);
    run(1.0f);
    EXPECT_TRUE(fullScreen().empty()) << "no ad during the respawn offer";
    EXPECT_GT(runUntil([&] { return !fullScreen().empty(); }, 6.0f), 4.0f);
    run(0.3f);
    expectResultAds("defeat menu");
    run(8.0f);
    EXPECT_TRUE(fullScreen().empty()) << "asked for once, not again";
}

TEST_F(AdScheduleTest, VictoryShowsTheResultAds) {
    startMission();
    kill();
    EXPECT_GT(runUntil([&] { return !fullScreen().empty(); }, 6.0f), 4.0f);
    run(0.3f);
    expectResultAds("victory");
}

TEST_F(AdScheduleTest, RespawnTakesTheBannersDown) {
    startMission();
    setHealth(0.0f);
    run(7.0f);
    ASSERT_FALSE(banners().empty());
    controller().respawnReward();
    EXPECT_TRUE(banners().empty());
}

} // namespace
} // namespace vellorin::testing
