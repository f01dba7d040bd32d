// Contact and trigger entries: delivered once per touching pair to every enabled component of both sides
// and of the bodies their colliders belong to, after the step, skipping whatever is gone by then.
#include <algorithm>
#include <cmath>

#include "PhysicsProbe.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace vellorin::testing {
namespace {

// Builds small scenes with the fixture's helpers, runs whole frames through the world and compares
// the names that probes on the objects wrote down. The pairs start apart, so an entry can be tied
// to a fall or a set move. Probes are read after the run, except in the last test, where the
// objects vanish during delivery and a journal outside them keeps the record. Expected heights and
// speeds follow from the half sizes of the shapes and a gravity of 9.81.
class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, ATriggerEntryReachesTheVolumeAndWhatEnteredIt) {
    BoxCollider& volume = box("WakeZone", {0, 0, 0}, glm::vec3(4.0f));
    volume.isTrigger = true;
    PhysicsProbe& zone = volume.gameObject().addComponent<PhysicsProbe>();
    Rigidbody& crate = ball("Crate", {0, 6, 0}, 0.5f);
    PhysicsProbe& falling = crate.gameObject().addComponent<PhysicsProbe>();
    // Far from the fall, so an entry here would mean that delivery reached an object outside the
    // pair.
    box("Solid", {20, 0, 0}).gameObject().addComponent<PhysicsProbe>();

    // The volume's top is at y = 2, so the ball touches it with its centre at 2.5, after falling
    // 3.5 units in about 0.84 s. At 0.5 s it has fallen only about 1.2.
    run(0.5f);
    EXPECT_TRUE(zone.heard.empty()) << "not there yet";
    run(1.5f);
    EXPECT_EQ(zone.heard, (std::vector<std::string>{"trigger:Crate"}));
    EXPECT_EQ(falling.heard, (std::vector<std::string>{"trigger:WakeZone"}));
    EXPECT_LT(crate.transform().position().y, -3.0f) << "a trigger does not stop anything";
    EXPECT_TRUE(world.find("Solid")->getComponent<PhysicsProbe>()->heard.empty());
}

TEST_F(ContactTest, AKinematicBodyMovedIntoAStaticTriggerEntersIt) {
    BoxCollider& volume = box("WakeZone", {0, 0, 10}, glm::vec3(2.0f));
    volume.isTrigger = true;
    PhysicsProbe& zone = volume.gameObject().addComponent<PhysicsProbe>();
    GameObject& soldier = object("Soldier", {0, 0, 0});
    soldier.addComponent<CapsuleCollider>();
    soldier.addComponent<Rigidbody>().isKinematic = true;
    // Has a collider but no Rigidbody, unlike the soldier, so it counts as static just as the
    // volume does.
    GameObject& statue = object("Statue", {5, 0, 0});
    statue.addComponent<BoxCollider>();

    // Runs once at the starting places, so an entry can come only from the moves that follow.
    run(0.2f);
    soldier.transform().setPosition({0, 0, 10});
    statue.transform().setPosition({0, 0, 10});
    run(0.2f);
    EXPECT_EQ(zone.heard, (std::vector<std::string>{"trigger:Soldier"})) << "two static colliders never meet";
}

TEST_F(ContactTest, CollisionsReachTheColliderObjectAndItsBodyObjectOnce) {
    BoxCollider& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    PhysicsProbe& groundProbe = ground.gameObject().addComponent<PhysicsProbe>();
    GameObject& root = object("Soldier", {0, 2, 0});
    root.addComponent<Rigidbody>();
    PhysicsProbe& rootProbe = root.addComponent<PhysicsProbe>();
    GameObject& foot = world.createObject("Foot");
    foot.transform().setParent(&root.transform(), false);
    foot.transform().setLocalPosition({0, -1, 0});
    foot.addComponent<BoxCollider>();
    PhysicsProbe& footProbe = foot.addComponent<PhysicsProbe>();
    // A second probe on the same object, so the enabled one shows that delivery did reach the
    // foot.
    PhysicsProbe& asleep = foot.addComponent<PhysicsProbe>();
    asleep.setEnabled(false);

    // The foot's centre starts at y = 1 and its underside at 0.5, which leaves a drop of 0.5 to
    // the ground's top at 0.
    run(2.0f);
    EXPECT_EQ(footProbe.heard, (std::vector<std::string>{"collision:Ground"}));
    EXPECT_EQ(rootProbe.heard, (std::vector<std::string>{"collision:Ground"}));
    EXPECT_TRUE(asleep.heard.empty()) << "disabled components hear nothing";
    // Fatal on mismatch, because the first stored collision is indexed next.
    ASSERT_EQ(groundProbe.heard, (std::vector<std::string>{"collision:Soldier"})) << "named after the body's object";
    const Collision& c = groundProbe.collisions[0];
    // The collision's gameObject is the body's object, while its collider is the part that
    // touched, here a child.
    EXPECT_EQ(c.collider->gameObject().name(), "Foot");
    EXPECT_EQ(c.contacts[0].thisCollider.get(), &ground);
    EXPECT_NEAR(c.contacts[0].point.y, -0.035f, 0.035f) << "on the foot's underside, a little into the ground";
    EXPECT_TRUE(near(c.contacts[0].normal, {0, -1, 0}, 0.01f)) << "from the foot toward the ground";
    // Relative velocity is the other side's minus the receiver's own, so the resting ground sees
    // about -3.13.
    EXPECT_NEAR(c.relativeVelocity.y, -std::sqrt(2.0f * 9.81f * 0.5f), 0.3f) << "the foot came down from 0.5";
    EXPECT_NEAR(foot.transform().position().y, 0.5f, 0.03f);
}

TEST_F(ContactTest, EachPartOfABodyEntersATriangleMeshOnItsOwn) {
    auto& terrain = object("Terrain", {0, 0, 0}).addComponent<MeshCollider>();
    terrain.setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    PhysicsProbe& ground = terrain.gameObject().addComponent<PhysicsProbe>();
    GameObject& cart = object("Cart", {0, 3, 0});
    cart.addComponent<Rigidbody>();
    std::vector<PhysicsProbe*> wheels;
    for (const char* side : {"Left", "Right"}) {
        GameObject& wheel = world.createObject(side);
        wheel.transform().setParent(&cart.transform(), false);
        wheel.transform().setLocalPosition({side[0] == 'L' ? -1.0f : 1.0f, 0, 0});
        wheel.addComponent<SphereCollider>().radius = 0.5f;
        wheels.push_back(&wheel.addComponent<PhysicsProbe>());
    }
    run(2.0f);
    std::vector<std::string> parts;
    for (const Collision& c : ground.collisions) parts.push_back(c.collider->gameObject().name());
    // Both wheels fall from the same height, and the test does not depend on which one is reported
    // first.
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, (std::vector<std::string>{"Left", "Right"}));
    for (PhysicsProbe* wheel : wheels) EXPECT_EQ(wheel->heard, (std::vector<std::string>{"collision:Terrain"}));
    EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, ABouncingPairEntersAgainOnlyAfterSeparating) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& crate = ball("Crate", {0, 3, 0}, 0.5f);
    PhysicsProbe& probe = crate.gameObject().addComponent<PhysicsProbe>();
    run(1.5f);
    ASSERT_EQ(probe.heard.size(), 1u);
    // Launched at 6 units/s, the ball is about 1.4 above its rest height after 0.3 s and lands
    // again after about 1.2 s, within the longer run below.
    crate.setVelocity({0, 6, 0});
    run(0.3f);
    EXPECT_EQ(probe.heard.size(), 1u) << "in the air";
    run(2.0f);
    EXPECT_EQ(probe.heard.size(), 2u);
}

// Empties the scene from inside the first delivery, as a scene change would.
class SceneClearer : public Component {
public:
    static void describe(Describe<SceneClearer>&) {}
    void OnCollisionEnter(const Collision&) override { world().unloadSceneObjects(); }
};

TEST_F(ContactTest, ReceiversGoneBeforeTheirTurnAreSkipped) {
    std::vector<std::string> journal;
    // The probes and their own lists are gone by the end, so the record has to live outside the
    // scene. The fixture clears this pointer in TearDown.
    PhysicsProbe::journal = &journal;
    BoxCollider& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    // Both objects get the clearer before the probe, so whichever side is told first, a clearer
    // runs ahead of both probes.
    ground.gameObject().addComponent<SceneClearer>();
    ground.gameObject().addComponent<PhysicsProbe>();
    Rigidbody& crate = ball("Crate", {0, 1, 0}, 0.5f);
    crate.gameObject().addComponent<SceneClearer>();
    crate.gameObject().addComponent<PhysicsProbe>();
    run(1.0f);
    // Proves that a clearer did run; without it an empty journal could also mean that no contact
    // happened.
    EXPECT_EQ(world.find("Ground"), nullptr);
    EXPECT_TRUE(journal.empty()) << "each probe came after a clearer on its object";
}

} // namespace
} // namespace vellorin::testing
