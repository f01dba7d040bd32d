// The ground a scene is built from: terrain and static colliders carry agents and stop shots, while bodies
// and trigger volumes stay out of the navigation bake.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/base/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Terrain.h"
#include "tests/engine/nav/NavFixture.h"

namespace vellorin {
namespace {

using navtest::flatDistance;
using navtest::frame;

// Places a flat terrain and boxes in a world, then checks them from two sides: agents and
// samplePosition on the baked mesh, and a raycast against the physics colliders. flatTerrain and
// wall build the pieces; a wall is a plain BoxCollider until a test adds a Rigidbody or marks it a
// trigger. Bakes are called by hand, so they come after the pieces are finished.
class StaticGroundTest : public ::testing::Test {
protected:
    StaticGroundTest() { setUpWorld(world, VELLORIN_TEST_FIXTURES "/content"); }

    GameObject& flatTerrain() {
        GameObject& object = world.createObject("Terrain");
        // The terrain extends from its corner, so -50 with a size of 100 centres it on the origin.
        object.transform().setPosition({-50.0f, 0.0f, -50.0f});
        auto& terrain = object.addComponent<Terrain>();
        terrain.size = {100.0f, 10.0f, 100.0f};
        terrain.resolution = 17;
        // Heights are fractions of size.y: 0.2 * 10 = 2. The list needs resolution * resolution
        // entries and is filled before rebuild.
        terrain.heights.assign(17 * 17, 0.2f); // flat at y = 2
        terrain.rebuild();
        object.addComponent<TerrainCollider>();
        return object;
    }
    GameObject& wall(const glm::vec3& at, const glm::vec3& size) {
        GameObject& object = world.createObject("Wall");
        object.transform().setPosition(at);
        object.addComponent<BoxCollider>().size = size;
        return object;
    }

    World world;
};

TEST_F(StaticGroundTest, AgentsWalkTheTerrainAroundAStaticWall) {
    flatTerrain();
    // Covers x from -1 to 1 and z from -15 to 15, so the straight line at z = 0 is blocked. The
    // way round an end is about 37 m, some 7.5 s at speed 5, well within the steps allowed.
    wall({0.0f, 4.0f, 0.0f}, {2.0f, 4.0f, 30.0f});
    GameObject& soldier = world.createObject("Soldier");
    soldier.transform().setPosition({-10.0f, 2.0f, 0.0f});
    auto& agent = soldier.addComponent<NavMeshAgent>();
    agent.speed = 5.0f;
    NavMeshWorld::of(world).bake();
    ASSERT_TRUE(agent.SetDestination({10.0f, 2.0f, 0.0f}));

    float closestToWall = 1e9f;
    for (int i = 0; i < 60 * 20; ++i) {
        world.step(frame);
        const glm::vec3 p = soldier.transform().position();
        // Past z = 15 the agent may cross x = 0 freely, so distances count only beside the wall,
        // whose faces are at |x| = 1.
        if (std::abs(p.z) < 15.0f) closestToWall = std::min(closestToWall, std::abs(p.x));
    }
    EXPECT_LT(flatDistance(soldier.transform().position(), {10.0f, 2.0f, 0.0f}), 1.0f);
    EXPECT_NEAR(soldier.transform().position().y, 2.0f, 0.3f);
    EXPECT_GT(closestToWall, 1.0f) << "the agent went through the wall";
}

TEST_F(StaticGroundTest, ShotsStrikeTheTerrain) {
    flatTerrain();
    world.step(frame);
    auto hit = PhysicsWorld::of(world).raycast({{5.0f, 50.0f, 5.0f}, {0.0f, -1.0f, 0.0f}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);
    EXPECT_EQ(&hit->collider->gameObject(), world.find("Terrain"));
}

TEST_F(StaticGroundTest, BodiesAndTriggersAreNotGround) {
    flatTerrain();
    GameObject& crate = wall({20.0f, 3.0f, 20.0f}, {4.0f, 2.0f, 4.0f});
    crate.addComponent<Rigidbody>().isKinematic = true;
    GameObject& volume = wall({-20.0f, 3.0f, -20.0f}, {4.0f, 2.0f, 4.0f});
    volume.getComponent<BoxCollider>()->isTrigger = true;
    NavMeshWorld::of(world).bake();
    // The boxes are 4 wide with their tops at y = 4, so a 0.5 reach at y = 2 finds mesh only if
    // the terrain beneath was neither cut nor raised.
    for (const glm::vec3 at : {glm::vec3(20.0f, 2.0f, 20.0f), glm::vec3(-20.0f, 2.0f, -20.0f)}) {
        glm::vec3 onMesh{0.0f};
        ASSERT_TRUE(NavMeshWorld::of(world).samplePosition(at, 0.5f, onMesh)) << "no ground under " << at.x;
        EXPECT_NEAR(onMesh.y, 2.0f, 0.3f) << "ground under the box at " << at.x << " was cut or raised";
    }
}

} // namespace
} // namespace vellorin
