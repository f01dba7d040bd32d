// The desktop's direct controls in a mission: the held mouse aims (scaled by the stored aim settings, which
// apply on the next frame), its buttons fire and take the scope up, Left Alt frees it for the on-screen buttons,
// bound keys hold their actions and a rebinding takes effect at once; a game controller aims with a dead zone
// and acceleration, fires with its trigger, zooms with its shoulders, comes and goes; in menus it moves a
// focus between the buttons and presses them.
#include <gtest/gtest.h>

#include "FireProbe.h"
#include "app/DesktopControls.h"
#include "core/ControlSettings.h"
#include "core/PrefKeys.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/Gun.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

using vellorin::testing::frame;

using testing::FireProbe;

// Feeds device events to DesktopControls as a window would and reads the effect from the input
// state, the zoom slider and a probe that counts shots. Events are handed over between frames and
// take effect when the world steps, so nearly every check follows a step. An active
// FPSInputController decides whether the mouse aims or points, and tests leave a mission by
// deactivating the Player. Settings live in an in-memory store that the controls consult while
// running. The pad menu tests build on the same fixture, switch the mission off and add buttons to
// move between.
class DesktopAimTest : public ::testing::Test {
protected:
    DesktopAimTest() {
        world.setPrefs(&prefs);
        UiSystem::of(world);
        GameObject& player = world.createObject("Player");
        player.addComponent<FPSInputController>().setEnabled(false); // only its presence marks a mission
        fire = &player.addComponent<FireProbe>();
        slider = &world.createObject("Slider").addComponent<Slider>();
        // The scope tests add 3 to firstScopeStep, so the maximum has to leave room for that.
        // Whole numbers make one zoom step equal to 1.
        slider->maxValue = 12;
        slider->wholeNumbers = true;
        // One frame before the test body lets the controls notice the mission, so mouseAims()
        // already holds at the start.
        step();
    }
    // The flag is static and outlives the world, so a case that sets it would otherwise change the
    // aim scale in later tests.
    ~DesktopAimTest() override { Gun::gunIsZoomed = false; }

    void step() { world.step(frame); }
    // Steps once with the key down and once with it up, so the press and the release fall in
    // separate frames and the next call counts as a new press.
    void press(KeyCode code) {
        controls.key(code, true);
        step();
        controls.key(code, false);
        step();
    }

    // The order of these members matters: the world uses the store, and the input and controls
    // refer to the world. Destruction runs backwards, so each goes before what it depends on.
    Prefs prefs = Prefs::inMemory();
    World world;
    Input& input = Input::of(world);
    DesktopControls controls{world};
    FireProbe* fire = nullptr;
    Slider* slider = nullptr;
};

TEST_F(DesktopAimTest, InAMissionTheMouseAimsAndItsButtonsFireAndScope) {
    ASSERT_TRUE(controls.mouseAims());
    // The first pair is the pointer's position and the second the movement since the last event.
    // Aiming uses only the movement, which passes through unscaled at the default settings.
    controls.mouseMove({640, 360}, {30, -12});
    step();
    EXPECT_EQ(input.aimDelta(), glm::vec2(30, -12));
    EXPECT_EQ(input.mousePosition(), glm::vec3(0)) << "a held mouse does not move the pointer";

    controls.mouseButton(0, true, {640, 360});
    step();
    EXPECT_EQ(fire->presses(), 1u);
    EXPECT_EQ(input.touchCount(), 0) << "the aiming mouse's button is not a finger";
    EXPECT_TRUE(actionState(input, ControlAction::Fire).pressed);
    controls.mouseButton(0, false, {640, 360});

    controls.mouseButton(1, true, {640, 360});
    step();
    EXPECT_FLOAT_EQ(slider->value(), DesktopControls::firstScopeStep) << "the right button takes the scope up";
    controls.mouseButton(1, false, {640, 360});
    step();
    // Three notches of the wheel move the zoom three steps while the scope is up.
    controls.wheel(3);
    step();
    EXPECT_FLOAT_EQ(slider->value(), DesktopControls::firstScopeStep + 3);
    controls.mouseButton(1, true, {640, 360});
    step();
    EXPECT_FLOAT_EQ(slider->value(), 0) << "and down again";
    controls.mouseButton(1, false, {640, 360});
    step();
    // The scope returns to firstScopeStep + 3, not to the first step, so the level is remembered
    // while the slider is at 0.
    controls.mouseButton(1, true, {640, 360});
    step();
    EXPECT_FLOAT_EQ(slider->value(), DesktopControls::firstScopeStep + 3) << "back at the step it was left at";
}

TEST_F(DesktopAimTest, HoldingLeftAltFreesTheMouseForTheOnScreenButtons) {
    controls.key(KeyCode::LeftAlt, true);
    step();
    EXPECT_FALSE(controls.mouseAims());
    controls.mouseButton(0, true, {100, 100});
    step();
    EXPECT_EQ(input.touchCount(), 1) << "a click is a finger again";
    EXPECT_EQ(fire->presses(), 0u);
    // The button goes up before Alt does, so the finger it started also ends as a finger.
    controls.mouseButton(0, false, {100, 100});
    controls.key(KeyCode::LeftAlt, false);
    step();
    // The test allows a second frame after the release before it expects the mouse to aim again.
    step();
    EXPECT_TRUE(controls.mouseAims());
}

TEST_F(DesktopAimTest, NoMissionNoAim) {
    // Deactivating the object is enough to end the mission; the component need not be removed.
    world.find("Player")->setActive(false);
    step();
    EXPECT_FALSE(controls.mouseAims());
    controls.mouseMove({50, 60}, {5, 5});
    step();
    EXPECT_EQ(input.aimDelta(), glm::vec2(0));
    // Outside a mission the same event moves the pointer to its position and leaves the aim
    // untouched.
    EXPECT_EQ(input.mousePosition(), glm::vec3(50, 60, 0));
}

struct SensitivityCase {
    // Percentages: 100 leaves a movement as it is, 200 doubles it.
    int unscoped, scoped;
    bool invert, zoomed;
    glm::vec2 expected; // for a movement of (10, 10)
};

// The base fixture takes no parameter, so the parameter interface is added beside it and the same
// setup serves both kinds of test.
class AimSettingsApply : public DesktopAimTest, public ::testing::WithParamInterface<SensitivityCase> {};

TEST_P(AimSettingsApply, OnTheNextFrame) {
    const SensitivityCase c = GetParam();
    ControlSettings::setAimSensitivity(prefs, false, c.unscoped);
    // The second argument picks which value is stored: true for the scoped sensitivity, false for
    // the unscoped one.
    ControlSettings::setAimSensitivity(prefs, true, c.scoped);
    ControlSettings::setInvertAim(prefs, c.invert);
    Gun::gunIsZoomed = c.zoomed;
    // This frame lets the new settings reach the controls before the movement arrives.
    step();
    controls.mouseMove({0, 0}, {10, 10});
    step();
    EXPECT_FLOAT_EQ(input.aimDelta().x, c.expected.x);
    EXPECT_FLOAT_EQ(input.aimDelta().y, c.expected.y);
}

// In the last row the gun is zoomed, so 30 percent applies and 300 is ignored: 10 becomes 3, and
// inverting turns y into -3. In the second row the gun is not zoomed, so 200 percent turns 10 into
// 20.
INSTANTIATE_TEST_SUITE_P(DesktopAimTest, AimSettingsApply,
                         ::testing::Values(SensitivityCase{100, 100, false, false, {10, 10}},
                                           SensitivityCase{200, 50, false, false, {20, 20}},
                                           SensitivityCase{200, 50, false, true, {5, 5}},
                                           SensitivityCase{100, 100, true, false, {10, -10}},
                                           SensitivityCase{300, 30, true, true, {3, -3}}));

TEST_F(DesktopAimTest, BoundKeysHoldTheirActionsAndARebindingTakesEffectAtOnce) {
    press(KeyCode::Space);
    EXPECT_EQ(fire->presses(), 1u);
    controls.key(KeyCode::D, true);
    step();
    EXPECT_TRUE(actionState(input, ControlAction::MoveRight).held);
    controls.key(KeyCode::D, false);
    step();
    EXPECT_FALSE(actionState(input, ControlAction::MoveRight).held);

    // Writes to the store only; the controls are not told, and pick the change up with the next
    // frame.
    ControlSettings::bind(prefs, ControlAction::Fire, KeyCode::K);
    step();
    press(KeyCode::K);
    EXPECT_EQ(fire->presses(), 2u);
    press(KeyCode::Space);
    EXPECT_EQ(fire->presses(), 2u) << "Space no longer fires";
    press(KeyCode::E);
    EXPECT_FLOAT_EQ(slider->value(), 1) << "the zoom-in key steps the zoom";
    press(KeyCode::Q);
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(DesktopAimTest, ATapBetweenTwoFramesIsStillAPress) {
    controls.key(KeyCode::H, true);
    // Both events arrive before any frame has run. The press is shown in the first frame and the
    // release is held back to the second; applied together they would cancel out and the tap would
    // be lost.
    controls.key(KeyCode::H, false);
    step();
    EXPECT_TRUE(actionState(input, ControlAction::HealthKit).pressed);
    step();
    EXPECT_TRUE(actionState(input, ControlAction::HealthKit).released);
}

TEST_F(DesktopAimTest, TheStickHasADeadZoneAndSpeedsUpHeldRightOut) {
    controls.padAxis(1, PadAxis::RightX, DesktopControls::stickDeadZone * 0.9f);
    step();
    EXPECT_EQ(input.aimDelta(), glm::vec2(0)) << "a resting stick's drift is ignored";

    controls.padAxis(1, PadAxis::RightX, 0.6f);
    step();
    const float gentle = input.aimDelta().x;
    EXPECT_GT(gentle, 0.0f);
    controls.padAxis(1, PadAxis::RightX, 1.0f);
    step();
    const float full = input.aimDelta().x;
    // Squaring 0.6 alone gives 1 / 0.36, about 2.8 times, so a ratio above 3 needs more than the
    // raw push squared.
    EXPECT_GT(full, gentle * 3.0f) << "the push counts squared: half out is a quarter of the speed";
    // stickSpeed is a rate per second, so one frame's share is the rate times the frame's length.
    // The tolerance leaves room for a little acceleration in this first frame.
    EXPECT_NEAR(full, DesktopControls::stickSpeed * frame, 0.5f);
    // Holding the stick right out for sixty more frames gives the acceleration time to reach its
    // full factor, stickBoost.
    for (int i = 0; i < 60; ++i) step();
    EXPECT_NEAR(input.aimDelta().x, DesktopControls::stickSpeed * DesktopControls::stickBoost * frame, 0.5f);
    // Centring both axes for a frame ends the horizontal push, so the vertical check starts from
    // rest.
    controls.padAxis(1, PadAxis::RightY, 0.0f);
    controls.padAxis(1, PadAxis::RightX, 0.0f);
    step();
    controls.padAxis(1, PadAxis::RightY, 1.0f);
    step();
    EXPECT_LT(input.aimDelta().y, 0.0f) << "the stick pulled down looks down";
}

TEST_F(DesktopAimTest, TriggersFireAndScopeShouldersStepTheZoomButtonsHoldMoves) {
    controls.padAxis(1, PadAxis::RightTrigger, 0.4f);
    step();
    EXPECT_EQ(fire->presses(), 0u) << "a trigger fires past half way";
    controls.padAxis(1, PadAxis::RightTrigger, 0.9f);
    step();
    controls.padAxis(1, PadAxis::RightTrigger, 0.4f);
    step();
    EXPECT_EQ(fire->presses(), 1u) << "easing off a little is still the same pull";
    // The right trigger is let go completely before the left one is pulled, so the scope is tested
    // without fire held.
    controls.padAxis(1, PadAxis::RightTrigger, 0.0f);
    controls.padAxis(1, PadAxis::LeftTrigger, 1.0f);
    step();
    EXPECT_FLOAT_EQ(slider->value(), DesktopControls::firstScopeStep);
    controls.padButton(1, PadButton::RightShoulder, true);
    step();
    // The shoulder adds one step to the level the trigger has just set.
    EXPECT_FLOAT_EQ(slider->value(), DesktopControls::firstScopeStep + 1);
    controls.padButton(1, PadButton::DpadLeft, true);
    step();
    EXPECT_TRUE(actionState(input, ControlAction::MoveLeft).held);
    controls.padButton(1, PadButton::Y, true);
    step();
    EXPECT_TRUE(actionState(input, ControlAction::HealthKit).pressed);
}

TEST_F(DesktopAimTest, AControllerThatLeavesLetsGoOfWhatItHeld) {
    // The number identifies the controller, and later events with 7 belong to it.
    controls.padAdded(7, "Test Pad");
    EXPECT_EQ(input.gamepads, std::vector<std::string>{"Test Pad"});
    controls.padButton(7, PadButton::DpadRight, true);
    controls.padAxis(7, PadAxis::RightX, 1.0f);
    step();
    EXPECT_TRUE(actionState(input, ControlAction::MoveRight).held);
    // No release was sent for the button or the stick. Removal has to clear both, or the player
    // would keep moving and turning after the cable is pulled.
    controls.padRemoved(7);
    step();
    EXPECT_FALSE(actionState(input, ControlAction::MoveRight).held);
    EXPECT_EQ(input.aimDelta(), glm::vec2(0));
    EXPECT_TRUE(input.gamepads.empty());
}

// Two buttons one over the other on a canvas, outside a mission.
class PadMenuTest : public DesktopAimTest {
protected:
    // The base constructor has already run a frame inside a mission, so the Player is switched off
    // here and another frame run for the controls to notice. The buttons are 200 apart and 60
    // high, so they do not overlap.
    PadMenuTest() {
        world.find("Player")->setActive(false);
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        top = &addButton(canvas, "Top", 100);
        bottom = &addButton(canvas, "Bottom", -100);
        step();
    }
    Button& addButton(GameObject& canvas, const char* name, float y) {
        GameObject& object = world.createObject(name);
        object.transform().setParent(&canvas.transform(), false);
        auto& rect = object.addComponent<RectTransform>();
        rect.anchoredPosition = {0, y};
        rect.sizeDelta = {200, 60};
        object.addComponent<Image>();
        auto& button = object.addComponent<Button>();
        // The handler keeps the name pointer and this, so the name must outlive the button; the
        // callers pass string literals.
        button.onClick.AddListener([this, name] { clicked.push_back(name); });
        return button;
    }
    Button* top = nullptr;
    Button* bottom = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(PadMenuTest, TheDpadMovesTheFocusAndAPressesTheFocusedButton) {
    controls.padButton(1, PadButton::DpadDown, true);
    step();
    EXPECT_EQ(controls.padFocus(), top) << "the first push takes the top button";
    EXPECT_TRUE(top->focused);
    controls.padButton(1, PadButton::DpadDown, false);
    // Release and new push arrive in the same gap between frames and still count as a second push.
    controls.padButton(1, PadButton::DpadDown, true);
    step();
    EXPECT_EQ(controls.padFocus(), bottom);
    EXPECT_FALSE(top->focused);
    controls.padButton(1, PadButton::DpadDown, false);
    controls.padButton(1, PadButton::DpadDown, true);
    step();
    EXPECT_EQ(controls.padFocus(), bottom) << "nothing further down";
    controls.padButton(1, PadButton::A, true);
    // Several frames are allowed because the press has to go down and come up again before the
    // button reports a click.
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(clicked, std::vector<std::string>{"Bottom"});
    const DrawList drawn = UiSystem::of(world).frameDrawList();
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const DrawCommand& c) { return c.source == "focus"; }))
        << "the focused button has a frame drawn round it";
}

TEST_F(PadMenuTest, LeftAndRightMoveAFocusedSlider) {
    GameObject& object = world.createObject("Volume");
    object.transform().setParent(&world.find("Canvas")->transform(), false);
    auto& rect = object.addComponent<RectTransform>();
    // At -250 the slider lies below Bottom at -100, so three pushes down go from Top to Bottom to
    // the slider.
    rect.anchoredPosition = {0, -250};
    rect.sizeDelta = {300, 40};
    auto& volume = object.addComponent<Slider>();
    volume.setValue(0.5f);
    step();
    for (int i = 0; i < 3; ++i) {
        controls.padButton(1, PadButton::DpadDown, true);
        step();
        controls.padButton(1, PadButton::DpadDown, false);
    }
    ASSERT_EQ(controls.padFocus(), &volume);
    controls.padButton(1, PadButton::DpadRight, true);
    step();
    // A push moves the slider by a tenth: 0.5 becomes 0.6, and the two pushes left below bring it
    // through 0.5 to 0.4.
    EXPECT_FLOAT_EQ(volume.value(), 0.6f);
    controls.padButton(1, PadButton::DpadRight, false);
    controls.padButton(1, PadButton::DpadLeft, true);
    step();
    controls.padButton(1, PadButton::DpadLeft, false);
    controls.padButton(1, PadButton::DpadLeft, true);
    step();
    EXPECT_FLOAT_EQ(volume.value(), 0.4f);
    EXPECT_EQ(controls.padFocus(), &volume) << "the focus stays on the slider";
}

TEST_F(PadMenuTest, AScreenOpenedOverAnotherTakesTheFocus) {
    GameObject& overlay = world.createObject("Overlay");
    overlay.addComponent<Canvas>().sortingOrder = 5;
    // The button sits at the same height as Bottom, with Top above it. Three pushes up would reach
    // Top if the lower canvas still took part.
    Button& only = addButton(overlay, "Only", -100);
    step();
    for (int i = 0; i < 3; ++i) {
        controls.padButton(1, PadButton::DpadUp, true);
        step();
        controls.padButton(1, PadButton::DpadUp, false);
    }
    EXPECT_EQ(controls.padFocus(), &only) << "the buttons underneath cannot be reached";
}

TEST_F(PadMenuTest, TheLeftStickMovesTheFocusOncePerPushAndBIsTheBackKey) {
    controls.padAxis(1, PadAxis::LeftY, 0.9f);
    step();
    // The stick goes from 0.9 to 0.95 without returning to the centre, so it is still the same
    // push and the focus stays on the top button.
    controls.padAxis(1, PadAxis::LeftY, 0.95f);
    step();
    EXPECT_EQ(controls.padFocus(), top) << "one push, one move";
    // Passing through 0 ends the push, even with no frame in between, so the next 0.9 moves the
    // focus on.
    controls.padAxis(1, PadAxis::LeftY, 0.0f);
    controls.padAxis(1, PadAxis::LeftY, 0.9f);
    step();
    EXPECT_EQ(controls.padFocus(), bottom);
    controls.padButton(1, PadButton::B, true);
    step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
}

} // namespace
} // namespace vellorin
