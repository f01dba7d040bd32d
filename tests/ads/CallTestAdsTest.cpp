// The ad test panel scene on the game's own content: each button, tapped by name, writes its line and drives
// its operation of the manager; the panel's way back to the menus; and the panel with the game's real ad
// configuration, which reads cleanly.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "ads/CallTestAds.h"
#include "core/MissionState.h"
#include "engine/input/InputScript.h"

namespace vellorin::testing {
namespace {

// The real content, every ad filling quickly so each button has something to show.
class CallTestAdsPanel : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the log is already capturing when the content is
    // read and the world exists before setUpWorld is handed it. The ad settings are configured
    // here, ahead of any scene, because the manager that a scene brings starts the networks
    // straight away.
    CallTestAdsPanel() : prefs(Prefs::inMemory()), scenes(setUpWorld(world, VELLORIN_CONTENT_DIR)) {
        MissionState::reset();
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
        AdSettings settings = AdSettings::load(VELLORIN_CONTENT_DIR "/ads");
        // Only the fill rate and load time of each kind are overridden. The ids and everything
        // else stay as the content's files give them, which is what lets a test judge the real
        // configuration.
        for (const KindRef& k : allKinds) {
            settings.set(k.network, k.kind).fillRate = 1.0f;
            settings.set(k.network, k.kind).loadSeconds = 0.2f;
        }
        AdLayer::of(world).configure(settings);
    }
    // MissionState is reached without an object and so outlives the world. Resetting it here as
    // well as in the constructor keeps one test's mission from reaching the next.
    ~CallTestAdsPanel() override { MissionState::reset(); }

    // Steps whole frames of 1/60 s. Adding 0.5 rounds to the nearest count, so 0.2 s gives 12
    // frames even when the float product lands slightly beside 12.
    void run(float seconds) {
        for (int i = static_cast<int>(seconds * 60.0f + 0.5f); i > 0; --i) world.step(1.0f / 60.0f);
    }

    LogCapture log;
    // Declared above the world, which is given a pointer to it. Destruction runs in reverse order,
    // so the prefs are still there while the world is torn down.
    Prefs prefs;
    World world;
    SceneManager& scenes;
};

TEST_F(CallTestAdsPanel, LoadsWithItsOwnManagerAndTheGamesConfiguration) {
    scenes.loadNow("CallTestAds");
    run(0.5f);
    adsManager* ads = adsManager::Instance(world);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->adsType, AdsType::TestAds);
    // The constructor's settings were local to it, so the files are read a second time to have
    // something to compare with.
    const AdSettings configured = AdSettings::load(VELLORIN_CONTENT_DIR "/ads");
    EXPECT_EQ(ads->BannerId, configured.testIds.BannerId);
    // Two empty ids would also compare equal, so the match above proves nothing without this.
    EXPECT_FALSE(ads->BannerId.empty());
    EXPECT_FALSE(log.contains("ad settings:")) << "the game's ad files read cleanly";
    EXPECT_FALSE(log.contains("analytics settings:"));
    EXPECT_FALSE(log.contains("failed to load")) << "test ids are well formed for every network";
}

// One button and what a tap on it must cause. The line has to be logged exactly once, while the
// call is only the beginning of the first network call, so ids after it don't matter.
struct ButtonCase {
    const char* button;
    const char* line;
    const char* call; // the network call it leads to; "" for none
};

class CallTestAdsButtons : public CallTestAdsPanel, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(CallTestAdsButtons, WriteTheirLineAndCallTheManager) {
    scenes.loadNow("CallTestAds");
    run(0.5f);
    // Empties the list of calls made while the scene started, so that the first call found later
    // is the one the tap caused.
    AdLayer::of(world).takeCalls();
    // The button names contain spaces, hence the escaped quotes. The tap comes 0.05 s into the
    // script and the 0.2 s run below leaves time for its effects.
    ASSERT_TRUE(InputScript::of(world).play("at 0.05 tap \"" + std::string(GetParam().button) + "\""));
    run(0.2f);
    EXPECT_EQ(log.count(GetParam().line), 1u);
    const std::vector<std::string> calls = AdLayer::of(world).takeCalls();
    const std::string call = GetParam().call;
    if (call.empty()) {
        // The streamed front() is evaluated only when the expectation fails, and then the list has
        // at least one entry.
        EXPECT_TRUE(calls.empty()) << calls.front();
        return;
    }
    ASSERT_FALSE(calls.empty());
    // Compares the beginning of the first call only. Show Banner, for example, is expected to open
    // with a destroy of the old banner, and whatever follows that is not checked. A call shorter
    // than the expected text simply compares unequal.
    EXPECT_EQ(calls.front().substr(0, call.size()), call);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, CallTestAdsButtons,
    ::testing::Values(ButtonCase{"Show Banner Button", "Banner Show", "AM banner destroy"},
                      ButtonCase{"Hide Banner Button", "Banner Hide", "AM banner hide"},
                      ButtonCase{"Show Rect Banner Button", "Rect Banner Show", "AM rectBanner show"},
                      ButtonCase{"Hide Rect Banner Button", "Rect Banner Hide", "AM rectBanner hide"},
                      ButtonCase{"AM Interstitial Button", "Interstitial Ad Show", "AM interstitial show"},
                      ButtonCase{"FB Interstitial Button", "Interstitial Ad Show", "FB interstitial show"},
                      ButtonCase{"IS Interstitial Button", "Interstitial Ad Show", "AM interstitial show"},
                      ButtonCase{"Interstitial Without Video Button", "Interstitial Ad Without Video Show",
                                 "AM interstitialWithoutVideo show"},
                      ButtonCase{"UN Rewarded Button", "Rewarded Ad Show", "UN show rewardedVideo"},
                      ButtonCase{"Rewarded Video Button", "Show Rewarded Video", "UN show rewardedVideo"},
                      ButtonCase{"AM Rewarded Video Button", "AM Rewarded Video button pressed", "AM rewardedVideo show"},
                      ButtonCase{"FB Rewarded Button", "Rewarded Ad Show", "FB rewardedVideo show"},
                      ButtonCase{"IS Rewarded Button", "Rewarded Ad Show", ""},
                      ButtonCase{"Print One Button", "Print one button pressed", ""}),
    [](const ::testing::TestParamInfo<ButtonCase>& param) {
        // Test names may not contain spaces, so only letters and digits are kept: "Show Banner
        // Button" becomes ShowBannerButton. Two buttons that differ only in punctuation would end
        // up with the same name, which gtest refuses.
        std::string name;
        for (char c : std::string(param.param.button))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

class CallTestAdsTest : public AdsWorld {};

TEST_F(CallTestAdsTest, ClickLeavesForTheSplashOrTheMenuAndIgnoresAnythingElse) {
    startAds();
    GameObject& object = world.createObject("Panel");
    // Each click may load another scene, and the panel is used again on the next round of the
    // loop, so it has to survive the loads.
    world.dontDestroyOnLoad(object);
    CallTestAds& panel = object.addComponent<CallTestAds>();
    // The order of the rows matters. "settings" comes right after "back_to_main", so its 0 means
    // that the scene stayed where it was.
    for (const auto& [argument, index] : std::vector<std::pair<std::string, int>>{
             {"game_play", 1}, {"back_to_main", 0}, {"settings", 0}}) {
        ASSERT_TRUE(panel.call("OnBtnClick", argument));
        step();
        EXPECT_EQ(scenes.activeSceneIndex(), index) << argument;
    }
}

// No scene is loaded here, so no manager exists. One banner and one rewarded button stand for the
// two sorts of operation, and neither may reach the network layer.
TEST_F(CallTestAdsTest, WithoutAManagerTheButtonsOnlyWriteTheirLines) {
    CallTestAds& panel = world.createObject("Panel").addComponent<CallTestAds>();
    panel.OnBtnShowBanner();
    panel.OnBtnShowUNRewarded();
    EXPECT_TRUE(log.contains("Banner Show"));
    EXPECT_TRUE(log.contains("Rewarded Ad Show"));
    EXPECT_TRUE(ads().calls().empty());
}

} // namespace
} // namespace vellorin::testing
