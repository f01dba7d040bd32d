// The first-play help: four steps that freeze the game until their control is touched, opening one second of
// play apart, "FirstTime" written only by the last; touch targets in the platform's bottom-left origin against
// pictures drawn from the top left of the same screen; hands animated, hidden while paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "frontend/GamePlayHelp.h"
#include "sniper/HudFixture.h"

namespace vellorin::testing {
namespace {

// Plays the help inside a loaded mission by feeding raw touches and stepping frames, then reads
// back its flags, rectangles and draw commands. A test calls start or load first, because help()
// looks its object up by name in the scene. From there openStep completes the steps before the
// wanted one: untilFrozen finds each freeze and tap on that step's target releases it. A step
// counts as open while timeScale is zero and as done once it is not.
class GamePlayHelpTest : public HudFixture {
protected:
    // The size turns the screen fractions into round numbers. The right side target, for example,
    // runs from x 920 to 985 and from y 252 to 322, so sideZone at (950, 280) lies well inside it.
    static constexpr float W = 1000.0f, H = 600.0f;
    // Inside each step's target, in touch coordinates (origin bottom left).
    static constexpr glm::vec2 sideZone{950, 280}, leftZone{110, 280}, slider{30, 300}, aimArea{500, 300},
        fireButton{915, 76};

    // Set before a scene is loaded, since the help's rectangles follow from the screen size. A
    // test that needs another size changes it before start.
    GamePlayHelpTest() {
        world.screen().width = static_cast<int>(W);
        world.screen().height = static_cast<int>(H);
    }

    GamePlayHelp& help() { return *object("GamePlayHelp").getComponent<GamePlayHelp>(); }
    // Exactly zero is what counts as frozen; a game that is merely slowed down reads as running.
    bool frozen() { return world.time().timeScale == 0.0f; }
    bool controlsOn() { return object("Player").getComponent<FPSInputController>()->enabled(); }
    bool backgroundShown() { return anyObject("HelpBackground").activeSelf(); }

    // Press and release each get a frame of their own. On the right target the press already
    // completes the step, so the release frame belongs to play time and a following untilFrozen
    // starts measuring a frame late.
    void tap(glm::vec2 point) {
        input.touchDown(0, point);
        step();
        input.touchUp(0, point);
        step();
    }
    // Plays on until a step freezes the game; the play time it took, or nothing.
    std::optional<float> untilFrozen(float seconds = 20.0f) {
        const double from = world.time().time;
        // The limit turns a step that never opens into an empty result instead of an endless loop.
        // If the game is already frozen, the first pass returns at once.
        for (int i = 0; i < static_cast<int>(seconds / frame); ++i) {
            step();
            if (frozen()) return static_cast<float>(world.time().time - from);
        }
        return std::nullopt;
    }
    // Opens and completes steps until `step` (1 to 4) is open.
    void openStep(int wanted) {
        // Three targets are enough because the wanted step is opened and left waiting. openStep(4)
        // taps the side zone, the slider and the aiming area, then waits for the fire step.
        const glm::vec2 targets[] = {sideZone, slider, aimArea};
        for (int i = 1; i < wanted; ++i) {
            ASSERT_TRUE(untilFrozen());
            tap(targets[i - 1]);
            ASSERT_FALSE(frozen());
        }
        ASSERT_TRUE(untilFrozen());
    }
    // Filtered by source, so that a HUD picture with the same texture name is not taken for one of
    // the help's.
    std::vector<DrawCommand> helpDrawn() {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : UiSystem::of(world).guiDrawList())
            if (c.source == "GamePlayHelp") out.push_back(c);
        return out;
    }
    // The first match wins, and an empty result means the picture was not drawn in this frame, so
    // tests also use it to ask whether something is visible.
    std::optional<Rect> drawnAt(const std::string& texture) {
        for (const DrawCommand& c : helpDrawn())
            if (c.texture == texture) return c.rect;
        return std::nullopt;
    }
    std::string firstTime() { return prefs.getString("FirstTime"); }
};

TEST_F(GamePlayHelpTest, FourStepsEachWaitForTheirControlThenFirstTimeIsWritten) {
    start("Level2");
    // The first step opens between 1.9 and 2.4 seconds of play: still running here, frozen within
    // the next half second.
    run(1.9f);
    EXPECT_FALSE(frozen());

    // Side move.
    ASSERT_TRUE(untilFrozen(0.5f));
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_FALSE(controlsOn());
    EXPECT_TRUE(backgroundShown());
    EXPECT_FALSE(anyObject("ActionCamera").activeSelf());
    // Kept to show that the help's timer counts play time: three more seconds of frames under the
    // freeze must leave it unchanged.
    const float waitingAt = help().myTimer;
    run(3.0f);
    EXPECT_TRUE(frozen()) << "a step never times out";
    EXPECT_EQ(help().myTimer, waitingAt);
    tap(slider); // another step's target
    tap(aimArea);
    EXPECT_TRUE(frozen());
    EXPECT_FALSE(help().leftRightDone);
    tap(sideZone);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(help().leftRightDone);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_TRUE(controlsOn());
    EXPECT_FALSE(backgroundShown());
    EXPECT_TRUE(anyObject("ActionCamera").activeSelf());

    // Zoom, one second of play later.
    std::optional<float> played = untilFrozen();
    ASSERT_TRUE(played);
    // Two frames of slack cover the release frame of the tap and the frame in which the freeze is
    // noticed.
    EXPECT_NEAR(*played, 1.0f, 2 * frame);
    EXPECT_TRUE(backgroundShown());
    // The target of a step already done must not complete the one now open.
    tap(sideZone);
    EXPECT_TRUE(frozen());
    tap(slider);
    EXPECT_TRUE(help().zoomDone);
    EXPECT_FALSE(frozen());

    // Aim.
    played = untilFrozen();
    ASSERT_TRUE(played);
    EXPECT_NEAR(*played, 1.0f, 2 * frame);
    EXPECT_TRUE(backgroundShown());
    // This is the point (915, 376). The aiming area ends at x 150 + 666.7 = 816.7 and the fire
    // target at y 30 + 125 = 155, so neither holds it.
    tap(fireButton + glm::vec2(0, 300)); // the fire button's column, but above it: outside every target here
    EXPECT_TRUE(frozen());
    tap(aimArea);
    EXPECT_TRUE(help().aimDone);
    EXPECT_EQ(firstTime(), "") << "only the last step writes it";

    // Fire, with no dimming.
    played = untilFrozen();
    ASSERT_TRUE(played);
    EXPECT_NEAR(*played, 1.0f, 2 * frame);
    EXPECT_FALSE(backgroundShown());
    EXPECT_FALSE(controlsOn());
    tap(fireButton);
    EXPECT_TRUE(help().fireDone);
    EXPECT_EQ(firstTime(), "False");
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(controlsOn());

    EXPECT_FALSE(untilFrozen(6.0f)) << "nothing more after the fire step";
}

TEST_F(GamePlayHelpTest, EitherSideZoneCompletesTheSideMove) {
    start("Level2");
    openStep(1);
    // Only the press is sent, which shows that a step completes on touch down, and the timer is
    // read before more play time moves it.
    input.touchDown(0, leftZone);
    step();
    EXPECT_TRUE(help().leftRightDone);
    EXPECT_FLOAT_EQ(help().myTimer, 5.0f) << "one second before the next step";
}

TEST_F(GamePlayHelpTest, TargetsSitAtTheirScreenFractions) {
    start("Level2");
    EXPECT_EQ(help().rightRect, Rect(0.92f * W, 0.42f * H, 0.065f * W, 0.07f * W));
    EXPECT_EQ(help().leftRect, Rect(0.085f * W, 0.42f * H, 0.065f * W, 0.07f * W));
    EXPECT_EQ(help().zoomRect, Rect(0.0f, 0.2f * H, 0.07f * W, 0.6f * H));
    EXPECT_EQ(help().AimRect, Rect(0.15f * W, 0.0f, W / 1.5f, H));
    // The side is an eighth of the width, 1000 / 8 = 125, for the height as well.
    EXPECT_EQ(help().fireRect, Rect(0.85f * W, 0.05f * H, 125.0f, 125.0f));
}

TEST_F(GamePlayHelpTest, TheFireSideIsWholePixels) {
    world.screen().width = 1285; // 1285 / 8 is 160.625
    start("Level2");
    // The fraction is cut off, not rounded: 160.625 would round to 161.
    EXPECT_EQ(help().fireRect.width, 160.0f);
    EXPECT_EQ(help().fireRect.height, 160.0f);
}

// The fire button is drawn from the top left; its touch target counts from the bottom left of the same screen.
TEST_F(GamePlayHelpTest, TheDrawnFireButtonIsWhereItsTouchTargetIs) {
    start("Level2");
    openStep(4);
    const std::optional<Rect> button = drawnAt("help/fireButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(*button, Rect(0.865f * W, 0.79f * H, 0.1f * W, 0.1f * W));
    // The centre is (865 + 50, 474 + 50) = (915, 524) from the top, which is y 600 - 524 = 76 as a
    // touch, the same point as fireButton.
    const glm::vec2 centre = button->center();

    tap(centre); // the drawing's numbers taken as a touch: the wrong origin
    EXPECT_FALSE(help().fireDone);
    tap({centre.x, H - centre.y});
    EXPECT_TRUE(help().fireDone);
}

TEST_F(GamePlayHelpTest, TheSideMoveHandsTakeTurns) {
    start("Level2");
    openStep(1);
    const Rect right{0.86f * W, 0.485f * H, 0.12f * W * 0.85f, 0.12f * W};
    const Rect left{0.09f * W, 0.485f * H, 0.12f * W * 0.85f, 0.12f * W};
    bool sawRight = false, sawLeft = false;
    for (int i = 0; i < 150; ++i) {
        step();
        const std::optional<Rect> r = drawnAt("help/handRight");
        const std::optional<Rect> l = drawnAt("help/handLeft");
        // Exactly one hand must be drawn, so a frame with both and a frame with neither fail
        // alike.
        EXPECT_NE(r.has_value(), l.has_value()) << "one hand at a time";
        if (r) {
            EXPECT_EQ(*r, right);
        }
        if (l) {
            EXPECT_EQ(*l, left);
        }
        sawRight = sawRight || r;
        sawLeft = sawLeft || l;
    }
    EXPECT_TRUE(sawRight);
    EXPECT_TRUE(sawLeft);
    EXPECT_TRUE(drawnAt("help/fireButton"));
}

TEST_F(GamePlayHelpTest, TheZoomHandRunsUpAndDownTheSlider) {
    start("Level2");
    openStep(2);
    const float first = help().zoomHand.y;
    EXPECT_LT(first, 0.72f * H);
    float lowest = first, highest = first;
    bool turned = false;
    float previous = first;
    for (int i = 0; i < 120; ++i) {
        step();
        const float y = help().zoomHand.y;
        // The hand moves 6 pixels a frame in either direction, although the game's time scale is
        // zero during the step.
        EXPECT_NEAR(std::abs(y - previous), 0.01f * H, 1e-3f);
        if (y > previous) turned = true;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        previous = y;
    }
    EXPECT_TRUE(turned);
    // The hand turns only after crossing a limit, so it may overshoot by up to one 6 pixel step.
    // The top limit is 120, which allows 113.4 to 120; the spare 0.6 absorbs rounding.
    EXPECT_LT(lowest, 0.2f * H);
    EXPECT_GT(lowest, 0.2f * H - 0.011f * H);
    EXPECT_LT(highest, 0.72f * H + 0.011f * H);
    const std::optional<Rect> hand = drawnAt("help/handZoom");
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->size(), glm::vec2(0.12f * W * 0.85f, 0.12f * W));
}

TEST_F(GamePlayHelpTest, TheAimHandSweepsAcrossTheAimingArea) {
    start("Level2");
    openStep(3);
    float lowest = help().aimHand.x, highest = help().aimHand.x;
    for (int i = 0; i < 120; ++i) {
        step();
        lowest = std::min(lowest, help().aimHand.x);
        highest = std::max(highest, help().aimHand.x);
    }
    // The limits are 650 and 200 pixels. Both must be crossed, by less than 21 pixels, before the
    // hand turns.
    EXPECT_GT(highest, 0.65f * W);
    EXPECT_LT(highest, 0.65f * W + 0.021f * W);
    EXPECT_LT(lowest, 0.2f * W);
    EXPECT_GT(lowest, 0.2f * W - 0.021f * W);
    EXPECT_TRUE(drawnAt("help/handAim"));
}

TEST_F(GamePlayHelpTest, TheFireHandBlinksWithTheSeconds) {
    start("Level2");
    openStep(4);
    int on = 0, off = 0;
    for (int i = 0; i < 150; ++i) {
        step();
        // Real time is used because it runs on through the freeze. The hand shows in even seconds:
        // at 12.4 s it is drawn, at 13.4 s it is not.
        const bool even = static_cast<long long>(std::floor(world.time().realtimeSinceStartup)) % 2 == 0;
        const std::optional<Rect> hand = drawnAt("help/handFire");
        EXPECT_EQ(hand.has_value(), even) << "at " << world.time().realtimeSinceStartup << " s";
        if (hand) {
            EXPECT_EQ(*hand, Rect(0.81f * W, 0.77f * H, 0.135f * W * 0.85f, 0.135f * W));
        }
        (hand ? on : off)++;
    }
    EXPECT_GT(on, 0);
    EXPECT_GT(off, 0);
}

TEST_F(GamePlayHelpTest, WhilePausedTheStepsFreezeButDrawNothing) {
    start("Level2");
    // The pause flag affects only the drawing here: the step still opens, still freezes the game
    // and still takes its touch.
    GameController::isPause = true;
    openStep(1);
    run(2.5f);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(helpDrawn().empty());
    tap(sideZone);
    EXPECT_TRUE(help().leftRightDone);
}

TEST_F(GamePlayHelpTest, ABulletCameraThatWasOffStaysOff) {
    // Loaded without start, so that the camera can be switched off before the first step below.
    // Finishing the help must then restore that state and not simply switch the camera on.
    load("Level2");
    anyObject("ActionCamera").setActive(false);
    step();
    openStep(1);
    tap(sideZone);
    EXPECT_FALSE(help().activeActionCameraAtEnd);
    EXPECT_FALSE(anyObject("ActionCamera").activeSelf());
}

} // namespace
} // namespace vellorin::testing
