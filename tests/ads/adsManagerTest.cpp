// The ad manager: one per process whatever the scenes bring along, networks started once, the show rules over
// a scripted ad layer, the respawn reward at most once per watched video, and events into the analytics store.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "ads/adsManager.h"
#include "core/CoreFixture.h"
#include "core/PrefKeys.h"
#include "engine/kit/AdLayer.h"
#include "engine/kit/AnalyticsSink.h"

namespace vellorin::testing {
namespace {

// An ad layer whose ads load when the test says so, and which keeps a note of every call.
class ScriptedAdLayer : public AdLayer {
public:
    std::map<AdKind, bool> loaded;
    std::vector<std::string> calls;
    RewardedDone rewardedDone;

    bool isLoaded(AdKind kind) const override {
        auto it = loaded.find(kind);
        return it != loaded.end() && it->second;
    }
    void request(AdKind kind) override { calls.push_back(std::string("request ") + adKindName(kind)); }
    void show(AdKind kind) override {
        calls.push_back(std::string("show ") + adKindName(kind));
        if (kind != AdKind::Banner && kind != AdKind::RectBanner) loaded[kind] = false;
    }
    void hide(AdKind kind) override { calls.push_back(std::string("hide ") + adKindName(kind)); }
    void showRewarded(RewardedDone done) override {
        calls.push_back("show rewarded video");
        loaded[AdKind::RewardedVideo] = false;
        rewardedDone = std::move(done);
    }
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

class adsManagerTest : public CoreWorld {
protected:
    ScriptedAdLayer& scripted() {
        if (!layer) layer = &static_cast<ScriptedAdLayer&>(AdLayer::install(world, std::make_unique<ScriptedAdLayer>()));
        return *layer;
    }
    adsManager& manager() {
        adsManager* found = adsManager::Instance(world);
        if (!found) throw std::runtime_error("no ad manager");
        return *found;
    }
    ScriptedAdLayer* layer = nullptr;
};

TEST_F(adsManagerTest, OneManagerServesEveryScene) {
    scenes.loadNow("Splash");
    step();
    adsManager* first = adsManager::Instance(world);
    ASSERT_NE(first, nullptr);
    GameObject& second = world.createObject("AnotherAdsManager");
    second.addComponent<adsManager>();
    Ref<GameObject> secondRef(&second);
    step();
    EXPECT_FALSE(secondRef) << "a second manager removes itself";
    EXPECT_EQ(adsManager::Instance(world), first);

    scenes.loadScene("Level1");
    step();
    EXPECT_EQ(scenes.activeSceneName(), "Level1");
    EXPECT_EQ(adsManager::Instance(world), first) << "the manager survives scene loads";
}

TEST_F(adsManagerTest, NetworksStartOnceWithTheFirstManager) {
    scripted();
    scenes.loadNow("Splash");
    EXPECT_EQ(scripted().take(), (std::vector<std::string>{"request interstitial", "request interstitial without video",
                                                           "request banner", "request rewarded video",
                                                           "request rectangle banner", "hide rectangle banner"}));
    world.createObject("AnotherAdsManager").addComponent<adsManager>();
    step();
    EXPECT_TRUE(scripted().take().empty());
}

TEST_F(adsManagerTest, InstanceFindsAnUnregisteredManagerAndKeepsItAcrossLoads) {
    GameObject& object = world.createObject("AdsManager");
    object.addComponent<adsManager>();
    adsManager::_instance = nullptr; // as in a scene whose manager never registered
    ASSERT_EQ(adsManager::Instance(world), object.getComponent<adsManager>());
    EXPECT_TRUE(world.survivesLoads(object));

    adsManager::_instance = nullptr;
    object.setActive(false);
    EXPECT_EQ(adsManager::Instance(world), nullptr) << "inactive objects are not found";
}

TEST_F(adsManagerTest, WithNothingLoadedShowsDoNothingAndRequestsAreRecorded) {
    scenes.loadNow("Splash");
    auto& noFill = static_cast<NoFillAdLayer&>(AdLayer::of(world));
    const std::size_t atStart = noFill.requests().size();
    for (int twice = 0; twice < 2; ++twice) {
        manager().showInterstitial();
        manager().ShowInterstitialWithOutVideo();
        manager().ShowFBInterstitial();
        manager().ShowRewardedUNADS();
        manager().hideBanner();
        manager().HideRectBanner();
    }
    EXPECT_EQ(noFill.requests().size(), atStart);
    manager().showBanner();
    manager().ShowRectBanner();
    ASSERT_EQ(noFill.requests().size(), atStart + 2);
    EXPECT_EQ(noFill.requests()[atStart], AdKind::Banner);
    EXPECT_EQ(noFill.requests()[atStart + 1], AdKind::RectBanner);
}

TEST_F(adsManagerTest, ShowRulesFallBackOrRequest) {
    scripted();
    scenes.loadNow("Splash");
    scripted().take();

    manager().ShowRectBanner();
    scripted().loaded[AdKind::RectBanner] = true;
    manager().ShowRectBanner();
    EXPECT_EQ(scripted().take(), (std::vector<std::string>{"request rectangle banner", "show rectangle banner"}));

    scripted().loaded[AdKind::InterstitialWithoutVideo] = true;
    manager().ShowFBInterstitial(); // no interstitial: the one without video stands in
    manager().ShowFBInterstitial(); // neither is left
    EXPECT_EQ(scripted().take(), std::vector<std::string>{"show interstitial without video"});

    scripted().loaded[AdKind::Interstitial] = true;
    manager().showInterstitial();
    manager().showInterstitial();
    EXPECT_EQ(scripted().take(), std::vector<std::string>{"show interstitial"});
}

TEST_F(adsManagerTest, PendingFullScreenAdShowsOnceItHasLoaded) {
    scripted();
    scenes.loadNow("Splash");
    scripted().take();
    manager().ShowAMInterstitial();
    EXPECT_EQ(scripted().take(), std::vector<std::string>{"request interstitial"});
    step();
    EXPECT_TRUE(scripted().take().empty());
    scripted().loaded[AdKind::Interstitial] = true;
    step();
    step();
    EXPECT_EQ(scripted().take(), std::vector<std::string>{"show interstitial"});
    EXPECT_FALSE(manager().showAMInsterstitial);
}

TEST_F(adsManagerTest, WatchedVideoRespawnsTheDeadPlayerOnceSkippedOneNot) {
    scripted();
    prefs.setInt(prefkeys::ArmourEquipped, 10);
    loadMission("Level1");
    GameController& gc = controller();
    setHealth(0.0f);
    run(1.0f);
    ASSERT_TRUE(GameController::isGameOver);
    ASSERT_TRUE(shown(gc.rewardedPanel));

    gc.watchRewardedVideo();
    EXPECT_FALSE(scripted().rewardedDone) << "no video ready: nothing shown";
    scripted().loaded[AdKind::RewardedVideo] = true;
    gc.watchRewardedVideo();
    ASSERT_TRUE(scripted().rewardedDone);
    scripted().rewardedDone(RewardedResult::Skipped);
    EXPECT_TRUE(GameController::isGameOver);
    EXPECT_TRUE(log.contains("No award given. Result was :: Skipped"));

    scripted().loaded[AdKind::RewardedVideo] = true;
    gc.watchRewardedVideo();
    scripted().rewardedDone(RewardedResult::Finished);
    scripted().rewardedDone(RewardedResult::Finished); // a network that reports the end twice
    EXPECT_EQ(log.count("==============  Reward  ==============="), 1u);
    EXPECT_FALSE(GameController::isGameOver);
    EXPECT_FLOAT_EQ(health(), 1.0f);
    EXPECT_FALSE(shown(gc.rewardedPanel));
}

TEST_F(adsManagerTest, RewardWithNoMissionRunningDoesNothingElse) {
    scenes.loadNow("Splash");
    manager().GrantRewards();
    EXPECT_EQ(log.count("==============  Reward  ==============="), 1u);
}

TEST_F(adsManagerTest, EventsGoToTheAnalyticsStoreWithADebugLineWhenAsked) {
    scenes.loadNow("Splash");
    manager().LogEvent("Store Screen opened");
    manager().isDebugLog = false;
    manager().LogEvent("Quit game ");
    EXPECT_EQ(events(), (std::vector<std::string>{"Store Screen opened", "Quit game "}));
    EXPECT_EQ(log.count("Logging an Event: Store Screen opened"), 1u);
    EXPECT_FALSE(log.contains("Logging an Event: Quit game"));
    ASSERT_TRUE(manager().call("LogEvent", std::string("Mission4Failed")));
    EXPECT_EQ(events().back(), "Mission4Failed");
}

} // namespace
} // namespace vellorin::testing
