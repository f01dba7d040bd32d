// The player motor on a bare rig: yaw on the body and pitch on the camera within the limits, aim that slows
// with the zoom, moves held to their range, and recoil that rises after the shot and settles back.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/PlayerMotor.h"
#include "engine/kit/WeaponKitTypes.h"
#include "engine/render/Camera.h"
#include "WorldSteps.h"

namespace vellorin::testing {
namespace {


class PlayerMotorTest : public ::testing::Test {
protected:
    // The camera is in place before the motor is added, and the step runs the motor's first frame,
    // so the starting view and spot are settled before a test changes anything.
    PlayerMotorTest() {
        registerWeaponKitTypes(TypeRegistry::global());
        eye.transform().setParent(&body.transform(), false);
        camera = &eye.addComponent<Camera>();
        motor = &body.addComponent<PlayerMotor>();
        step();
    }
    void step() { world.step(frame); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    World world;
    // Both references are initialised from the world, so they must stay declared after it.
    GameObject& body = world.createObject("Player");
    GameObject& eye = world.createObject("FPSCamera");
    Camera* camera = nullptr;
    PlayerMotor* motor = nullptr;
};

// At the starting view a drag turns 0.15 degrees per unit: 200 gives 30 degrees of yaw, and -100
// gives 15 of pitch. Positive pitch looks down.
TEST_F(PlayerMotorTest, YawTurnsTheBodyAndPitchTheCamera) {
    motor->Look({200, 0});
    EXPECT_NEAR(motor->yaw(), 30.0f, 1e-4f);
    EXPECT_NEAR(body.transform().eulerAngles().y, 30.0f, 1e-3f);
    motor->Look({0, -100});
    EXPECT_NEAR(motor->pitch(), 15.0f, 1e-4f) << "dragging down looks down";
    EXPECT_NEAR(eye.transform().localEulerAngles().x, 15.0f, 1e-3f);
    EXPECT_NEAR(body.transform().localEulerAngles().x, 0.0f, 1e-3f) << "the body stays upright";
    EXPECT_LT(eye.transform().forward().y, 0.0f);
}

struct PitchCase {
    float drag;
    float expected;
};

class PitchLimitTest : public PlayerMotorTest, public ::testing::WithParamInterface<PitchCase> {};

// At 0.15 degrees per unit, 5000 would give -750 and is held at -60, while -200 gives 30 and
// passes unchanged. With no recoil the view pitch equals the pitch.
TEST_P(PitchLimitTest, PitchStopsAtTheLimits) {
    motor->Look({0, GetParam().drag});
    EXPECT_FLOAT_EQ(motor->pitch(), GetParam().expected);
    EXPECT_FLOAT_EQ(motor->viewPitch(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Drags, PitchLimitTest,
                         ::testing::Values(PitchCase{5000, -60}, PitchCase{-5000, 60}, PitchCase{-200, 30}));

TEST_F(PlayerMotorTest, BadPitchLimitsAreReportedAndTheUsualOnesUsed) {
    LogCapture log;
    GameObject& rig = world.createObject("Rig");
    rig.setActive(false); // woken only once its limits are set
    auto& bad = rig.addComponent<PlayerMotor>();
    bad.minimumPitch = 10;
    bad.maximumPitch = -10;
    rig.setActive(true);
    EXPECT_TRUE(log.contains("PlayerMotor on \"Rig\": minimumPitch/maximumPitch must be finite"));
    bad.Look({0, -5000});
    // The drag runs far past any limit, so the result is the limit in force: 60, the same as on a
    // motor whose limits were left alone.
    EXPECT_FLOAT_EQ(bad.pitch(), 60.0f);
}

TEST_F(PlayerMotorTest, AimSlowsWithTheZoom) {
    camera->fieldOfView = 15.0f; // a quarter of the starting view
    motor->Look({200, 0});
    // The 30 degrees this drag gives at the starting view of 60, times 15/60.
    EXPECT_NEAR(motor->yaw(), 7.5f, 1e-4f);
}

// Three seconds of pushing, which must be long enough for moveSpeed to cover moveRange.
TEST_F(PlayerMotorTest, MovesAreHeldToTheirRangeOfTheStartingSpot) {
    for (int i = 0; i < 180; ++i) {
        motor->Move({1, 0});
        step();
    }
    EXPECT_NEAR(body.transform().position().x, motor->moveRange, 1e-4f);
    EXPECT_NEAR(body.transform().position().z, 0.0f, 1e-4f);
    body.transform().translate({5, 0, 0}); // another mover carries the rig
    motor->Move({-1, 0});
    // The range is measured from a spot that shifts with the rig. Measured from the original spot,
    // this move would pull the body back to moveRange instead of taking one frame's step from 5 +
    // moveRange.
    EXPECT_NEAR(body.transform().position().x, 5.0f + motor->moveRange - motor->moveSpeed * frame, 1e-4f);
}

TEST_F(PlayerMotorTest, MovesFollowTheHeading) {
    motor->Look({600, 0}); // 90 degrees: forward is now +X
    motor->Move({0, 1});
    step();
    const glm::vec3 p = body.transform().position();
    EXPECT_GT(p.x, 0.0f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
}

TEST_F(PlayerMotorTest, RecoilRisesAfterTheShotThenSettles) {
    motor->Stun(3.0f);
    EXPECT_FLOAT_EQ(motor->viewPitch(), 0.0f) << "the frame of the shot still looks where it was aimed";
    // The kick waits as pending and rises by at most 2.5 degrees a frame: 2.5 after the first, 3
    // after the second. Recoil is subtracted from the pitch, so the view goes to -3, which is
    // upward.
    steps(2); // 2.5 degrees a frame
    EXPECT_FLOAT_EQ(motor->recoil(), 3.0f);
    EXPECT_FLOAT_EQ(motor->viewPitch(), -3.0f);
    EXPECT_GT(eye.transform().forward().y, 0.0f);
    steps(120);
    EXPECT_FLOAT_EQ(motor->recoil(), 0.0f);
    EXPECT_FLOAT_EQ(motor->viewPitch(), 0.0f);
}

TEST_F(PlayerMotorTest, KicksPileUpOnlyToTheMaximum) {
    for (int i = 0; i < 20; ++i) motor->Stun(5.0f);
    EXPECT_FLOAT_EQ(motor->pendingKick(), motor->maximumRecoil);
    // Eight frames raise the view by at most 20 degrees, so a larger maximumRecoil would need more
    // steps here.
    steps(8);
    EXPECT_FLOAT_EQ(motor->recoil(), motor->maximumRecoil);
    EXPECT_FLOAT_EQ(motor->pendingKick(), 0.0f);
}

TEST_F(PlayerMotorTest, RecoilDoesNotCarryTheViewPastThePitchLimit) {
    motor->Look({0, 5000});
    motor->Stun(10.0f);
    // The drag has put the pitch at -60 already, and 10 degrees of kick rise within four frames.
    // The limit therefore has to hold for pitch and recoil together, not just for the pitch.
    steps(5);
    EXPECT_FLOAT_EQ(motor->viewPitch(), -60.0f);
}

} // namespace
} // namespace vellorin::testing
