// Props that move, turn, spread or scale on their own, and the rigid body that is held still for a moment.
#include <glm/geometric.hpp>

#include "enemies/Rotate.h"
#include "enemies/RotateMe.h"
#include "enemies/TargetIndicatorScript.h"
#include "enemies/hfhhf.h"
#include "enemies/size.h"
#include "enemies/velocityMinimizer.h"
#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "tests/enemies/AmbientFixture.h"

namespace vellorin::ambient_test {
namespace {

// Checks components that change a transform or a body as time passes, on objects built in the test
// itself. A test places an object, adds the component, steps the world and compares position,
// angle or scale with a value worked out from the rate and the elapsed time. Single steps check
// the rate exactly, while longer runs check where the motion ends or that it stops.
class AmbientMoversTest : public AmbientWorld {};

void expectNear(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(AmbientMoversTest, OrbitsItsTargetAboutTheWorldUpAxis) {
    GameObject& pivot = world.createObject("Tower");
    pivot.transform().setPosition({10, 0, 10});
    GameObject& heli = world.createObject("Heli");
    heli.transform().setPosition({12, 5, 10});
    auto& orbit = heli.addComponent<Rotate>();
    orbit.Target = Ref<GameObject>(&pivot);
    // At 90 degrees a second, one second is a quarter turn. The offset (2, 5, 0) from the pivot
    // becomes (0, 5, -2), which gives (10, 5, 8) with the height unchanged.
    orbit.RotationFactor = 90.0f;
    run(1.0f);
    expectNear(heli.transform().position(), {10, 5, 8});
    EXPECT_NEAR(heli.transform().eulerAngles().y, 90.0f, 1e-2f) << "it turns with its orbit";
}

TEST_F(AmbientMoversTest, OrbitsWhereThePivotIsAfterThisFramesMoves) {
    GameObject& pivot = world.createObject("Tower");
    GameObject& heli = world.createObject("Heli");
    heli.transform().setPosition({2, 0, 0});
    heli.addComponent<Rotate>().Target = Ref<GameObject>(&pivot);
    world.step(frame);
    // Both objects move by 100, so the true offset stays 2. Turning about the pivot position of
    // the earlier step would swing the object on a radius of 102 and change that distance.
    pivot.transform().setPosition({100, 0, 0}); // as a pivot's own per-frame step would
    heli.transform().setPosition({102, 0, 0});
    world.step(frame);
    EXPECT_NEAR(glm::distance(heli.transform().position(), pivot.transform().position()), 2.0f, 1e-4f);
}

TEST_F(AmbientMoversTest, WithoutATargetItStaysPut) {
    GameObject& heli = world.createObject("Heli");
    heli.transform().setPosition({2, 0, 0});
    heli.addComponent<Rotate>();
    run(1.0f);
    EXPECT_EQ(heli.transform().position(), glm::vec3(2, 0, 0));
}

TEST_F(AmbientMoversTest, ADriftingPropMovesAlongItsOwnXAxisWhileTurningAboutZ) {
    GameObject& prop = world.createObject("Leaf");
    prop.transform().setEulerAngles({0, 90, 0}); // its x axis points along world -z
    prop.addComponent<RotateMe>();
    world.step(frame);
    expectNear(prop.transform().position(), glm::vec3(0, 0, -3.0f * frame), 1e-5f);
    EXPECT_NEAR(prop.transform().localEulerAngles().z, 25.0f * frame, 1e-3f);
    run(1.0f);
    // The prop turns by about 25 degrees on the way, so the straight distance is slightly shorter
    // than the path, while the first single step adds about 0.05. The tolerance of 0.1 covers
    // both.
    EXPECT_NEAR(glm::length(prop.transform().position()), 3.0f, 0.1f) << "a curved path of 3 units";
}

TEST_F(AmbientMoversTest, AFlyByMovesTenUnitsASecondAlongItsForwardAxis) {
    GameObject& jet = world.createObject("Jet");
    // A yaw of 90 degrees turns the forward axis from +z to +x, so one second of flight ends at x
    // = 10.
    jet.transform().setEulerAngles({0, 90, 0});
    jet.addComponent<hfhhf>();
    run(1.0f);
    expectNear(jet.transform().position(), {10, 0, 0});
}

TEST_F(AmbientMoversTest, APatchFlattensAndSpreadsUntilTwo) {
    GameObject& patch = world.createObject("Puddle");
    patch.transform().setLocalScale({1.0f, 1.0f, 1.5f});
    auto& grow = patch.addComponent<size>();
    world.step(frame);
    // Height drops to zero in the first step, while x and z grow by a tenth of a unit per second.
    expectNear(patch.transform().localScale(), {1.0f + frame / 10, 0.0f, 1.5f + frame / 10}, 1e-5f);
    run(4.0f);
    EXPECT_NEAR(grow.xValue, 1.4f, 0.01f);
    // z starts at 1.5 and needs 5 s to reach 2, when x is only about 1.5. The whole scale is
    // compared afterwards, so x has to stop together with z.
    run(2.0f);
    EXPECT_GE(grow.zValue, 2.0f);
    const glm::vec3 reached = patch.transform().localScale();
    run(1.0f);
    EXPECT_EQ(patch.transform().localScale(), reached);
    EXPECT_LT(reached.z, 2.0f + 0.01f);
}

TEST_F(AmbientMoversTest, ATargetMarkerSpinsAndKeepsItsApparentSize) {
    GameObject& player = world.createObject("Player");
    player.transform().setPosition({0, 0, 0});
    GameObject& mark = world.createObject("TargetMark");
    mark.transform().setPosition({0, 0, 20});
    mark.transform().setLocalScale({1, 1, 0.3f});
    auto& indicator = mark.addComponent<TargetIndicatorScript>();
    // 60 degrees a second for half a second gives the 30 degrees checked below.
    indicator.Speed = 60.0f;
    run(0.5f);
    EXPECT_EQ(indicator.player.get(), &player);
    EXPECT_NEAR(indicator.distance, 20.0f, 1e-4f);
    // The scale is 0.045 per unit of distance: 20 units give 0.9 and 10 units give 0.45. The z
    // scale is left as it was set.
    expectNear(mark.transform().localScale(), {0.9f, 0.9f, 0.3f});
    EXPECT_NEAR(mark.transform().localEulerAngles().z, 30.0f, 0.1f);

    player.transform().setPosition({0, 0, 10});
    world.step(frame);
    expectNear(mark.transform().localScale(), {0.45f, 0.45f, 0.3f});
    // With the player gone the last scale is kept, but the marker goes on spinning.
    player.destroy();
    run(0.2f);
    expectNear(mark.transform().localScale(), {0.45f, 0.45f, 0.3f});
    EXPECT_GT(mark.transform().localEulerAngles().z, 30.0f);
}

TEST_F(AmbientMoversTest, OffHoldsTheBodyStillForAMomentThenHandsItBack) {
    GameObject& crate = world.createObject("Crate");
    auto& body = crate.addComponent<Rigidbody>();
    crate.addComponent<velocityMinimizer>();
    run(0.1f);
    EXPECT_FALSE(body.isKinematic);
    EXPECT_EQ(crate.sendMessage("off"), 1);
    EXPECT_TRUE(body.isKinematic);
    // The checks at 0.25 s and 0.35 s bracket the moment the body is released.
    run(0.25f);
    EXPECT_TRUE(body.isKinematic);
    run(0.1f);
    EXPECT_FALSE(body.isKinematic);
}

TEST_F(AmbientMoversTest, OffWithoutABodyIsReportedByName) {
    GameObject& crate = world.createObject("Crate");
    crate.addComponent<velocityMinimizer>();
    LogCapture log;
    crate.sendMessage("off");
    // The report has to give both the object and the missing component, so that it can be traced
    // to one prop in a scene.
    EXPECT_TRUE(log.contains("\"Crate\""));
    EXPECT_TRUE(log.contains("Rigidbody"));
}

} // namespace
} // namespace vellorin::ambient_test
