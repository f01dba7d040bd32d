// The real first mission with the shipped ad settings (content/ads/networks.json: rewarded videos of 15 s):
// the respawn offer waits while the player watches; a watched video revives him into live play with the defeat
// menu and the dialogue gone; a skipped or failed one leads to the defeat menu. Each mission result reaches
// analytics once per visit, however many frames it stands.
#include "scenario/MissionWorld.h"

#include <algorithm>
#include <optional>

#include "engine/kit/AdLayer.h"
#include "engine/kit/AdSettings.h"

namespace vellorin::testing {
namespace {

constexpr float shippedVideoSeconds = 15.0f;

class Level1ResultTest : public MissionWorld {
protected:
    Level1ResultTest() : MissionWorld(VELLORIN_CONTENT_DIR) {}

    // The splash brings the ad manager, which starts the networks on the shipped settings (the rewarded
    // video's ending changed when asked); then the mission, past its briefing, as a returning player.
    void begin(std::optional<AdOutcome> rewardedEnds = std::nullopt) {
        AdSettings settings = AdSettings::load(std::filesystem::path(VELLORIN_CONTENT_DIR) / "ads");
        if (rewardedEnds) settings.set(AdNetworkCode::UN, "rewardedVideo").outcome = *rewardedEnds;
        AdLayer::of(world).configure(settings);
        prefs.setString("FirstTime", "False");
        scenes.loadNow("Splash");
        run(4.0f); // the networks load their ads
        start(10);
        skipBriefing();
    }
    const AdBehaviour& rewarded() {
        return AdLayer::of(world).settings().behaviour(AdNetworkCode::UN, "rewardedVideo");
    }
    void setHealth(float scale) {
        Transform& bar = controller().healthBar->transform();
        bar.setLocalScale({scale, bar.localScale().y, bar.localScale().z});
    }
    bool videoOnScreen() {
        for (const ShownAd& ad : AdLayer::of(world).showing())
            if (ad.format == AdFormat::RewardedVideo) return true;
        return false;
    }
    // Health to nothing, then the offer; the player taps its watch button.
    void dieAndWatch() {
        setHealth(0.0f);
        ASSERT_GT(runUntil([&] { return shown("RewardedPanel"); }, 2.0f), 0.0f);
        play("at 0 tap \"Watch Video Button\"\n");
    }
    static bool up(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
    long count(const std::string& event) {
        const auto all = events();
        return std::count(all.begin(), all.end(), event);
    }
};

TEST_F(Level1ResultTest, TheShippedRewardedVideoOutlastsTheFiveSecondOffer) {
    begin();
    EXPECT_FLOAT_EQ(rewarded().videoSeconds, shippedVideoSeconds);
    EXPECT_EQ(rewarded().outcome, AdOutcome::Watched);
}

TEST_F(Level1ResultTest, AWatchedVideoRevivesThePlayerIntoLivePlay) {
    begin();
    const int cashBefore = cash();
    dieAndWatch();
    ASSERT_TRUE(videoOnScreen()) << "a rewarded video is ready with the shipped settings";
    // Well past the five seconds of the offer, the player still watches: no defeat menu, nothing paid.
    run(8.0f);
    EXPECT_TRUE(videoOnScreen());
    EXPECT_TRUE(GameController::isGameOver);
    EXPECT_FALSE(shown("MissionFailedMenu"));
    EXPECT_TRUE(shown("RewardedPanel")) << "the offer waits for the video";
    EXPECT_EQ(cash(), cashBefore);

    ASSERT_GT(runUntil([&] { return !videoOnScreen(); }, shippedVideoSeconds), 0.0f);
    step();
    EXPECT_FALSE(GameController::isGameOver);
    EXPECT_FLOAT_EQ(health(), 1.0f);
    EXPECT_FALSE(shown("MissionFailedMenu"));
    EXPECT_FALSE(up(controller().DialogueCanvas));
    EXPECT_FALSE(shown("RewardedPanel"));
    EXPECT_FALSE(up(controller().deathCamera));
    EXPECT_TRUE(up(controller().GamePlayCanvas)) << "the gameplay HUD is back";
    EXPECT_TRUE(shown("M24_Gun")) << "the rifle is back in the player's hands";
    EXPECT_TRUE(controller().controlsScript->enabled());

    // Nothing left over from the death lands on the new life.
    run(10.0f);
    EXPECT_FALSE(GameController::isGameOver);
    EXPECT_FALSE(shown("MissionFailedMenu"));
    EXPECT_FALSE(up(controller().DialogueCanvas));
    EXPECT_TRUE(shown("M24_Gun"));
    EXPECT_EQ(cash(), cashBefore) << "no defeat pay-out";
    EXPECT_EQ(count("Mission1Failed"), 1);
}

struct Unrewarded {
    AdOutcome ending;
    float latestMenu; // seconds after the watch tap
};

class Level1UnrewardedTest : public Level1ResultTest, public ::testing::WithParamInterface<Unrewarded> {};

TEST_P(Level1UnrewardedTest, AVideoThatEarnsNothingLeadsToTheDefeatMenu) {
    begin(GetParam().ending);
    dieAndWatch();
    const float menu = runUntil([&] { return shown("MissionFailedMenu"); }, 20.0f);
    ASSERT_GT(menu, 0.0f);
    EXPECT_LT(menu, GetParam().latestMenu);
    EXPECT_FALSE(videoOnScreen());
    EXPECT_TRUE(GameController::isGameOver);
    EXPECT_FALSE(shown("RewardedPanel"));
    run(shippedVideoSeconds);
    EXPECT_TRUE(GameController::isGameOver) << "no respawn afterwards";
    EXPECT_TRUE(shown("MissionFailedMenu"));
}

// A skip comes when the skip button shows (5 s) and the menu follows at once; a video that cannot play ends
// nothing early, so the offer runs its five seconds.
INSTANTIATE_TEST_SUITE_P(Endings, Level1UnrewardedTest,
                         ::testing::Values(Unrewarded{AdOutcome::Skipped, 5.6f}, Unrewarded{AdOutcome::Failed, 5.6f}),
                         [](const ::testing::TestParamInfo<Unrewarded>& param) {
                             return std::string(adOutcomeName(param.param.ending));
                         });

TEST_F(Level1ResultTest, ADefeatIsReportedOnceHoweverLongItsMenuStands) {
    begin();
    setHealth(0.0f);
    ASSERT_GT(runUntil([&] { return shown("MissionFailedMenu"); }, 10.0f), 0.0f);
    run(10.0f);
    EXPECT_EQ(count("Mission1Failed"), 1);
    EXPECT_EQ(count("Mission1Completed"), 0);
    EXPECT_TRUE(log.contains("Level1: mission lost"));
}

TEST_F(Level1ResultTest, AVictoryIsReportedOnceHoweverLongItsMenuStands) {
    begin();
    for (GameObject* soldier : world.findAllWithTag("EnemyRoot")) soldier->destroy();
    ASSERT_GT(runUntil([&] { return shown("MissionCompleteMenu"); }, 10.0f), 0.0f);
    run(10.0f);
    EXPECT_EQ(count("Mission1Completed"), 1);
    EXPECT_EQ(count("Mission1Failed"), 0);
    EXPECT_EQ(prefs.getString(prefkeys::levelClear(1)), prefkeys::cleared);
    EXPECT_TRUE(log.contains("Level1: mission won"));
}

TEST_F(Level1ResultTest, EveryPauseIsReported) {
    begin();
    for (int i = 0; i < 2; ++i) {
        play("at 0 tap \"Pause Button\"\n");
        play("at 0 tap \"Resume Button\"\n");
    }
    EXPECT_EQ(count("Mission1Paused"), 2);
}

} // namespace
} // namespace vellorin::testing
