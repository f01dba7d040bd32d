// Rigid bodies over whole frames: gravity and landing, the force modes, the fixed step following the
// game's step setting and time scale, kinematic switching and moves, bodies made of child colliders.
#include "PhysicsProbe.h"
#include "engine/base/Log.h"
#include "engine/physics/CapsuleCollider.h"

namespace vellorin::testing {
namespace {

// Runs bodies through whole frames, or through single fixed steps where the exact count matters,
// and compares position, velocity and step count with values from simple motion formulas. Pushes,
// moves and field changes are made between frames and take effect in a later step. A frame can be
// shorter than a step, so tests often run two frames where one step is needed. Log messages are
// captured before the bad values are set, so reports cannot slip past.
class RigidbodyTest : public PhysicsFixture {
protected:
    // Its top is at y = 0, so a ball of radius 0.5 rests with its centre at 0.5.
    BoxCollider& ground() { return box("Ground", {0, -0.5f, 0}, {50, 1, 50}); }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndComesToRestOnTheGround) {
    ground();
    Rigidbody& crate = ball("Crate", {0, 5, 0}, 0.5f);
    run(0.5f);
    const float fallen = 5.0f - crate.transform().position().y;
    // Half a second of free fall is about 1.23 units. The tolerance allows for stepping, which
    // differs a little from the exact formula.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.5f * 0.5f, 0.15f) << "free fall written back to the transform";
    EXPECT_LT(crate.velocity().y, -4.0f);
    // The ball needs about 0.96 s to fall the full 4.5 units, which leaves over two seconds to
    // settle.
    run(3.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(crate.velocity()), 0.0f, 0.05f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    glm::vec3 push;
    float expectedSpeed; // along z after exactly one 0.02 s step
};

class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsItsModeSays) {
    const ForceCase& c = GetParam();
    Rigidbody& body = ball("Shot", {0, 0, 0}, 0.05f);
    body.mass = c.mass;
    // Gravity off, so the push alone decides the speed, and a second step must leave it unchanged.
    body.useGravity = false;
    body.AddForce(c.push, c.mode);
    // Steps the physics directly and not through a world frame, because a frame may hold no step
    // or several, and the expected speed is for exactly one.
    physics().fixedStep(world, 0.02f);
    EXPECT_NEAR(body.velocity().z, c.expectedSpeed, c.expectedSpeed * 1e-4f);
    physics().fixedStep(world, 0.02f);
    EXPECT_NEAR(body.velocity().z, c.expectedSpeed, c.expectedSpeed * 1e-4f) << "a push counts once";
}

// With a step of 0.02 and a mass of 2: a force gives 8000 / 2 * 0.02 = 80, an acceleration ignores
// mass and gives 500 * 0.02 = 10, an impulse ignores time and gives 30 / 2 = 15, and a velocity
// change is taken as it is.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 2.0f, {0, 0, 8000}, 80.0f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 2.0f, {0, 0, 500}, 10.0f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 2.0f, {0, 0, 30}, 15.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 2.0f, {0, 0, 7}, 7.0f}),
                         [](const ::testing::TestParamInfo<ForceCase>& param) { return std::string(param.param.name); });

// An enemy soldier's bullet: a small body pushed once with a plain force toward a wall.
class EnemyBulletTest : public RigidbodyTest, public ::testing::WithParamInterface<float> {};

TEST_P(EnemyBulletTest, TravelsAndItsContactReachesBothObjects) {
    const float factor = GetParam();
    BoxCollider& wall = box("Wall", {0, 0, 30}, {20, 20, 0.2f});
    PhysicsProbe& wallProbe = wall.gameObject().addComponent<PhysicsProbe>();
    Rigidbody& bullet = ball("Bullet", {0, 0, 0}, 0.05f);
    PhysicsProbe& bulletProbe = bullet.gameObject().addComponent<PhysicsProbe>();
    bullet.AddForce(glm::vec3(0, 0, 1) * factor);

    // Two frames, because the first alone may end before a fixed step is due and the push would
    // not have acted yet.
    world.step(frame);
    world.step(frame);
    const float speed = factor * world.time().fixedDeltaTime / bullet.mass;
    EXPECT_NEAR(bullet.velocity().z, speed, speed * 1e-3f);
    // More than half a step's travel proves that the new position has reached the transform.
    EXPECT_GT(bullet.transform().position().z, 0.5f * speed * world.time().fixedDeltaTime);
    run(1.0f);

    // Fatal on mismatch, because the first collision on each side is read below.
    ASSERT_EQ(bulletProbe.heard, (std::vector<std::string>{"collision:Wall"}));
    ASSERT_EQ(wallProbe.heard, (std::vector<std::string>{"collision:Bullet"}));
    const Collision& onBullet = bulletProbe.collisions[0];
    EXPECT_EQ(onBullet.collider.get(), &wall);
    EXPECT_FALSE(onBullet.rigidbody);
    // The wall is 0.2 thick around z = 30, so its near face is at 29.9.
    EXPECT_NEAR(onBullet.contacts[0].point.z, 29.9f, 0.02f) << "on the wall's face";
    EXPECT_TRUE(near(onBullet.contacts[0].normal, {0, 0, -1}, 0.05f));
    // Other side minus receiver: the still wall minus the bullet gives -speed here, and the wall's
    // copy below has the opposite sign. The normals are mirrored the same way, each pointing
    // toward the receiver.
    EXPECT_NEAR(onBullet.relativeVelocity.z, -speed, speed * 0.02f);
    const Collision& onWall = wallProbe.collisions[0];
    EXPECT_EQ(onWall.rigidbody.get(), &bullet);
    EXPECT_EQ(onWall.gameObject.get(), &bullet.gameObject());
    EXPECT_TRUE(near(onWall.contacts[0].normal, {0, 0, 1}, 0.05f));
    EXPECT_NEAR(onWall.relativeVelocity.z, speed, speed * 0.02f);
    EXPECT_LT(bullet.transform().position().z, 29.9f) << "it did not pass through the wall";
}

// At a mass of 1 and a step of 0.02 these give 160 and 60 units/s, or 3.2 and 1.2 units per step.
// Both exceed the wall's thickness of 0.2, so checking only the end position of a step could miss
// the wall.
INSTANTIATE_TEST_SUITE_P(Pushes, EnemyBulletTest, ::testing::Values(8000.0f, 3000.0f));

struct StepCase {
    float fixedDeltaTime;
    // Rounded to a whole number: 1 / 0.015 is 66.7 and is listed as 67, which the tolerance of 1
    // allows.
    int stepsPerSecond;
};

class FixedStepTest : public RigidbodyTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, TheStepSettingChangedAtRunTimeSetsTheStepsPerSecond) {
    ball("Crate", {0, 5, 0}, 0.5f);
    run(0.5f); // at the default step first
    world.time().fixedDeltaTime = GetParam().fixedDeltaTime;
    // Counted from here, so the steps made at the default setting do not enter the rate.
    const std::uint64_t before = physics().stepCount();
    run(2.0f);
    const double perSecond = static_cast<double>(physics().stepCount() - before) / 2.0;
    EXPECT_NEAR(perSecond, GetParam().stepsPerSecond, 1.0);
}

// The shortest setting needs many steps in a single frame, so a low cap on steps per frame would
// fail it.
INSTANTIATE_TEST_SUITE_P(Steps, FixedStepTest,
                         ::testing::Values(StepCase{0.02f, 50}, StepCase{0.015f, 67}, StepCase{0.005f, 200},
                                           StepCase{0.001f, 1000}));

TEST_F(RigidbodyTest, ATimeScaleOfZeroStopsBodiesAndSteps) {
    Rigidbody& crate = ball("Crate", {0, 50, 0}, 0.5f);
    run(0.5f);
    world.time().timeScale = 0.0f;
    const glm::vec3 frozenAt = crate.transform().position();
    const glm::vec3 frozenVelocity = crate.velocity();
    const std::uint64_t steps = physics().stepCount();
    run(1.0f);
    // Compared exactly, as are the pose and velocity below: at a scale of zero nothing may drift,
    // not even by rounding.
    EXPECT_EQ(physics().stepCount(), steps);
    EXPECT_EQ(crate.transform().position(), frozenAt);
    EXPECT_EQ(crate.velocity(), frozenVelocity);
    world.time().timeScale = 0.1f;
    run(1.0f);
    // One second at a scale of 0.1 is 0.1 s of game time, which holds 5 steps of 0.02.
    EXPECT_NEAR(physics().stepCount() - steps, 5.0, 1.0) << "slow motion steps on the game clock";
    EXPECT_LT(crate.transform().position().y, frozenAt.y);
}

TEST_F(RigidbodyTest, KinematicSwitchHoldsTheBodyAndReleasesItAtRest) {
    Rigidbody& crate = ball("Crate", {0, 50, 0}, 0.5f);
    run(1.0f);
    ASSERT_LT(crate.velocity().y, -5.0f);
    crate.isKinematic = true;
    // Gives the switch time to reach a step before the held position is noted.
    run(0.1f);
    const glm::vec3 heldAt = crate.transform().position();
    run(1.0f);
    EXPECT_EQ(crate.transform().position(), heldAt);
    EXPECT_EQ(crate.velocity(), glm::vec3(0.0f));
    crate.AddForce({0, 0, 1000}, ForceMode::Impulse);
    run(0.2f);
    EXPECT_EQ(crate.transform().position(), heldAt) << "forces do not move a kinematic body";

    crate.isKinematic = false;
    world.step(frame);
    world.step(frame);
    // Before the switch the ball fell at well over 5 units/s. Two frames of gravity add only about
    // 0.33, so a larger speed would mean that the old velocity came back.
    EXPECT_GT(crate.velocity().y, -1.0f) << "released from rest";
    run(1.0f);
    // The 1.033 s is the run of one second plus the two frames before it.
    EXPECT_NEAR(crate.velocity().y, -9.81f * 1.033f, 0.4f);
    EXPECT_NEAR(crate.transform().position().z, heldAt.z, 1e-4f) << "the impulse given while held is gone";
}

TEST_F(RigidbodyTest, KinematicMovesArriveAfterTheStepAndPushDynamicBodies) {
    ground();
    GameObject& heli = object("Helicopter", {0, 1, 0});
    // The box spans y from 0.5 to 1.5 and the ball from 0 to 1, so they overlap in height and the
    // box pushes the ball along.
    heli.addComponent<BoxCollider>();
    Rigidbody& heliBody = heli.addComponent<Rigidbody>();
    heliBody.isKinematic = true;
    Rigidbody& crate = ball("Crate", {0, 0.5f, 3}, 0.5f);
    run(0.2f);

    // Forward at 5 units/s, one move per frame, as a path follower would.
    for (int i = 0; i < 60; ++i) {
        // Each target builds on the body's position, and some frames hold no step. If moves asked
        // for in those frames were lost, the sum would end near 4.2 and not 5.
        heliBody.MovePosition(heliBody.position() + glm::vec3(0, 0, 5) * frame);
        world.step(frame);
    }
    EXPECT_NEAR(heli.transform().position().z, 5.0f, 0.2f);
    // The ball began at z = 3 and nothing else pushes it forward.
    EXPECT_GT(crate.transform().position().z, 5.4f) << "pushed ahead of the helicopter";

    heliBody.MoveRotation(quatFromEuler({0, 90, 0}));
    world.step(frame);
    world.step(frame);
    // A quarter turn about Y takes forward from Z to X.
    EXPECT_TRUE(near(heli.transform().forward(), {1, 0, 0}, 1e-3f));
}

TEST_F(RigidbodyTest, TransformMovesOfADynamicBodyTeleportIt) {
    Rigidbody& crate = ball("Crate", {0, 50, 0}, 0.5f);
    run(0.5f);
    crate.transform().setPosition({10, 100, 0});
    world.step(frame);
    world.step(frame);
    EXPECT_NEAR(crate.transform().position().x, 10.0f, 1e-3f);
    // Two frames at about 5 units/s move the ball by well under 0.5, so a larger gap would mean
    // that the new position was not taken.
    EXPECT_NEAR(crate.transform().position().y, 100.0f, 0.5f);
    EXPECT_LT(crate.velocity().y, -4.0f) << "keeps its velocity";
}

TEST_F(RigidbodyTest, ChildCollidersMakeOneBodyAndFollowItsPose) {
    ground();
    GameObject& cart = object("Cart", {0, 3, 0});
    Rigidbody& body = cart.addComponent<Rigidbody>();
    // One wheel on each side of the cart's origin, so the weight is even and the body should land
    // without tipping.
    for (float x : {-1.0f, 1.0f}) {
        GameObject& wheel = world.createObject("Wheel");
        wheel.transform().setParent(&cart.transform(), false);
        wheel.transform().setLocalPosition({x, 0, 0});
        wheel.addComponent<SphereCollider>().radius = 0.5f;
    }
    run(3.0f);
    EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(cart.transform().position().x, 0.0f, 0.05f) << "balanced on two wheels";
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.05f);
    const auto hit = physics().raycast({{1, 10, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Wheel");
    EXPECT_EQ(hit->rigidbody.get(), &body);
    // The ray comes down over the right wheel, whose top is its rest height of 0.5 plus its radius
    // of 0.5.
    EXPECT_NEAR(hit->point.y, 1.0f, 0.05f);

    // Disabling the body does not remove the wheels' colliders; they still take hits but no longer
    // report a body.
    body.setEnabled(false);
    world.step(frame);
    EXPECT_EQ(physics().raycast({{1, 10, 0}, {0, -1, 0}})->rigidbody.get(), nullptr) << "without a body they are static";
}

TEST_F(RigidbodyTest, BadSettingsAreReportedAndReplaced) {
    LogCapture capture;
    Rigidbody& crate = ball("Crate", {0, 50, 0}, 0.5f);
    crate.mass = 0.0f;
    crate.drag = -1.0f;
    crate.AddForce({NAN, 0, 0});
    run(0.5f);
    EXPECT_TRUE(capture.contains("Rigidbody on \"Crate\": mass must be a finite number above 0, not 0.000000; using 1.000000"));
    EXPECT_TRUE(capture.contains("Rigidbody on \"Crate\": drag must be a finite number of at least 0"));
    EXPECT_TRUE(capture.contains("Rigidbody on \"Crate\": AddForce with a force that is not finite; ignored"));
    EXPECT_TRUE(std::isfinite(crate.transform().position().x));
    // Shows that the body still falls with its replaced settings: half a second takes it from 50
    // to about 48.8.
    EXPECT_LT(crate.transform().position().y, 49.0f);
}

TEST_F(RigidbodyTest, ANonFinitePoseIsReportedAndTheBodyLeftWhereItWas) {
    LogCapture capture;
    ground();
    Rigidbody& crate = ball("Crate", {0, 5, 0}, 0.5f);
    run(0.2f);
    crate.transform().setPosition({NAN, 0, 0});
    run(0.2f);
    // The bad pose lasts for several frames, yet it is reported once.
    EXPECT_EQ(capture.count("Rigidbody on \"Crate\": the object's pose is not finite; the body stays where it was"), 1u);
    EXPECT_TRUE(capture.contains("SphereCollider on \"Crate\": the object's pose is not finite"));
    // Reads the body's own position, since the transform still holds the NaN that was set.
    EXPECT_TRUE(std::isfinite(crate.position().y));
    EXPECT_NEAR(physics().raycast({{3, 10, 0}, {0, -1, 0}})->point.y, 0.0f, 1e-3f) << "the ground is still there";
    crate.transform().setPosition({0, 2, 0});
    run(2.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f) << "back in play once its pose is sound";
}

TEST_F(RigidbodyTest, DragSlowsABodyDown) {
    Rigidbody& slow = ball("Slow", {0, 0, 0}, 0.5f);
    Rigidbody& free = ball("Free", {10, 0, 0}, 0.5f);
    for (Rigidbody* body : {&slow, &free}) {
        body->useGravity = false;
        body->setVelocity({0, 0, 10});
    }
    slow.drag = 2.0f;
    run(1.0f);
    EXPECT_NEAR(free.velocity().z, 10.0f, 1e-3f);
    // A step divides the velocity by 1 + drag * 0.02, here 1.04. Over the 50 steps of a second
    // that leaves about 0.14 of the speed, or 1.4 units/s.
    EXPECT_NEAR(slow.velocity().z, 10.0f * std::pow(1.0f / (1.0f + 2.0f * 0.02f), 50.0f), 0.3f);
}

} // namespace
} // namespace vellorin::testing
