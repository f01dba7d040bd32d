// The frame's input state from raw events: touch phases and deltas, mouse and key edges, touches driving the
// mouse, named buttons and axes.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

using vellorin::testing::frame;

// Tests push raw events into the input, run a step and read the state that step produced.
class InputFixture : public ::testing::Test {
protected:
    // Queued events become visible state here; reading before the step would show the previous
    // frame.
    void step() { world.step(frame); }

    World world;
    // Initialised from the world, so it has to be declared after it.
    Input& input = Input::of(world);
};

TEST_F(InputFixture, TouchGoesThroughBeganMovedStationaryEndedWithDeltas) {
    input.touchDown(3, {100, 200});
    step();
    ASSERT_EQ(input.touchCount(), 1);
    Touch t = input.GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(100, 200));
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

    input.touchMove(3, {110, 195});
    // The delta spans the whole frame, from 100,200 to 130,190, and not just the last move, which
    // would give 20,-5.
    input.touchMove(3, {130, 190});
    step();
    t = input.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, glm::vec2(30, -10)) << "moves within a frame add up";
    EXPECT_NEAR(t.deltaTime, frame, 1e-6);

    // No event arrives in this step: the finger is still down, so the touch stays listed with a
    // zero delta.
    step();
    t = input.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

    // A lift brings its own position, so the Ended touch still moves by 135 - 130 = 5.
    input.touchUp(3, {135, 190});
    step();
    t = input.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.deltaPosition, glm::vec2(5, 0));

    // An Ended touch is listed for one frame and then dropped.
    step();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputFixture, LiftInTheFrameOfTheTouchWaitsForTheNextFrame) {
    input.touchDown(0, {10, 10});
    // If both events were applied in one step, the game would never see the touch begin. The lift
    // is put off by a frame, and the key press queued behind it waits as well.
    input.touchUp(0, {10, 10});
    input.key(KeyCode::Space, true);
    step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(input.GetKey(KeyCode::Space)) << "later events keep their order behind the held one";
    step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
}

TEST_F(InputFixture, TwoFingersKeepTheirOrderAndIdsAndCancelEndsATouch) {
    input.touchDown(0, {10, 10});
    input.touchDown(1, {50, 50});
    step();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    // Canceled while the other finger moves in the same frame, so each touch must get its own
    // phase.
    input.touchCancel(0);
    input.touchMove(1, {60, 50});
    step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    step();
    ASSERT_EQ(input.touchCount(), 1);
    // Finger 1 has slid from index 1 to index 0. The index is a place in this frame's list; the
    // finger id is what identifies a touch across frames.
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);

    LogCapture capture;
    // An index out of range gives an empty touch and a log line instead of a crash.
    EXPECT_EQ(input.GetTouch(5).fingerId, 0);
    EXPECT_TRUE(capture.contains("GetTouch(5)"));
}

TEST_F(InputFixture, QuickSecondTapAtTheSameSpotCountsTwo) {
    input.touchDown(0, {100, 100});
    step();
    input.touchUp(0, {100, 100});
    step();
    // Five units away from the first tap, so a small drift between two taps is tolerated.
    input.touchDown(0, {105, 100});
    step();
    EXPECT_EQ(input.GetTouch(0).tapCount, 2);
    input.touchUp(0, {105, 100});
    step();
    // 195 units from the last tap, so the count starts over at one.
    input.touchDown(0, {300, 100});
    step();
    EXPECT_EQ(input.GetTouch(0).tapCount, 1) << "too far from the last tap";
}

TEST_F(InputFixture, MouseButtonEdgesLastOneFrameAndMovementFeedsTheAxes) {
    input.mouseButton(0, true, {40, 50});
    step();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), glm::vec3(40, 50, 0));
    // In its default mapping "Fire1" includes the left mouse button.
    EXPECT_TRUE(input.GetButtonDown("Fire1"));

    input.mouseMove({60, 45});
    step();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    // The axes carry a tenth of the movement: 20 right and 5 down give 2.0 and -0.5.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -0.5f);

    // Released at the position of the last move, so the mouse has not moved in this frame and the
    // axis falls back to zero.
    input.mouseButton(0, false, {60, 45});
    input.scroll(-2);
    step();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -2.0f);
    EXPECT_TRUE(input.GetButtonUp("Fire1"));
    // Nothing is sent: the release edge and the scroll amount must both clear by themselves after
    // one frame.
    step();
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputFixture, KeyIsDownOnlyOnItsFrameAndHeldUntilReleased) {
    input.key(KeyCode::Escape, true);
    step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    // No new event comes in; the key stays held although its down edge is over.
    step();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Escape));
    input.key(KeyCode::Escape, false);
    step();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));
    step();
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Escape));
}

TEST_F(InputFixture, HeldKeysSteerTheMovementAxes) {
    // One letter key and one arrow key, to show that both sets steer the same axes.
    input.key(KeyCode::W, true);
    input.key(KeyCode::LeftArrow, true);
    step();
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);
    // D pulls right while the left arrow is still held; the two cancel out to zero and neither
    // wins.
    input.key(KeyCode::D, true);
    step();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
    LogCapture capture;
    // Asked twice on purpose. An unknown axis reads as zero both times, and a game that polls it
    // each frame must not flood the log.
    EXPECT_FLOAT_EQ(input.GetAxis("Jump"), 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Jump"), 0.0f);
    EXPECT_EQ(capture.lines().size(), 1u) << "an unknown axis is reported once";
}

TEST_F(InputFixture, NamedButtonsFollowTheirMapping) {
    // Replaces the mapping and does not add to it: with an empty last list the left mouse button
    // no longer works "Fire1", as the first check shows.
    input.setButton("Fire1", {KeyCode::Space}, {});
    input.mouseButton(0, true, {1, 1});
    step();
    EXPECT_FALSE(input.GetButton("Fire1"));
    input.key(KeyCode::Space, true);
    step();
    EXPECT_TRUE(input.GetButtonDown("Fire1"));
    EXPECT_TRUE(input.GetButton("Fire1"));
}

TEST_F(InputFixture, FirstFingerDrivesTheMouseAndTheGuiButNotTheCanvasPointerTwice) {
    input.touchDown(0, {200, 300});
    input.touchDown(1, {500, 300});
    step();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), glm::vec3(200, 300, 0));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f) << "the pointer jumps to the finger without moving";
    ASSERT_EQ(input.guiEvents().size(), 1u);
    EXPECT_EQ(input.guiEvents()[0].type, Input::GuiEvent::Type::MouseDown);
    ASSERT_EQ(input.pointerEvents().size(), 2u) << "one canvas pointer per finger, none for the simulated mouse";
    // The canvas pointer carries the finger's id, so the UI can tell several fingers apart.
    EXPECT_EQ(input.pointerEvents()[1].pointerId, 1);

    // Finger 1 moves first here, so a mouse that followed the earliest move of the frame would end
    // up at the wrong finger.
    input.touchMove(1, {520, 300});
    input.touchMove(0, {210, 300});
    input.touchMove(0, {220, 300});
    step();
    EXPECT_EQ(input.mousePosition(), glm::vec3(220, 300, 0)) << "only finger 0 moves the mouse";
    ASSERT_EQ(input.guiEvents().size(), 1u) << "a run of drags is one GUI event";
    EXPECT_EQ(input.guiEvents()[0].type, Input::GuiEvent::Type::MouseDrag);
    // The merged drag keeps the last position, 220, and not the 210 in between.
    EXPECT_EQ(input.guiEvents()[0].position, glm::vec2(220, 300));

    input.touchUp(0, {220, 300});
    step();
    EXPECT_TRUE(input.GetMouseButtonUp(0));

    // With the simulation off, a new finger must leave both the mouse buttons and the GUI events
    // alone.
    input.simulateMouseWithTouches = false;
    input.touchDown(2, {10, 10});
    step();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.guiEvents().empty());
}

TEST_F(InputFixture, RealMouseLeftButtonIsACanvasPointer) {
    input.mouseButton(0, true, {5, 5});
    step();
    input.mouseMove({8, 5});
    step();
    // The button comes up at 9,5 while the pointer was last at 8,5. The canvas therefore gets a
    // Move first and then the Up, which is why two events are expected.
    input.mouseButton(0, false, {9, 5});
    step();
    ASSERT_EQ(input.pointerEvents().size(), 2u);
    EXPECT_EQ(input.pointerEvents()[0].type, Input::PointerEvent::Type::Move);
    EXPECT_EQ(input.pointerEvents()[1].type, Input::PointerEvent::Type::Up);
    // The mouse uses -1, which keeps it apart from the fingers, whose ids here start at 0.
    EXPECT_EQ(input.pointerEvents()[1].pointerId, -1);
    EXPECT_EQ(input.pointerEvents()[1].position, glm::vec2(9, 5));
}

} // namespace
} // namespace vellorin
