// Sounds tied to the first shot and to the mission's state: the siren, effect sounds, the ambient fade and
// the menu music object that lives across scene loads.
#include <memory>
#include <string>
#include <vector>

#include "enemies/BGMusicLevel1n2.h"
#include "enemies/DecreaseMySound.h"
#include "enemies/EffectSoundController.h"
#include "enemies/SirenSound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "tests/enemies/AmbientFixture.h"

namespace vellorin::ambient_test {
namespace {

// Checks when components switch a sound source on, fade it, or remove themselves or their object,
// as the first-shot flag, mission flags, preferences and current scene change. Where switching on
// is the point, the source starts disabled, so enabled() shows the component's decision without
// any sound being heard. The menu music tests also load scenes and touch the process-wide listener
// pause, which their fixture clears again.
AudioSource& silentSource(GameObject& object) {
    auto& source = object.addComponent<AudioSource>();
    source.setEnabled(false);
    return source;
}

class AmbientSoundTest : public AmbientWorld {};

// The siren.

TEST_F(AmbientSoundTest, TheSirenSoundsAboutASecondAfterTheFirstShotAndLeavesAfterTwoPlays) {
    setSound(true);
    GameObject& alarm = world.createObject("Siren");
    AudioSource& source = silentSource(alarm);
    // The siren starts about 1 s after the shot, and two plays of 1.5 s take 3 s, hence the end at
    // 4 s.
    auto clip = AudioClip::generate("siren", {.seconds = 1.5f});
    source.clip = clip;
    alarm.addComponent<SirenSound>().siren = clip;
    run(2.0f);
    EXPECT_FALSE(source.enabled()) << "nothing before the first shot";

    FPSInputController::firstFire = true;
    // The checks at 0.9 s and 1.1 s bracket the one-second delay.
    run(0.9f);
    EXPECT_FALSE(source.enabled());
    run(0.2f);
    EXPECT_TRUE(source.enabled());
    run(2.8f); // 1.1 + 2.8 = 3.9 s after the shot: the two plays end at 4 s
    EXPECT_NE(world.find("Siren"), nullptr);
    run(0.2f);
    EXPECT_EQ(world.find("Siren"), nullptr);
}

TEST_F(AmbientSoundTest, WithSoundOffThereIsNoSirenButItsObjectStays) {
    for (const char* value : {"False", "", "true"}) {
        SCOPED_TRACE(value);
        prefs.setString(prefkeys::SoundOn, value);
        // Objects from earlier passes stay in the world, so each needs a name of its own for the
        // lookup below to find the right one.
        GameObject& alarm = world.createObject(std::string("Siren ") + value);
        AudioSource& source = silentSource(alarm);
        alarm.addComponent<SirenSound>().siren = AudioClip::generate("siren", {.seconds = 0.5f});
        FPSInputController::firstFire = true;
        run(3.0f);
        EXPECT_FALSE(source.enabled());
        EXPECT_EQ(world.find(alarm.name()), &alarm);
    }
}

// Effect sounds that start when they appear.

struct EffectCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool sound;
    bool paused;
    bool over;
    bool complete;
    // Decides whether an object tagged as an enemy root exists when the effect appears.
    bool enemyLeft;
    // The enabled state expected of the source after one step.
    bool sounds;
};

class EffectSoundTest : public AmbientWorld, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectSoundTest, StartsOnlyWithSoundOnDuringAFightWithEnemiesLeft) {
    const EffectCase& c = GetParam();
    setSound(c.sound);
    GameController::isPause = c.paused;
    GameController::isGameOver = c.over;
    GameController::isMissionComplete = c.complete;
    // The enemy has to be in the world before the step in which the component decides whether to
    // sound.
    if (c.enemyLeft) enemy();
    GameObject& blast = world.createObject("Blast");
    AudioSource& source = silentSource(blast);
    blast.addComponent<EffectSoundController>();
    world.step(frame);
    EXPECT_EQ(source.enabled(), c.sounds);
}

// Each row after the first changes a single condition of the fighting case, so a failure points to
// the condition that was ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectSoundTest,
    ::testing::Values(EffectCase{"Fighting", true, false, false, false, true, true},
                      EffectCase{"SoundOff", false, false, false, false, true, false},
                      EffectCase{"Paused", true, true, false, false, true, false},
                      EffectCase{"Lost", true, false, true, false, true, false},
                      EffectCase{"Won", true, false, false, true, true, false},
                      EffectCase{"NoEnemyLeft", true, false, false, false, false, false}),
    [](const ::testing::TestParamInfo<EffectCase>& param) { return std::string(param.param.name); });

// The ambient fade.

TEST_F(AmbientSoundTest, AmbientSoundFadesTowardAFifthAfterTheFirstShotAndTheFadeLeavesFiveSecondsLater) {
    GameObject& wind = world.createObject("Wind");
    AudioSource& source = wind.addComponent<AudioSource>();
    wind.addComponent<DecreaseMySound>();
    run(1.0f);
    EXPECT_FLOAT_EQ(source.volume, 1.0f);

    FPSInputController::firstFire = true;
    world.step(frame);
    // One step moves the volume by the frame time's share of the gap to 0.2: at 60 steps a second,
    // 1 - 0.8 / 60 is about 0.987.
    EXPECT_NEAR(source.volume, 1.0f + (0.2f - 1.0f) * frame, 1e-5f);
    // The gap shrinks by a fixed fraction each step, so the volume nears 0.2 without reaching it.
    // After 4.8 s it is about 0.206, which fits between the two bounds.
    run(4.8f);
    EXPECT_LT(source.volume, 0.3f);
    EXPECT_GT(source.volume, 0.2f);
    ASSERT_NE(wind.getComponent<DecreaseMySound>(), nullptr);
    // This brings the time since the shot to about 5.1 s, past the five seconds after which the
    // fade component goes. The volume must then stay where the fade left it.
    run(0.3f);
    EXPECT_EQ(wind.getComponent<DecreaseMySound>(), nullptr);
    const float left = source.volume;
    run(1.0f);
    EXPECT_FLOAT_EQ(source.volume, left);
}

// The menu music.

class MenuMusicTest : public AmbientWorld {
protected:
    // The pause flag is static, and one test sets it to true; leaving it set would carry over into
    // later tests.
    ~MenuMusicTest() override { AudioListener::pause = false; }
    GameObject& music() {
        GameObject& object = world.createObject("BGMusic");
        silentSource(object);
        // The component acts while it is being added, so the disabled source has to be in place by
        // then.
        object.addComponent<BGMusicLevel1n2>();
        return object;
    }
    SceneManager& scenes() { return SceneManager::of(world); }
};

TEST_F(MenuMusicTest, PlaysInTheStoreAndTheOldMenuAndSurvivesTheLoadsBetweenThem) {
    setMusic(true);
    scenes().loadNow("Store");
    AudioListener::pause = true;
    LogCapture log;
    GameObject& object = music();
    // Checked before any step, which shows the pause is lifted on creation and not in a later
    // frame.
    EXPECT_FALSE(AudioListener::pause);
    world.step(frame);
    EXPECT_TRUE(object.activeSelf());
    EXPECT_TRUE(object.getComponent<AudioSource>()->enabled());
    EXPECT_TRUE(log.contains("idhr"));

    scenes().loadNow("MainMenu 1");
    run(0.1f);
    // Comparing addresses shows that the same object came through the load, not a new one with the
    // same name.
    EXPECT_EQ(world.find("BGMusic"), &object);
    EXPECT_TRUE(object.activeSelf());
}

TEST_F(MenuMusicTest, AnyOtherSceneOrMusicOffSwitchesItOffForGood) {
    struct Case {
        const char* scene;
        bool music;
    };
    // The first two cases have the music on but the wrong scene; the last has the right scene but
    // the music off.
    for (const Case c : {Case{"Level1", true}, Case{"MainMenu_New", true}, Case{"Store", false}}) {
        SCOPED_TRACE(c.scene);
        setMusic(c.music);
        scenes().loadNow(c.scene);
        GameObject& object = music();
        world.step(frame);
        EXPECT_FALSE(object.activeSelf());

        // Now both conditions for playing hold, so an object that is still inactive shows that the
        // switch-off is permanent.
        setMusic(true);
        scenes().loadNow("Store");
        run(0.1f);
        ASSERT_TRUE(world.survivesLoads(object));
        EXPECT_FALSE(object.activeSelf()) << "a music object switched off stays off";
        // The object survives loads, so the next scene change would not clear it away. Destruction
        // takes effect within a frame, hence the step before the next pass.
        object.destroy();
        world.step(frame);
    }
}

TEST_F(MenuMusicTest, WithMusicOffItsSourceIsNeverSwitchedOn) {
    setMusic(false);
    scenes().loadNow("Store");
    GameObject& object = music();
    EXPECT_FALSE(object.getComponent<AudioSource>()->enabled());
}

} // namespace
} // namespace vellorin::ambient_test
