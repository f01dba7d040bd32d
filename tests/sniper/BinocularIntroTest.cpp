// The binocular intro on the "Intro" fixture, which places the shipped intro template: the scene's enabling
// starts it, the intro clip's re-enabling ends it, every later enabling flips it again, and the skip (the
// button, or either component alone) brings the game up at once and removes its own object 0.2 s later.
#include "engine/anim/Animation.h"
#include "engine/input/InputScript.h"
#include "sniper/BinocAnimSkipBtn.h"
#include "sniper/BinocularCameraScript.h"
#include "sniper/BulletCamFixture.h"

namespace vellorin::bulletcam_test {
namespace {

using Names = std::vector<const char*>;

// Objects are looked up with anyObject, which also finds inactive ones, because half of what these
// tests check is what the intro has switched off.
class BinocularIntroTest : public BulletCamFixture {
protected:
    // Looked up afresh on every call and dereferenced unchecked, so it may be used only while
    // "BinocularCamera" exists; after a skip that removes the camera, ask anyObject instead.
    BinocularCameraScript& intro() { return *anyObject("BinocularCamera")->getComponent<BinocularCameraScript>(); }
    BinocAnimSkipBtn& skipButton() { return *anyObject("SkipButton")->getComponent<BinocAnimSkipBtn>(); }
    // Reads the object's own active flag, not its parents'. A missing object records a failure and
    // then counts as hidden, so a check that expects "hidden" cannot pass on a misspelt name.
    bool shown(const char* name) const {
        const GameObject* o = anyObject(name);
        if (!o) ADD_FAILURE() << "no object \"" << name << "\"";
        return o && o->activeSelf();
    }
    void expectShown(const Names& names, bool visible) const {
        for (const char* name : names) EXPECT_EQ(shown(name), visible) << name;
    }
    // Everything the end of the intro or a skip brings up, and what it silences.
    void expectGameUp() const {
        // "BinocularCanvas" is left out on purpose: the clip's end hides it a frame late while a
        // skip hides it at once, so each test checks it separately.
        expectShown({"Canvas", "Player", "Wind", "Birds", "GunRig", "MainCanvas", "ImpFunctions", "GameController",
                     "FirstTimeChecker"},
                    true);
        expectShown({"IntroMusic", "TypingSound"}, false);
    }
};

TEST_F(BinocularIntroTest, TheScenesOwnEnablingStartsTheIntro) {
    // Both flags start at the opposite of what is expected below, so the last two checks show that
    // loading the intro changed them.
    FPSInputController::firstFire = true;
    AudioListener::pause = true;
    load("Intro");
    EXPECT_FALSE(intro().on);
    expectShown({"Canvas", "Player", "Wind", "Birds", "FirstTimeChecker"}, false);
    expectShown({"IntroMusic", "TypingSound", "BinocularCanvas", "SkipButton"}, true);
    expectShown({"GunRig", "MainCanvas", "ImpFunctions", "GameController"}, false);
    EXPECT_TRUE(intro().getComponent<Camera>()->enabled());
    EXPECT_FALSE(FPSInputController::firstFire) << "no shot has been fired in this mission yet";
    EXPECT_FALSE(AudioListener::pause);
}

TEST_F(BinocularIntroTest, TheIntroClipEndsItAfterTwelveSeconds) {
    load("Intro");
    // load has already run 0.1 s of the scene, so about 11.9 s remain from here; the tolerance
    // covers that 0.1 s plus the one frame by which stepping can overshoot.
    const double started = now();
    ASSERT_TRUE(stepUntil([&] { return intro().on; }, 800));
    EXPECT_NEAR(now() - started, 12.0, 0.1 + frame);
    expectGameUp();
    EXPECT_FALSE(intro().getComponent<Camera>()->enabled());
    EXPECT_TRUE(shown("BinocularCanvas")) << "it goes on the next frame";
    step();
    EXPECT_FALSE(shown("BinocularCanvas"));
}

TEST_F(BinocularIntroTest, EachLaterEnablingFlipsTheIntroAgain) {
    load("Intro");
    ASSERT_TRUE(stepUntil([&] { return intro().on; }, 800));
    step();
    // Switching off first makes the next line a real enabling. The clip's end left `on` true, so
    // the first pair turns it false and restarts the intro, and the second turns it true and ends
    // it.
    intro().setEnabled(false);
    intro().setEnabled(true);
    EXPECT_FALSE(intro().on);
    expectShown({"Canvas", "Player", "Wind", "Birds", "FirstTimeChecker"}, false);
    EXPECT_TRUE(shown("IntroMusic"));
    intro().setEnabled(false);
    intro().setEnabled(true);
    EXPECT_TRUE(intro().on);
    expectGameUp();
}

TEST_F(BinocularIntroTest, TappingSkipBringsTheGameUpAtOnceAndRemovesTheIntroShortlyAfter) {
    load("Intro");
    // Goes through scripted input rather than a direct SkipAnimation call, so the button's wiring
    // is tested too; that is why a few frames are allowed before the canvas goes.
    ASSERT_TRUE(InputScript::of(world).play("frame 1 tap \"SkipButton\""));
    ASSERT_TRUE(stepUntil([&] { return !shown("BinocularCanvas"); }, 10));
    expectGameUp();
    EXPECT_FALSE(intro().getComponent<Animation>()->enabled()) << "the clip must not switch anything back";
    const double skipped = now();
    // anyObject passes over objects whose destruction is pending, so this holds as soon as the
    // removal is requested.
    ASSERT_TRUE(stepUntil([&] { return !anyObject("BinocularCamera"); }, 30));
    EXPECT_NEAR(now() - skipped, 0.2, frame + 1e-6);
    EXPECT_FALSE(anyObject("SkipButton"));
    // Runs past the twelve seconds at which the clip would have re-enabled the intro and flipped
    // the game off again.
    run(13.0f);
    expectGameUp();
}

enum class Skipper { Button, IntroCamera };

class SkipAlone : public BinocularIntroTest, public ::testing::WithParamInterface<Skipper> {};

TEST_P(SkipAlone, RemovesOnlyItsOwnObject) {
    load("Intro");
    const bool byButton = GetParam() == Skipper::Button;
    // A direct call reaches one component only, unlike the tap above, after which the button and
    // the camera both go.
    if (byButton) skipButton().SkipAnimation();
    else intro().SkipAnimation();
    expectGameUp();
    EXPECT_FALSE(shown("BinocularCanvas"));
    run(0.3f);
    EXPECT_FALSE(anyObject("SkipButton")) << "the button goes either way, on its own or with the intro";
    // True only for the button case: skipping by button leaves the camera alive, and skipping by
    // camera must have destroyed it within the 0.3 s.
    EXPECT_EQ(anyObject("BinocularCamera") != nullptr, byButton);
    if (!byButton) return;
    // The intro camera's clip plays on and ends the intro as usual.
    EXPECT_TRUE(intro().getComponent<Camera>()->enabled());
    ASSERT_TRUE(stepUntil([&] { return intro().on; }, 800));
    EXPECT_FALSE(intro().getComponent<Camera>()->enabled());
}

std::string skipperName(const ::testing::TestParamInfo<Skipper>& param) {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores and needs each one unique.
    return param.param == Skipper::Button ? "Button" : "IntroCamera";
}

INSTANTIATE_TEST_SUITE_P(BinocularIntro, SkipAlone, ::testing::Values(Skipper::Button, Skipper::IntroCamera),
                         skipperName);

TEST_F(BinocularIntroTest, ASkipWithoutItsObjectsNamesEachMissingRequiredOne) {
    // No scene is loaded and no field is set, so each reference the skip needs is missing at once.
    // Exactly one message per field shows that the first missing one does not stop the rest from
    // being handled.
    GameObject& bare = world.createObject("Skip");
    bare.addComponent<BinocAnimSkipBtn>().SkipAnimation();
    for (const char* field : {"canvas", "player", "GOplayer", "GOMaincanvas", "GOimpFunctions", "GOgameController"})
        EXPECT_EQ(log.count("BinocAnimSkipBtn on \"Skip\": " + std::string(field) + " is not set; it cannot be shown"),
                  1u)
            << field;
    for (const char* field : {"BinocularCanvas", "typingSoundGO", "AnimBGSound"})
        EXPECT_EQ(log.count("BinocAnimSkipBtn on \"Skip\": " + std::string(field) + " is not set; it cannot be hidden"),
                  1u)
            << field;
    for (const char* optional : {"envSoundGO1", "envSoundGO2", "firstTimeCheckerGO"})
        EXPECT_FALSE(log.contains(optional)) << optional;
}

} // namespace
} // namespace vellorin::bulletcam_test
