// Ray casts: nearest hit with its normal and distance for every shape, unlimited length, several hits in
// order, triggers, rays starting inside, colliders following moved transforms, and bad input.
#include <cmath>
#include <functional>

#include "PhysicsProbe.h"
#include "engine/base/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace vellorin::testing {
namespace {

// Places shapes at known distances, mostly along the world Z axis, and compares ray hits with
// values worked out from their positions, half sizes and scales. Most queries follow directly
// after the scene is built, with no step between, while the tests about moved objects step or sync
// first. A table of shape cases shares one test body, each case building its own target in that
// test's world. The remaining tests cover limits, ordering, triggers and values that are not
// usable.
class RaycastTest : public PhysicsFixture {
protected:
    // A unit cube as a closed triangle mesh, two triangles per face.
    static void cubeMesh(MeshCollider& mesh) {
        std::vector<glm::vec3> v;
        // The bits of i choose the signs of x, y and z, so corner 5 (binary 101) is (0.5, -0.5,
        // 0.5). The index list below relies on this numbering.
        for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
        mesh.setMesh(v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                         2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
    }
};

const Ray forwardFromOrigin{{0, 0, 0}, {0, 0, 1}};

TEST_F(RaycastTest, NearestOfSeveralCollidersWithItsNormalAndDistance) {
    // Created out of distance order, so returning the first collider made would fail. The front
    // faces are at 19, 9 and 5.5, and the box at x = 3 is off the line.
    box("Far", {0, 0, 20}, glm::vec3(2.0f));
    auto& sphere = object("Middle", {0, 0, 10}).addComponent<SphereCollider>();
    sphere.radius = 1.0f;
    box("Near", {0, 0, 6});
    box("Aside", {3, 0, 2});

    auto hit = physics().raycast(forwardFromOrigin);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Near");
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    EXPECT_TRUE(near(hit->point, {0, 0, 5.5f}, 1e-3f));
    EXPECT_TRUE(near(hit->normal, {0, 0, -1}, 1e-4f));
    // No body was added to the object, so the hit carries none.
    EXPECT_FALSE(hit->rigidbody);

    // Deactivating the object and, further down, disabling the collider must both count at the
    // next query, with no step between.
    world.find("Near")->setActive(false);
    hit = physics().raycast(forwardFromOrigin);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &sphere);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);

    sphere.setEnabled(false);
    hit = physics().raycast({{0, 0.5f, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Far");
    EXPECT_NEAR(hit->distance, 19.0f, 1e-3f);

    // The far box's front is at 19, one unit past this limit.
    EXPECT_FALSE(physics().raycast(forwardFromOrigin, 18.0f)) << "beyond the limit";
    EXPECT_FALSE(physics().raycast({{0, 0, 0}, {0, 0, -1}}));
}

struct ShapeCase {
    const char* name;
    // Runs inside the test on that test's own world, and must leave the expected hit on an object
    // named Target.
    std::function<void(World&)> build;
    Ray ray;
    // Used twice: compared with the reported distance and fed to the ray to work out the expected
    // point. That holds because the rays in the table have directions of length 1.
    float distance;
    glm::vec3 normal;
};

class RaycastShapeTest : public RaycastTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RaycastShapeTest, HitsTheShapeWhereItsTransformPutsIt) {
    GetParam().build(world);
    const auto hit = physics().raycast(GetParam().ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Target");
    EXPECT_NEAR(hit->distance, GetParam().distance, 2e-3f);
    EXPECT_TRUE(near(hit->normal, GetParam().normal, 1e-3f));
    EXPECT_TRUE(near(hit->point, GetParam().ray.at(GetParam().distance), 2e-3f));
}

// Makes the named object without a collider, so that each case can add and shape its own.
GameObject& target(World& w, const glm::vec3& position, const glm::vec3& degrees = {}, const glm::vec3& scale = glm::vec3(1)) {
    GameObject& o = w.createObject("Target");
    o.transform().setPosition(position);
    o.transform().setEulerAngles(degrees);
    o.transform().setLocalScale(scale);
    return o;
}

// Distances come from scaled half sizes. The stretched box is 2 deep on each side of z = 10,
// giving 8. The box with a moved centre shifts by -2 * 2 to z = 6 and has a half size of 1, giving
// 5. The sphere takes its largest scale, 0.5 * 3 = 1.5, giving 8.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RaycastShapeTest,
    ::testing::Values(
        // Local X is stretched 4 times and turned onto the world Z axis.
        ShapeCase{"BoxScaledAndTurned", [](World& w) { target(w, {0, 0, 10}, {0, 90, 0}, {4, 1, 1}).addComponent<BoxCollider>(); },
                  forwardFromOrigin, 8.0f, {0, 0, -1}},
        ShapeCase{"BoxCenterScaled",
                  [](World& w) { target(w, {0, 0, 10}, {}, glm::vec3(2)).addComponent<BoxCollider>().center = {0, 0, -2}; },
                  forwardFromOrigin, 5.0f, {0, 0, -1}},
        ShapeCase{"SphereGrowsByItsLargestScale",
                  [](World& w) { target(w, {0, 0, 10}, {}, {1, 3, 2}).addComponent<SphereCollider>(); },
                  forwardFromOrigin, 8.5f, {0, 0, -1}},
        ShapeCase{"CapsuleAlongZTip",
                  [](World& w) {
                      auto& c = target(w, {0, 0, 10}).addComponent<CapsuleCollider>();
                      // Axis 2 is Z, so half of the height of 4 points at the ray and the tip is
                      // at z = 8. The side case keeps the default Y axis, and its ray at y = 1.2
                      // meets the straight part, which ends at 2 - 0.5 = 1.5.
                      c.direction = 2;
                      c.height = 4.0f;
                  },
                  forwardFromOrigin, 8.0f, {0, 0, -1}},
        ShapeCase{"CapsuleSide",
                  [](World& w) { target(w, {0, 0, 10}).addComponent<CapsuleCollider>().height = 4.0f; },
                  Ray{{5, 1.2f, 10}, {-1, 0, 0}}, 4.5f, {1, 0, 0}},
        ShapeCase{"MeshFront",
                  [](World& w) {
                      target(w, {0, 0, 10}).addComponent<MeshCollider>().setMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
                                                                                {0, 1, 2, 0, 2, 3});
                  },
                  forwardFromOrigin, 10.0f, {0, 0, -1}},
        ShapeCase{"MeshFromBehindFacesTheRay",
                  [](World& w) {
                      // Doubling the scale widens the quad to 2 on each side, so the ray at x =
                      // 1.5 hits only if the scale is applied. It comes from the other side than
                      // in the case before, and the normal turns with it.
                      target(w, {0, 0, 10}, {}, glm::vec3(2)).addComponent<MeshCollider>().setMesh(
                          {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3});
                  },
                  Ray{{1.5f, 0, 20}, {0, 0, -1}}, 10.0f, {0, 0, 1}},
        ShapeCase{"ChildOfTurnedParent",
                  [](World& w) {
                      GameObject& parent = w.createObject("Parent");
                      parent.transform().setPosition({0, 0, 10});
                      parent.transform().setEulerAngles({0, 90, 0});
                      GameObject& child = target(w, {});
                      child.transform().setParent(&parent.transform(), false);
                      // A quarter turn about Y carries the parent's local Z onto world X, so the
                      // child sits at (3, 0, 10) and its front face is at z = 9.5.
                      child.transform().setLocalPosition({0, 0, 3});
                      child.addComponent<BoxCollider>();
                  },
                  Ray{{3, 0, 0}, {0, 0, 1}}, 9.5f, {0, 0, -1}}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });

TEST_F(RaycastTest, UnlimitedRaysReachFarCollidersWithoutLosingPrecision) {
    box("Horizon", {0, 0, 20000}, {100, 100, 2});
    const auto hit = physics().raycast(forwardFromOrigin);
    ASSERT_TRUE(hit);
    // Near 20000 a float can still tell apart steps of about 0.002, so the tolerance leaves room
    // for some loss but not for a ray cast coarsely over a huge length.
    EXPECT_NEAR(hit->distance, 19999.0f, 0.05f);
    EXPECT_TRUE(near(hit->normal, {0, 0, -1}, 1e-3f));
    EXPECT_FALSE(physics().raycast(forwardFromOrigin, 19990.0f));
    // The box's far side is at z = 20001, well within an unlimited ray from 40000.
    EXPECT_TRUE(physics().raycast({{0, 0, 40000}, {0, 0, -1}})) << "from beyond the far side";
}

TEST_F(RaycastTest, AllHitsComeNearestFirstEachColliderOnce) {
    // B is made before A, so the expected order can come only from sorting by distance.
    box("B", {0, 0, 8});
    box("A", {0, 0, 4});
    auto& mesh = object("Mesh", {0, 0, 12}).addComponent<MeshCollider>();
    // The ray enters through the middle of a face, on the edge shared by its two triangles, and
    // leaves through the opposite face. All of that has to count as one hit.
    cubeMesh(mesh);
    box("Volume", {0, 0, 6}).isTrigger = true;
    box("Behind", {0, 0, -4});

    std::vector<std::string> names;
    std::vector<float> distances;
    for (const RaycastHit& hit : physics().raycastAll(forwardFromOrigin)) {
        names.push_back(hit.gameObject->name());
        distances.push_back(hit.distance);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "Mesh"})) << "the mesh's back faces do not count again";
    ASSERT_EQ(distances.size(), 3u);
    EXPECT_NEAR(distances[2], 11.5f, 1e-3f);

    const auto withTriggers = physics().raycastAll(forwardFromOrigin, PhysicsWorld::unlimited, {.hitTriggers = true});
    // The volume's front is at 5.5, between A at 3.5 and B at 7.5, hence index 1 below.
    ASSERT_EQ(withTriggers.size(), 4u);
    EXPECT_EQ(withTriggers[1].gameObject->name(), "Volume");
    EXPECT_EQ(physics().raycast(forwardFromOrigin, 9.0f, {.hitTriggers = true})->gameObject->name(), "A");
    // A starts at 3.5, so a limit of 3 ends short of everything.
    EXPECT_TRUE(physics().raycastAll(forwardFromOrigin, 3.0f).empty());
}

TEST_F(RaycastTest, TriggersAreSeeThroughUnlessAskedFor) {
    box("Volume", {0, 0, 5}, glm::vec3(2)).isTrigger = true;
    box("Wall", {0, 0, 10});
    // The volume is nearer, with its front at 4, but by default the ray goes on to the wall.
    EXPECT_EQ(physics().raycast(forwardFromOrigin)->gameObject->name(), "Wall");
    const auto hit = physics().raycast(forwardFromOrigin, PhysicsWorld::unlimited, {.hitTriggers = true});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Volume");
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
}

TEST_F(RaycastTest, ARayStartingInsideAColliderPassesOutOfIt) {
    box("Helicopter", {0, 0, 0}, {4, 2, 8});
    box("Marker", {0, 0, 30});
    // Starts within the helicopter's box, which reaches to z = 4. Neither the starting point nor
    // the way out may be reported as a hit.
    const auto hit = physics().raycast({{0, 0.3f, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Marker");
}

TEST_F(RaycastTest, MovedStaticCollidersAreHitAtTheirNewPlace) {
    BoxCollider& wall = box("Wall", {0, 0, 5});
    EXPECT_NEAR(physics().raycast(forwardFromOrigin)->distance, 4.5f, 1e-3f);

    wall.transform().setPosition({0, 0, 8});
    // The step carries the changed transform into the physics side before the next ray.
    world.step(frame);
    EXPECT_NEAR(physics().raycast(forwardFromOrigin)->distance, 7.5f, 1e-3f);

    wall.transform().setLocalScale({1, 1, 3});
    // Syncing alone does the same work without advancing the simulation. The scaled half depth is
    // 1.5, so the face moves from 7.5 to 6.5.
    physics().syncTransforms();
    EXPECT_NEAR(physics().raycast(forwardFromOrigin)->distance, 6.5f, 1e-3f);

    // Size and scale multiply: 5 * 3 = 15 deep, a half of 7.5, so the face is at z = 0.5.
    wall.size = {1, 1, 5};
    world.step(frame);
    EXPECT_NEAR(physics().raycast(forwardFromOrigin)->distance, 0.5f, 1e-3f) << "fields changed at run time count";

    wall.transform().setPosition({10, 0, 8});
    world.step(frame);
    EXPECT_FALSE(physics().raycast(forwardFromOrigin));
}

TEST_F(RaycastTest, ChildCollidersOfABodyReportTheirOwnObjectAndTheBody) {
    GameObject& soldier = object("Soldier", {0, 0, 10});
    auto& body = soldier.addComponent<Rigidbody>();
    body.isKinematic = true;
    soldier.addComponent<CapsuleCollider>();
    GameObject& head = world.createObject("Head");
    head.transform().setParent(&soldier.transform(), false);
    // The ray at this height is meant for the head, while the one at y = 0 finds the capsule on
    // the soldier itself. Both belong to the one body on the parent.
    head.transform().setLocalPosition({0, 1.3f, 0});
    auto& headBox = head.addComponent<SphereCollider>();
    headBox.radius = 0.25f;

    const auto hit = physics().raycast({{0, 1.3f, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &headBox);
    EXPECT_EQ(hit->gameObject.get(), &head);
    EXPECT_EQ(hit->rigidbody.get(), &body);
    EXPECT_NEAR(hit->distance, 9.75f, 1e-3f);
    EXPECT_EQ(physics().raycast(forwardFromOrigin)->gameObject.get(), &soldier);

    // Only the parent is moved; the head's sphere has to follow, with its front at 20 - 0.25 =
    // 19.75.
    soldier.transform().setPosition({0, 0, 20});
    world.step(frame);
    EXPECT_NEAR(physics().raycast({{0, 1.3f, 0}, {0, 0, 1}})->distance, 19.75f, 1e-3f) << "the body carries its parts";
}

TEST_F(RaycastTest, BadRaysFindNothing) {
    box("Wall", {0, 0, 5});
    // A direction of zero length, a NaN origin, and negative or NaN limits all give an empty
    // result, though a wall stands on the line.
    EXPECT_FALSE(physics().raycast({{0, 0, 0}, {0, 0, 0}}));
    EXPECT_FALSE(physics().raycast({{NAN, 0, 0}, {0, 0, 1}}));
    EXPECT_FALSE(physics().raycast(forwardFromOrigin, -1.0f));
    EXPECT_FALSE(physics().raycast(forwardFromOrigin, NAN));
    const auto longDirection = physics().raycast({{0, 0, 0}, {0, 0, 7}});
    ASSERT_TRUE(longDirection);
    // Distance is in world units, so a direction of length 7 must not turn 4.5 into about 0.64.
    EXPECT_NEAR(longDirection->distance, 4.5f, 1e-3f) << "directions are normalised";
}

TEST_F(RaycastTest, BadShapeValuesAreReportedByObjectAndField) {
    LogCapture capture;
    box("Crate", {0, 0, 5}, {1, -2, NAN});
    auto& mesh = object("Ruin", {0, 0, 10}).addComponent<MeshCollider>();
    // Three vertices allow indices 0 to 2, so the 3 is out of range.
    mesh.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3});
    auto& capsule = object("Pillar", {0, 0, 15}).addComponent<CapsuleCollider>();
    capsule.direction = 7;
    world.step(frame);
    // The second step meets the same bad values again; the count of 1 below shows that the report
    // is not repeated.
    world.step(frame);
    EXPECT_EQ(capture.count("BoxCollider on \"Crate\": size.y must be a finite number of at least 0, not -2.000000; using 2.000000"), 1u);
    EXPECT_TRUE(capture.contains("BoxCollider on \"Crate\": size.z must be a finite number"));
    EXPECT_TRUE(capture.contains("MeshCollider on \"Ruin\": indices[2] = 3 names no vertex"));
    EXPECT_TRUE(capture.contains("CapsuleCollider on \"Pillar\": direction must be 0 (X), 1 (Y) or 2 (Z), not 7"));
    const auto hit = physics().raycast(forwardFromOrigin);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Crate");
    // The replacement for the NaN depth is not fixed here, just that the box stays hittable at a
    // finite distance.
    EXPECT_TRUE(std::isfinite(hit->distance));
}

} // namespace
} // namespace vellorin::testing
