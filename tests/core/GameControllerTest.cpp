// The mission controller on fixture missions: start, victory and its pay-out, the last mission's lock, defeat,
// the respawn offer and the respawn, the health kit, pause and the back key, and the menus' scene loads.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/CoreFixture.h"
#include "core/PrefKeys.h"
#include "engine/anim/Animation.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace vellorin::testing {
namespace {

// Drives a mission from outside and reads the outcome from the menus, the saved preferences, the
// reported events and the log. The constructor fills the preferences before a scene is loaded, so
// the controller starts with 100 cash, 25 bullets and two kits. A test then loads a mission,
// removes enemies, scales the health bar or presses a key, and steps the world; nothing that waits
// on a frame happens without a step. Many mission flags are static and outlast a scene, so tests
// set them on purpose or rely on the fixtures to clear them.
class GameControllerTest : public CoreWorld {
protected:
    GameControllerTest() {
        prefs.setInt(prefkeys::TotalCash, 100);
        prefs.setInt(prefkeys::TotalBullets, 25);
        prefs.setInt(prefkeys::TotalHealthKits, 2);
        prefs.setInt(prefkeys::ArmourEquipped, 10);
        prefs.setString(prefkeys::SoundOn, "True");
        prefs.setString(prefkeys::MusicOn, "True");
    }
    // The pause flag is static, so a test that ends paused would otherwise pass it on to the next.
    ~GameControllerTest() override { AudioListener::pause = false; }

    bool hasEvent(const std::string& name) {
        const auto all = events();
        return std::count(all.begin(), all.end(), name) > 0;
    }
    int cash() { return prefs.getInt(prefkeys::TotalCash); }
    // Holds the key for one frame and releases it for another, so a second call counts as a new
    // press. Each call therefore moves the world on by two frames.
    void pressBack() {
        Input::of(world).key(KeyCode::Escape, true);
        step();
        Input::of(world).key(KeyCode::Escape, false);
        step();
    }
    // An unset reference gives a marker text, so it fails the comparison instead of being
    // dereferenced.
    static std::string text(const Ref<Text>& t) { return t ? t->text : "<unset>"; }
    // A missing object reads as off; one that is found must carry an AudioSource.
    bool audioOn(const std::string& name) {
        GameObject* o = world.find(name);
        return o && o->getComponent<AudioSource>()->enabled();
    }
};

TEST_F(GameControllerTest, StartClearsTheSharedStateAndCountsTheEnemies) {
    // Imitates flags left over from an earlier mission. If they were already clear, the checks
    // after the load would pass even if the start cleared nothing.
    GameController::isGameOver = GameController::isMissionComplete = GameController::isPause = true;
    GameController::isMissionFailedUnKilled = GameController::isMissionFailedPrisonerKilled = true;
    GameController::prisonerDead = true;
    loadMission("Level1");
    GameController& gc = controller();
    EXPECT_FALSE(GameController::isGameOver || GameController::isMissionComplete || GameController::isPause ||
                 GameController::isMissionFailedUnKilled || GameController::isMissionFailedPrisonerKilled ||
                 GameController::prisonerDead);
    EXPECT_EQ(gc.enemyTotalInThisMission, 3);
    EXPECT_EQ(log.count("enemies in this level are: 3"), 1u);
    EXPECT_EQ(GameController::PlayerHealth, 100);
    EXPECT_EQ(Application::of(world).sleepTimeout(), Application::NeverSleep);
    EXPECT_EQ(gc.Sniper.get(), world.find("Player"));
    EXPECT_TRUE(gc.controlsScript);
    EXPECT_TRUE(audioOn("Wind")) << "ambient sounds start with sound on";
    EXPECT_EQ(text(gc.noOfKits), "2");
    EXPECT_EQ(text(gc.enemyCounterGO), "3");
    EXPECT_EQ(text(gc.bulletsCounterGO), "25");
    EXPECT_FALSE(shown(gc.ArmourBarFG)) << "no armour equipped";
    EXPECT_FALSE(log.contains("GameController on \"")) << "the fixture sets every reference";
}

TEST_F(GameControllerTest, MissingReferencesAreReportedByFieldAndNothingBreaks) {
    GameObject& bare = world.createObject("BareController");
    bare.addComponent<GameController>();
    // Twelve seconds outlast the whole defeat path: the respawn offer comes within a second, stays
    // for five and then gives way to the menu.
    run(12.0f); // no health bar reads as no health: the whole defeat path runs on missing references
    EXPECT_TRUE(log.contains("GameController on \"BareController\": healthBar is not set"));
    EXPECT_TRUE(log.contains("GameController on \"BareController\": allGuns has 0 entries"));
    EXPECT_TRUE(GameController::isGameOver);
}

TEST_F(GameControllerTest, ArmourBarShowsOnlyWithArmourEquipped) {
    // Stored values of 0 and 4 show both parts of the bar, 5 and 10 hide them; 4 and 5 sit on
    // either side of the border. The fixture's own value of 10 is thus a hidden case.
    for (int armour : {0, 4, 5, 10}) {
        SCOPED_TRACE(armour);
        prefs.setInt(prefkeys::ArmourEquipped, armour);
        loadMission("Level1");
        EXPECT_EQ(shown(controller().ArmourBarBG), armour <= 4);
        EXPECT_EQ(shown(controller().ArmourBarFG), armour <= 4);
    }
}

TEST_F(GameControllerTest, VictoryPaysOnceAndShowsTheMenuFourSecondsAfterTheLastEnemy) {
    loadMission("Level1");
    GameController& gc = controller();
    run(1.0f);
    kill();
    step(); // the enemies are gone at the end of that frame
    // The two runs bracket the four-second delay: nothing may show after 3.9 seconds, and all of
    // it must after 4.1.
    run(3.9f);
    EXPECT_FALSE(GameController::isMissionComplete);
    EXPECT_FALSE(shown(gc.MissionCompleteMenu));
    run(0.2f);
    EXPECT_TRUE(GameController::isMissionComplete);
    EXPECT_TRUE(shown(gc.MissionCompleteMenu));
    run(5.0f); // the victory step runs every one of these frames

    // Three kills at 30 make 90, and with the bonus of 300 the cash goes from 100 to 490. A second
    // payment during the extra five seconds would make it 880.
    EXPECT_EQ(cash(), 100 + 30 * 3 + 300);
    EXPECT_EQ(text(gc.MC_enemyKilledText), " 3");
    // The score counts 50 a kill, apart from the coins: 150 for three here, 100 for two in the
    // defeat test.
    EXPECT_EQ(text(gc.MC_scoreText), " 150");
    EXPECT_EQ(text(gc.MC_rewardedCoinsText), " 90");
    EXPECT_EQ(text(gc.MC_bonusCoinsText), " 300");
    EXPECT_EQ(text(gc.MC_totalCoinsText), " 490");
    EXPECT_EQ(prefs.getString(prefkeys::levelClear(1)), "true");
    EXPECT_TRUE(hasEvent("Mission1Completed"));
    EXPECT_FALSE(hasEvent("Mission1Failed"));
    EXPECT_EQ(log.count("completeeeeeeeeeeeee"), 1u) << "the victory advertisement is asked for once";
    EXPECT_FALSE(gc.Sniper->activeSelf());
    EXPECT_FALSE(gc.controlsScript->enabled());
    EXPECT_FALSE(shown(gc.GamePlayCanvas));
    EXPECT_FALSE(shown(gc.ActionCameraGO));
    EXPECT_TRUE(shown(gc.MC_lightsEffects));
    EXPECT_TRUE(audioOn("MissionCompleteSound"));
    EXPECT_FALSE(gc.envSoundsGO[0]->getComponent<AudioSource>()->enabled());
}

TEST_F(GameControllerTest, LastMissionNeedsTheLockShotWithNoEnemyLeft) {
    loadMission("Level9");
    GameController& gc = controller();
    kill();
    // Ten seconds is well past the four that bring victory in Level1, so the menu's absence is not
    // a matter of waiting longer.
    run(10.0f);
    EXPECT_FALSE(GameController::isMissionComplete) << "no victory by the enemy count alone";
    EXPECT_FALSE(shown(gc.MissionCompleteMenu));
    EXPECT_TRUE(shown(gc.breakLockText));

    // The lock is shot with no enemy left: the shot completes the mission and breaks the lock.
    GameController::isMissionComplete = true;
    // The two flags stand for the shot. The next frame must switch to the prisoner's camera, and
    // the menu follows after the usual four seconds.
    PrisonerAI::lockBroken = true;
    step();
    EXPECT_TRUE(shown(gc.PrisonerShowingCameraMC));
    EXPECT_FALSE(shown(gc.GamePlayCanvas));
    // The prompt is switched off through its Text component, so that is checked here and not
    // whether its object is active.
    EXPECT_FALSE(gc.breakLockText->getComponent<Text>()->enabled());
    run(3.9f);
    EXPECT_FALSE(shown(gc.MissionCompleteMenu));
    run(0.2f);
    EXPECT_TRUE(shown(gc.MissionCompleteMenu));
    run(2.0f);
    // This fixture mission has two enemies to pay for: 100 + 60 + 300 = 460.
    EXPECT_EQ(cash(), 100 + 30 * 2 + 300);
    EXPECT_EQ(prefs.getString(prefkeys::levelClear(9)), "true");
    EXPECT_TRUE(hasEvent("Mission9Completed"));
}

TEST_F(GameControllerTest, HealthRunningOutAfterVictoryDoesNotLoseTheMission) {
    loadMission("Level1");
    GameController& gc = controller();
    kill();
    // Goes past the four-second delay, so the victory is shown and paid before the health runs
    // out.
    run(4.5f);
    ASSERT_TRUE(shown(gc.MissionCompleteMenu));
    const int paid = cash();
    setHealth(0.0f);
    // Long enough for the respawn offer and the defeat menu to have appeared. Only the game-over
    // flag may change; the menus, the events and the cash must stay as the victory left them.
    run(8.0f);
    EXPECT_TRUE(GameController::isGameOver);
    EXPECT_TRUE(shown(gc.MissionCompleteMenu));
    EXPECT_FALSE(shown(gc.MissionFailedMenu));
    EXPECT_FALSE(shown(gc.rewardedPanel));
    EXPECT_FALSE(hasEvent("Mission1Failed"));
    EXPECT_EQ(cash(), paid);
}

TEST_F(GameControllerTest, DefeatOffersTheRespawnForFiveSecondsThenPaysForTheKills) {
    loadMission("Level1");
    GameController& gc = controller();
    // Set so that its clearing by the defeat can be seen.
    FPSInputController::firstFire = true;
    // One of the three enemies stays alive, so the victory path cannot start alongside the defeat.
    kill(2);
    run(1.0f);
    setHealth(0.0f);
    step();
    EXPECT_TRUE(GameController::isGameOver);
    EXPECT_FALSE(FPSInputController::firstFire);
    EXPECT_FALSE(gc.controlsScript->enabled());
    // Defeat switches off these entries and not the whole list: entry 0 must stay active.
    for (int entry : {3, 4, 7, 8, 9}) EXPECT_FALSE(gc.allGuns[entry]->activeSelf()) << entry;
    EXPECT_TRUE(gc.allGuns[0]->activeSelf());
    EXPECT_TRUE(hasEvent("Mission1Failed"));

    // The offer must come up within a second, but not at once: more than 0.3 seconds have to pass
    // first.
    EXPECT_GT(runUntil([&] { return shown(gc.rewardedPanel); }, 1.0f), 0.3f);
    EXPECT_TRUE(shown(gc.deathCamera));
    EXPECT_FALSE(world.find("M24_Gun"));
    // At 4.9 seconds the offer is still open and nothing is paid; at 5.2 the defeat menu has taken
    // its place.
    run(4.9f);
    EXPECT_TRUE(shown(gc.rewardedPanel));
    EXPECT_FALSE(shown(gc.MissionFailedMenu));
    EXPECT_EQ(cash(), 100);
    run(0.3f);
    EXPECT_FALSE(shown(gc.rewardedPanel));
    EXPECT_TRUE(shown(gc.MissionFailedMenu));
    run(8.0f); // the defeat steps keep running
    // Two kills at 30 and no bonus: 100 + 60 = 160. Paying again in the later frames would give
    // 220 or more.
    EXPECT_EQ(cash(), 100 + 30 * 2);
    EXPECT_EQ(text(gc.Mfailed_enemyKilledText), " 2/3");
    EXPECT_EQ(text(gc.Mfailed_scoreText), " 100");
    EXPECT_EQ(text(gc.Mfailed_rewardedCoinsText), " 60");
    EXPECT_EQ(text(gc.Mfailed_totalCoinsText), " 160");
    EXPECT_EQ(log.count("failllllllllllllllllllll"), 1u);
    // A lost mission leaves no entry at all, not one that says false.
    EXPECT_FALSE(prefs.hasKey(prefkeys::levelClear(1)));
}

TEST_F(GameControllerTest, RespawnRestartsTheKillCountAndAllowsASecondDefeatPayout) {
    loadMission("Level1");
    GameController& gc = controller();
    kill(1);
    setHealth(0.0f);
    run(14.0f); // the offer runs out and the defeat menu is paid
    ASSERT_EQ(cash(), 100 + 30);

    gc.respawnReward();
    EXPECT_FALSE(GameController::isGameOver);
    EXPECT_FLOAT_EQ(health(), 1.0f);
    EXPECT_EQ(GameController::PlayerHealth, 100);
    // The enemies still alive become the new total: three less the one killed makes two, and the
    // kill count starts again from zero.
    EXPECT_EQ(gc.enemyKilled, 0);
    EXPECT_EQ(gc.enemyTotalInThisMission, 2);
    EXPECT_TRUE(gc.allGuns[7]->activeSelf());
    EXPECT_TRUE(gc.controlsScript->enabled());
    EXPECT_TRUE(shown(gc.GamePlayCanvas));
    EXPECT_FALSE(shown(gc.deathCamera));
    // Frames must pass here to show that the restored health holds and the defeat does not set in
    // again.
    run(1.0f);
    EXPECT_FALSE(GameController::isGameOver);

    kill(1);
    setHealth(0.0f);
    run(14.0f);
    // Each defeat pays for its own kill only: 100 + 30 + 30 = 160. Had the first kill still
    // counted, the second payment would be 60 and the cash 190.
    EXPECT_EQ(cash(), 100 + 30 + 30);
    EXPECT_EQ(text(gc.Mfailed_enemyKilledText), " 1/2");
    EXPECT_EQ(log.count("failllllllllllllllllllll"), 1u) << "the defeat advertisement once per scene load";
}

// `before` and `after` are the health bar's horizontal scale, where 1 is full; each case starts
// with two kits.
struct KitCase {
    float before;
    float after;
    int kitsAfter;
};

TEST_F(GameControllerTest, HealthKitWorksUpToEightyFivePercentAndOverfills) {
    // A kit adds 0.166 and the sum is not cut at 1: 0.85 becomes 1.016. At 0.86 the kit is
    // refused, so both the health and the kits stay as they were.
    for (const KitCase& c : {KitCase{0.85f, 1.016f, 1}, KitCase{0.86f, 0.86f, 2}, KitCase{0.3f, 0.466f, 1}}) {
        SCOPED_TRACE(c.before);
        prefs.setInt(prefkeys::TotalHealthKits, 2);
        loadMission("Level1");
        setHealth(c.before);
        // No frame runs after the call, so the bar, the stored count and the counter text must all
        // change within it.
        controller().IncreaseHealthBtn();
        EXPECT_NEAR(health(), c.after, 1e-5f);
        EXPECT_EQ(prefs.getInt(prefkeys::TotalHealthKits), c.kitsAfter);
        EXPECT_EQ(text(controller().noOfKits), std::to_string(c.kitsAfter));
    }
}

TEST_F(GameControllerTest, KitButtonShowsBelowHalfHealthWhileKitsRemain) {
    loadMission("Level1");
    GameController& gc = controller();
    EXPECT_FALSE(shown(gc.healthIncreaserBtn));
    setHealth(0.45f);
    step();
    EXPECT_TRUE(shown(gc.healthIncreaserBtn));
    // Started by hand so that the kit's stopping it can be seen.
    gc.healthIncreaserBtn->getComponent<Animation>()->Play();
    gc.IncreaseHealthBtn(); // 0.616: above half, so the button calms down
    EXPECT_FALSE(gc.healthIncreaserBtn->getComponent<Animation>()->isPlaying());
    EXPECT_EQ(gc.healthIncreaserBtn->getComponent<Image>()->color, glm::vec4(1.0f));
    // Using the kit only calms the button; hiding it is left to the next frame.
    step();
    EXPECT_FALSE(shown(gc.healthIncreaserBtn));
    // Low health alone is not enough: at 0.2 with no kits left the button must stay hidden.
    prefs.setInt(prefkeys::TotalHealthKits, 0);
    setHealth(0.2f);
    step();
    EXPECT_FALSE(shown(gc.healthIncreaserBtn));
}

TEST_F(GameControllerTest, BackKeyPausesAndResumes) {
    loadMission("Level1");
    GameController& gc = controller();
    // The zoom and the slider are moved off their resting values so that the pause has something
    // to put back.
    Gun::instance->Zooming = true;
    auto* slider = world.find("Slider")->getComponent<Slider>();
    slider->setValue(3.0f);

    pressBack();
    EXPECT_TRUE(GameController::isPause);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(shown(gc.PauseMenu));
    EXPECT_FALSE(shown(gc.GamePlayCanvas));
    EXPECT_FALSE(gc.controlsScript->enabled());
    EXPECT_FALSE(Gun::instance->Zooming);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_FALSE(shown(gc.ActionCameraGO));
    // The whole list is compared, so a second report or a stray event fails as well.
    EXPECT_EQ(events(), std::vector<std::string>{"Mission1Paused"});
    EXPECT_EQ(log.count("pauseeeeeeeeeeee"), 0u);
    step();
    EXPECT_EQ(log.count("pauseeeeeeeeeeee"), 1u) << "a call after 0 s runs on the next frame, clock stopped or not";

    pressBack();
    EXPECT_FALSE(GameController::isPause);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(shown(gc.PauseMenu));
    EXPECT_TRUE(shown(gc.GamePlayCanvas));
    EXPECT_TRUE(gc.controlsScript->enabled());
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_TRUE(shown(gc.ActionCameraGO));
    EXPECT_EQ(events(), std::vector<std::string>{"Mission1Paused"}) << "resuming reports nothing";
}

TEST_F(GameControllerTest, BackKeyIsIgnoredWhileTheActionCameraIsOn) {
    loadMission("Level1");
    GameController& gc = controller();
    auto* camera = gc.ActionCameraGO->getComponent<Camera>();
    // Only the Camera component is switched on; the controller notices on the next frame and hides
    // the game canvas.
    camera->setEnabled(true);
    step();
    EXPECT_FALSE(shown(gc.GamePlayCanvas));
    pressBack();
    EXPECT_FALSE(GameController::isPause);
    camera->setEnabled(false);
    step();
    EXPECT_TRUE(shown(gc.GamePlayCanvas));
    // The same press works once the camera is off, which shows that the camera was what held it
    // back.
    pressBack();
    EXPECT_TRUE(GameController::isPause);
}

TEST_F(GameControllerTest, OutsideTheMissionBuildIndicesNothingIsReportedOrMarked) {
    loadMission("Practice");
    // Both a pause and a victory are played through, since in Level1 each of them reports an
    // event.
    pressBack();
    ASSERT_TRUE(GameController::isPause);
    pressBack();
    kill();
    run(5.0f);
    ASSERT_TRUE(shown(controller().MissionCompleteMenu));
    EXPECT_TRUE(events().empty());
    // Looks at all nine missions, as a wrong mark could land under any number.
    for (int mission = 1; mission <= 9; ++mission) EXPECT_FALSE(prefs.hasKey(prefkeys::levelClear(mission)));
}

TEST_F(GameControllerTest, MenuButtonsLoadTheirScenes) {
    struct Case {
        const char* operation;
        const char* scene;
    };
    for (const Case& c : {Case{"MenuClicked", "MainMenu_New"}, Case{"NextMission", "MissionSelection"},
                          Case{"ReplayClicked", "Level1"}, Case{"RestartButton", "Level1"}, Case{"NextButton", "Level2"}}) {
        SCOPED_TRACE(c.operation);
        loadMission("Level1");
        pressBack(); // from the pause menu: time stopped, audio paused
        ASSERT_TRUE(controller().call(c.operation));
        // The click only asks for the scene; this frame makes it the active one.
        step();
        EXPECT_EQ(scenes.activeSceneName(), c.scene);
        // These two operations are not held to restarting the clock, so only the others are
        // checked for it.
        if (std::string(c.operation) != "NextButton" && std::string(c.operation) != "ReplayClicked") {
            EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
        }
        // Put back by hand, so that each round starts with the clock running whichever operation
        // came before.
        world.time().timeScale = 1.0f;
        GameController::isPause = false;
    }
}

TEST_F(GameControllerTest, PendingBackgroundLoadHoldsTheMenuButtons) {
    loadMission("Level1");
    ASSERT_TRUE(controller().call("LoadALevel", std::string("MissionSelection")));
    // With the background load pending, neither click may bring in its own scene, MainMenu_New or
    // Level1.
    controller().MenuClicked();
    controller().ReplayClicked();
    // The load may take several frames, so up to ten are allowed. A replay that got through would
    // keep the name Level1, use up the ten and fail the check below.
    for (int i = 0; i < 10 && scenes.activeSceneName() == "Level1"; ++i) step();
    EXPECT_EQ(scenes.activeSceneName(), "MissionSelection");
}

} // namespace
} // namespace vellorin::testing
