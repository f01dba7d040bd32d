// Touch areas: which finger belongs to which area, the mouse standing in for a finger, directions from the
// centre, and the button pictures: hidden while the mission is paused, won or lost or the bullet camera is
// on, drawn 1.1 times as large while held.
#include "RifleFixture.h"

#include "core/GameController.h"
#include "engine/kit/KitRules.h"

#include <algorithm>

namespace vellorin::testing {
namespace {

// Plays Level1 with simulated fingers and mouse and reads the outcome in two places: the state a
// touch area reports, and the commands left in the UI draw list. A test changes the input or a
// game flag, steps a frame and then looks, because areas and pictures answer for the last step.
// The fixtures for hidden buttons and for the bare kit derive from this one and share its button
// lookup. The mission flags and the current kit rules are shared state outside the world, so a
// change to them is not tied to one test's objects.
class TouchAreaTest : public RifleFixture {
protected:
    // Null means that nothing with this exact texture name is in the draw list. The pointer aims
    // into the list itself, so look the button up again after a step instead of keeping it.
    const DrawCommand* button(const std::string& texture) {
        const DrawList& list = UiSystem::of(world).guiDrawList();
        auto it = std::find_if(list.begin(), list.end(), [&](const DrawCommand& c) { return c.texture == texture; });
        return it == list.end() ? nullptr : &*it;
    }
};

TEST_F(TouchAreaTest, TheFireButtonIsDrawnOnItsAreaAndLargerWhileHeld) {
    start("Level1");
    step();
    const Rect r = area("FireArea").guiRect();
    EXPECT_FLOAT_EQ(r.height, r.width) << "a square area";
    const DrawCommand* released = button("ui/fire");
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(released->rect, r);
    input.touchDown(0, centreOf("FireArea"));
    step();
    const DrawCommand* held = button("ui/fire");
    ASSERT_NE(held, nullptr);
    // The picture grows about its centre: an area 200 wide starting at x = 100 is drawn 220 wide
    // starting at x = 90, and both are centred on x = 200.
    EXPECT_FLOAT_EQ(held->rect.width, r.width * 1.1f);
    EXPECT_FLOAT_EQ(held->rect.height, r.height * 1.1f);
    EXPECT_FLOAT_EQ(held->rect.center().x, r.center().x);
    EXPECT_FLOAT_EQ(held->rect.center().y, r.center().y);
    input.touchUp(0, centreOf("FireArea"));
    step();
    // The exact starting rectangle must come back, so the enlargement may not add up from press to
    // press.
    EXPECT_EQ(button("ui/fire")->rect, r);
}

enum class Hider { Pause, Won, Lost, ActionCamera };

class HiddenButtonTest : public TouchAreaTest, public ::testing::WithParamInterface<Hider> {};

TEST_P(HiddenButtonTest, ButtonsAreHiddenWhileTheMissionIsNotInPlay) {
    start("Level1");
    step();
    // Both buttons must be there first, or the null checks further down would also pass in a level
    // that never drew them.
    ASSERT_NE(button("ui/fire"), nullptr);
    ASSERT_NE(button("ui/aim"), nullptr);
    switch (GetParam()) {
    case Hider::Pause: GameController::isPause = true; break;
    case Hider::Won: GameController::isMissionComplete = true; break;
    case Hider::Lost: GameController::isGameOver = true; break;
    case Hider::ActionCamera: object("ActionCamera").getComponent<Camera>()->setEnabled(true); break;
    }
    // The change was made between frames, and the draw list can show it only after another step.
    step();
    EXPECT_EQ(button("ui/fire"), nullptr);
    EXPECT_EQ(button("ui/aim"), nullptr);
    EXPECT_EQ(button("ui/move"), nullptr);
    EXPECT_NE(button("ui/crosshair"), nullptr) << "only the touch buttons go";
}

// The kit by itself, with nothing handed over by the game: its buttons stay, a press raises only the
// first-shot flag, and nothing stored is read or written.
class KitAloneTest : public TouchAreaTest {
protected:
    // The rules are emptied before start() loads the level, so the load itself already runs
    // without the game's part.
    void SetUp() override { KitRules::current() = KitRules{}; }
    // KitRules::current() outlives the test, so the game's rules go back in for whichever test
    // runs next in this process.
    void TearDown() override { installGameRules(); }
};

TEST_F(KitAloneTest, ButtonsStayAndAShotTouchesNothingStored) {
    start("Level1", 1, 3, "True");
    step();
    GameController::isPause = true;
    step();
    EXPECT_NE(button("ui/fire"), nullptr) << "the mission's pause is the game's business";
    // Read just before the press, so the later check counts one round spent whatever the rifle was
    // loaded with.
    const int loaded = gun().chamber;
    input.touchDown(0, centreOf("FireArea"));
    step();
    input.touchUp(0, centreOf("FireArea"));
    step();
    EXPECT_TRUE(FPSInputController::firstFire);
    EXPECT_EQ(gun().chamber, loaded - 1);
    EXPECT_EQ(storedBullets(), 3) << "neither raised to a mission minimum nor spent";
    // The raised first-shot flag must have no followers here: the probe is not called and the path
    // mover stays off.
    EXPECT_EQ(object("ImpFunctions").getComponent<FirstFireProbe>()->calls, 0);
    EXPECT_FALSE(object("ClimbingSlodier").getComponent<ProbePathMover>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(States, HiddenButtonTest,
                         ::testing::Values(Hider::Pause, Hider::Won, Hider::Lost, Hider::ActionCamera),
                         [](const auto& test) {
                             switch (test.param) {
                             case Hider::Pause: return "Paused";
                             case Hider::Won: return "Won";
                             case Hider::Lost: return "Lost";
                             case Hider::ActionCamera: return "BulletCamera";
                             }
                             // Not reached for the four listed values; it gives the lambda a
                             // result on every path.
                             return "";
                         });

TEST_F(TouchAreaTest, AFingerBelongsToTheAreaItWentDownIn) {
    start("Level1");
    TouchArea& aim = area("AimArea");
    TouchArea& fire = area("FireArea");
    input.touchDown(0, centreOf("AimArea"));
    step();
    EXPECT_TRUE(aim.held());
    input.touchMove(0, centreOf("FireArea"));
    step();
    EXPECT_TRUE(aim.held());
    EXPECT_FALSE(fire.held()) << "a finger sliding in is not a press";
    // The drag is measured from where the finger went down, so it keeps growing outside the area.
    EXPECT_GT(aim.drag().x, 100.0f);
    // Both fingers are now at the same point, so only their numbers tell which area each one
    // belongs to.
    input.touchDown(1, centreOf("FireArea"));
    step();
    EXPECT_TRUE(fire.pressed()) << "a second finger presses at once";
    EXPECT_TRUE(aim.held());
    // Finger 0 lifts over the fire area, yet the release goes to the aim area where it went down,
    // and finger 1 keeps holding fire.
    input.touchUp(0, centreOf("FireArea"));
    step();
    EXPECT_TRUE(aim.released());
    EXPECT_FALSE(aim.held());
    EXPECT_TRUE(fire.held());
}

TEST_F(TouchAreaTest, APressIsSeenInOneFrameOnly) {
    start("Level1");
    TouchArea& fire = area("FireArea");
    input.touchDown(0, centreOf("FireArea"));
    step();
    EXPECT_TRUE(fire.pressed());
    EXPECT_TRUE(fire.pressed()) << "asking twice in a frame gives the same answer";
    step();
    EXPECT_FALSE(fire.pressed());
    EXPECT_TRUE(fire.held());
}

TEST_F(TouchAreaTest, TheMouseIsFingerZeroWhenNoFingerIsDown) {
    start("Level1");
    TouchArea& aim = area("AimArea");
    const glm::vec2 c = centreOf("AimArea");
    input.mouseButton(0, true, c);
    step();
    EXPECT_TRUE(aim.pressed());
    input.mouseMove(c + glm::vec2(30, -20));
    step();
    // The drag keeps the sign of both axes as the mouse gave them.
    EXPECT_EQ(aim.drag(), glm::vec2(30, -20));
    input.mouseButton(0, false, c + glm::vec2(30, -20));
    step();
    EXPECT_TRUE(aim.released());
}

TEST_F(TouchAreaTest, DirectionRunsFromTheCentreToTheEdges) {
    start("Level1");
    TouchArea& move = area("MoveArea");
    const Rect r = move.guiRect();
    const float screenTop = static_cast<float>(world.screen().height);
    EXPECT_EQ(move.direction(), glm::vec2(0.0f)) << "nothing holds it";
    // GUI rectangles count y down from the top and touches count it up from the bottom, hence the
    // subtraction. Three quarters across the width is (0.75 - 0.5) / 0.5 = 0.5 to the right of the
    // centre.
    input.touchDown(0, {r.x + r.width * 0.75f, screenTop - r.yMin()});
    step();
    EXPECT_NEAR(move.direction().x, 0.5f, 1e-4f);
    EXPECT_NEAR(move.direction().y, 1.0f, 1e-4f) << "the top edge is straight up";
    // The finger is far off the left side at the height of the centre; without the limit x would
    // be well below -1.
    input.touchMove(0, {-500.0f, screenTop - r.center().y});
    step();
    EXPECT_NEAR(move.direction().x, -1.0f, 1e-4f) << "held to the edge beyond it";
}

} // namespace
} // namespace vellorin::testing
