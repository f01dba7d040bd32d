// The fire input through the engine's touches and mouse: a tap on the fire area fires, raises the first-shot
// flag, tells "ImpFunctions" and starts the scripted path movers, on every press, whether or not a bullet
// left; the aim and move areas turn and move the player.
#include "RifleFixture.h"

#include "engine/base/Log.h"

namespace vellorin::testing {
namespace {

class FireInputTest : public RifleFixture {
protected:
    // The probe counts the messages that reached the object. The component is used without a
    // check, so the scene must have it.
    int firstFireMessages() { return object("ImpFunctions").getComponent<FirstFireProbe>()->calls; }
    bool moverEnabled(const std::string& name) { return object(name).getComponent<ProbePathMover>()->enabled(); }
};

enum class By { Touch, Mouse };

class FireTapTest : public FireInputTest, public ::testing::WithParamInterface<By> {
protected:
    // Each test of this suite runs once per pointer kind, so touch and mouse must give the same
    // result.
    void tap(glm::vec2 point) {
        if (GetParam() == By::Touch) tapByTouch(point);
        else tapByMouse(point);
    }
};

TEST_P(FireTapTest, ATapOnTheFireAreaFiresAndRaisesTheAlarm) {
    start("Level1", 0, 30);
    // The mover has to be off before the tap, or finding it on afterwards would prove nothing.
    ASSERT_FALSE(moverEnabled("ClimbingSlodier"));
    tap(centreOf("FireArea"));
    // The two kinds of bullet are added up because the test cares that exactly one left, not which
    // kind it was. The stored count drops with it, from 30 to 29.
    EXPECT_EQ(count(ordinary) + count(cinematic), 1);
    EXPECT_EQ(storedBullets(), 29);
    EXPECT_TRUE(FPSInputController::firstFire);
    EXPECT_EQ(firstFireMessages(), 1);
    EXPECT_TRUE(moverEnabled("ClimbingSlodier"));
    EXPECT_TRUE(moverEnabled("MovingTank"));
    EXPECT_FALSE(object("ClimbingSlodier").getComponent<OtherProbe>()->enabled()) << "only the mover is started";
}

TEST_P(FireTapTest, ATapOutsideTheFireAreaDoesNotFire) {
    start("Level1", 0, 30);
    tap({640, 360});
    EXPECT_EQ(count(ordinary) + count(cinematic), 0);
    // The flag is static and outlives a test, so this check also relies on it being lowered again
    // before each start.
    EXPECT_FALSE(FPSInputController::firstFire);
    EXPECT_EQ(firstFireMessages(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pointers, FireTapTest, ::testing::Values(By::Touch, By::Mouse),
                         [](const auto& test) { return test.param == By::Touch ? "Touch" : "Mouse"; });

TEST_F(FireInputTest, APressDuringTheBoltCycleFiresNothingButStillRaisesTheAlarm) {
    start("Level1", 0, 30);
    tapByTouch(centreOf("FireArea"));
    ASSERT_TRUE(gun().boltCycling());
    // Lowered by hand, so only the second press can raise it again. The bullet count then stays at
    // 1 and the stored count at 29, while the message count goes to 2.
    FPSInputController::firstFire = false;
    tapByTouch(centreOf("FireArea"));
    EXPECT_EQ(count(ordinary) + count(cinematic), 1);
    EXPECT_EQ(storedBullets(), 29);
    EXPECT_TRUE(FPSInputController::firstFire);
    EXPECT_EQ(firstFireMessages(), 2);
}

TEST_F(FireInputTest, HoldingTheFireAreaFiresOncePerPress) {
    // Gun 3 is semi-automatic and has no bolt cycle, so during the one-second hold it would be
    // ready to fire again. A single bullet therefore shows that the press fires and the hold does
    // not.
    start("Level1", 3, 30);
    input.touchDown(0, centreOf("FireArea"));
    wait(1.0f);
    EXPECT_EQ(count(ordinary) + count(cinematic), 1);
    EXPECT_EQ(firstFireMessages(), 1);
}

TEST_F(FireInputTest, WithoutTheHudOrTheMoversAPressIsNoError) {
    start("Level1", 0, 30);
    // Switched off only after the start, so the scene comes up complete and the press alone meets
    // the absent objects.
    for (const char* name : {"ImpFunctions", "ClimbingSlodier", "MovingTank"}) object(name).setActive(false);
    // Opened after the start, so the lines searched below come from the press and not from loading
    // the scene.
    LogCapture log;
    tapByTouch(centreOf("FireArea"));
    EXPECT_TRUE(FPSInputController::firstFire);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("FirstFireDone"), std::string::npos) << line;
}

TEST_F(FireInputTest, ADisabledControllerIgnoresTheFireArea) {
    start("Level1", 0, 30);
    // Only the component is disabled; the player object stays active, and the same tap would
    // otherwise fire.
    object("Player").getComponent<FPSInputController>()->setEnabled(false);
    tapByTouch(centreOf("FireArea"));
    EXPECT_EQ(count(ordinary) + count(cinematic), 0);
    EXPECT_FALSE(FPSInputController::firstFire);
}

TEST_F(FireInputTest, DraggingOnTheAimAreaTurnsTheView) {
    start("Level1");
    const glm::vec2 from = centreOf("AimArea");
    input.touchDown(0, from);
    // The press gets a frame of its own, so the next move is measured from this point.
    step();
    input.touchMove(0, from + glm::vec2(100, 0));
    step();
    EXPECT_NEAR(motor().yaw(), 100 * motor().lookSensitivity, 1e-3f);
    // Only the height differs from the last point, by 50 pixels, so the pitch changes by 50 times
    // the sensitivity. Touch points grow upward and a negative pitch looks up.
    input.touchMove(0, from + glm::vec2(100, 50));
    step();
    EXPECT_NEAR(motor().pitch(), -50 * motor().lookSensitivity, 1e-3f) << "dragging up looks up";
    EXPECT_GT(camera().transform().forward().y, 0.0f);
}

TEST_F(FireInputTest, ADragTurnsTheViewAllTheWayIncludingTheMoveThatComesWithTheLift) {
    start("Level1");
    const glm::vec2 from = centreOf("AimArea");
    input.touchDown(0, from);
    step();
    input.touchMove(0, from + glm::vec2(40, 0));
    step();
    // The move and the lift arrive in the same frame. The first move gave 40 pixels and this one
    // adds the other 60, so a controller that dropped the last move on a lift would stop at 40
    // instead of 100.
    input.touchMove(0, from + glm::vec2(100, -30));
    input.touchUp(0, from + glm::vec2(100, -30));
    step();
    EXPECT_NEAR(motor().yaw(), 100 * motor().lookSensitivity, 1e-3f);
    EXPECT_NEAR(motor().pitch(), 30 * motor().lookSensitivity, 1e-3f);
    step();
    EXPECT_NEAR(motor().yaw(), 100 * motor().lookSensitivity, 1e-3f) << "nothing more once lifted";
}

TEST_F(FireInputTest, HoldingTheRightOfTheMoveAreaMovesThePlayerRight) {
    start("Level1");
    const Rect r = area("MoveArea").guiRect();
    // The area's rectangle counts y from the top and touch points count it from the bottom, so the
    // centre is flipped by the screen height. The x lies one pixel inside the right edge, where
    // the push to the right is strongest while still in the area.
    const glm::vec2 right{r.xMax() - 1.0f, static_cast<float>(world.screen().height) - r.center().y};
    const float x = object("Player").transform().position().x;
    input.touchDown(0, right);
    wait(0.5f);
    EXPECT_GT(object("Player").transform().position().x, x + 0.5f);
}

} // namespace
} // namespace vellorin::testing
