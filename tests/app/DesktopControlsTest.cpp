// The desktop's mouse, keyboard and touches as the game sees them: the left button as a finger, real fingers
// numbered from the lowest free one, keys, Space as fire, the wheel on the zoom slider, and letting go on focus loss.
#include <gtest/gtest.h>

#include "FireProbe.h"
#include "app/DesktopControls.h"
#include "engine/base/Component.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

using vellorin::testing::frame;

using testing::FireProbe;

// Feeds hand-made mouse, finger, key and wheel calls to a DesktopControls, moves the World on by
// one frame and reads the outcome from that world's Input, or from the game objects the controls
// act on. The controls and the tests share this one Input, and the tests step before they read it.
// The fixture is built anew for each test, so no finger, button or key is carried over. `world`
// has to stay declared before `input` and `controls`, because both are made from it.
class DesktopControlsTest : public ::testing::Test {
protected:
    void step() { world.step(frame); }

    World world;
    Input& input = Input::of(world);
    DesktopControls controls{world};
};

TEST_F(DesktopControlsTest, TheLeftButtonIsFingerZeroThroughPressDragAndRelease) {
    controls.mouseButton(0, true, {100, 200});
    step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(100, 200));
    EXPECT_TRUE(input.GetMouseButton(0)) << "the finger drives the pointer as on a phone";

    controls.mouseMove({130, 190});
    step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The delta counts from the position of the frame before: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(30, -10));

    // A lifted finger stays in Input for one more frame as Ended, though the controls have already
    // forgotten it. The touch is gone only after the second step.
    controls.mouseButton(0, false, {130, 190});
    step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(controls.mouseFinger());
    step();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(DesktopControlsTest, RealFingersTakeTheLowestFreeNumber) {
    // Device ids are arbitrary 64-bit values, and the first two do not even fit in 32 bits, so
    // they cannot serve as finger numbers themselves; the controls map each to a small one.
    const std::int64_t a = 7'000'000'001, b = 7'000'000'002, c = 42;
    controls.mouseButton(0, true, {10, 10});
    controls.fingerDown(a, {20, 20});
    controls.fingerDown(b, {30, 30});
    step();
    EXPECT_EQ(controls.mouseFinger(), 0);
    EXPECT_EQ(controls.fingerOf(a), 1);
    EXPECT_EQ(controls.fingerOf(b), 2);
    EXPECT_EQ(input.touchCount(), 3);

    // Lifting `a` frees number 1 while the mouse holds 0 and `b` holds 2, so `c` gets 1 and not 3.
    // The step in between lets the frame with the ended touch pass before its number comes back.
    controls.fingerUp(a, {20, 20});
    step();
    controls.fingerDown(c, {40, 40});
    step();
    EXPECT_FALSE(controls.fingerOf(a));
    EXPECT_EQ(controls.fingerOf(c), 1);
    controls.fingerMove(c, {45, 40});
    step();
    const auto& touches = input.touches();
    // The touch is looked up by its number, so the test does not depend on the order of the list.
    // The assertion below keeps the end iterator from being dereferenced.
    const auto moved = std::find_if(touches.begin(), touches.end(), [](const Touch& t) { return t.fingerId == 1; });
    ASSERT_NE(moved, touches.end());
    EXPECT_EQ(moved->position, glm::vec2(45, 40));
}

TEST_F(DesktopControlsTest, HoverAndTheOtherButtonsStayMouseEvents) {
    controls.mouseMove({50, 60});
    step();
    EXPECT_EQ(input.mousePosition(), glm::vec3(50, 60, 0));
    EXPECT_EQ(input.touchCount(), 0);
    controls.mouseButton(1, true, {55, 60});
    step();
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(DesktopControlsTest, KeysGoThroughAndAHeldKeyIsOnePress) {
    controls.key(KeyCode::Escape, true);
    step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    // A second press with no release in between, as a keyboard's auto-repeat sends it: the key
    // stays held but must not count as newly pressed.
    controls.key(KeyCode::Escape, true);
    step();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    controls.key(KeyCode::Escape, false);
    step();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
}

TEST_F(DesktopControlsTest, SpacePressesFireOnEveryEnabledControllerOncePerPress) {
    auto& controller = world.createObject("Player").addComponent<FireProbe>();
    auto& switchedOff = world.createObject("Spare").addComponent<FireProbe>();
    switchedOff.setEnabled(false);
    controls.key(KeyCode::Space, true);
    step();
    EXPECT_EQ(controller.presses(), 1u);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space)) << "Space is still a key for whoever reads it";
    step();
    EXPECT_EQ(controller.presses(), 1u) << "holding Space is one shot";
    // The release and the new press fall into the same frame, so the key is down in the frame
    // before and the frame after; the press must count all the same. The second step shows that it
    // counts once: 1 + 1 = 2.
    controls.key(KeyCode::Space, false);
    controls.key(KeyCode::Space, true);
    step();
    step();
    EXPECT_EQ(controller.presses(), 2u);
    EXPECT_EQ(switchedOff.presses(), 0u);
}

TEST_F(DesktopControlsTest, TheWheelStepsTheZoomSliderAndScrolls) {
    UiSystem::of(world);
    Slider& slider = world.createObject("Slider").addComponent<Slider>();
    slider.maxValue = 12;
    slider.wholeNumbers = true;
    std::vector<float> changes;
    slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    step();

    controls.wheel(2);
    step();
    EXPECT_FLOAT_EQ(slider.value(), 2);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 2);
    // Parts of a notch are kept until they make a whole one: 0.5 leaves the slider at 2, and the
    // next 0.5 completes a step to 3.
    controls.wheel(0.5f);
    step();
    EXPECT_FLOAT_EQ(slider.value(), 2) << "half a notch is not a zoom step yet";
    controls.wheel(0.5f);
    step();
    EXPECT_FLOAT_EQ(slider.value(), 3);
    // 3 - 20 would be -17, so the slider stops at its lower end, 0. The listener has then heard 2,
    // 3 and 0, and nothing for the half notch that moved no step.
    controls.wheel(-20);
    step();
    EXPECT_FLOAT_EQ(slider.value(), 0);
    EXPECT_EQ(changes, (std::vector<float>{2, 3, 0}));
}

TEST_F(DesktopControlsTest, LosingFocusLetsGoOfEveryFingerButtonAndKey) {
    controls.mouseButton(0, true, {10, 10});
    controls.fingerDown(99, {20, 20});
    controls.mouseButton(1, true, {10, 10});
    controls.key(KeyCode::W, true);
    step();
    // With a second frame gone by, everything is held and no longer just pressed when the focus is
    // lost.
    step();
    controls.releaseAll();
    step();
    // The count comes first because the loop below would pass on an empty list. Both touches must
    // still be there for one frame, marked Canceled and not Ended, while the mouse button and the
    // key report an ordinary release.
    ASSERT_EQ(input.touchCount(), 2);
    for (const Touch& t : input.touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_TRUE(input.GetMouseButtonUp(1));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
    EXPECT_FALSE(controls.mouseFinger());
    EXPECT_FALSE(controls.fingerOf(99));
}

} // namespace
} // namespace vellorin
