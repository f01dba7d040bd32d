// Patrol vehicles, the tank turret and its homing rocket, and the per-frame spinners, on the "Yard" fixture.
#include "VehiclesFixture.h"

#include <set>

#include "core/OnscreenBlood.h"
#include "enemies/RocketPropeller.h"
#include "enemies/TankTurretRotator.h"
#include "enemies/TyreRotator.h"
#include "enemies/VehiclesAi.h"
#include "enemies/rotatebullet.h"
#include "engine/kit/KitSpawn.h"
#include "engine/nav/NavMeshAgent.h"

namespace vellorin::testing {
namespace {

// Drives the patrol jeep, the tank turret, its rocket and the spinners through the "Yard" scene.
// Each SetUp loads the scene and runs one frame, so a test begins after the jeep's first run. The
// jeep picks a point, drives, waits and picks again, with getInDestSelection telling a trip from a
// wait. The tank tracks the player and launches one rocket, which homes on him, empties both
// meters and switches on the blood overlay. Objects made in a test are configured before they
// first run.
class VehiclesAiTest : public VehiclesWorld {
protected:
    void SetUp() override {
        load("Yard");
        jeep = &object("Jeep");
        ai = jeep->getComponent<VehiclesAi>();
    }
    GameObject* jeep = nullptr;
    VehiclesAi* ai = nullptr;
};

TEST_F(VehiclesAiTest, PicksEveryListedPointAndNothingElse) {
    std::set<std::string> picked;
    // With three points, 200 draws make missing one by chance practically impossible. The flag is
    // cleared each time so that the check below shows this very call set it.
    for (int i = 0; i < 200; ++i) {
        ai->getInDestSelection = false;
        ai->SelectFirstDest();
        ASSERT_TRUE(ai->currentDest);
        EXPECT_TRUE(ai->getInDestSelection);
        picked.insert(ai->currentDest->name());
    }
    EXPECT_EQ(picked, (std::set<std::string>{"P0", "P1", "P2"}));
}

TEST_F(VehiclesAiTest, DrivesToItsPickStandsTwoWholeSecondsThenPicksAgain) {
    step(); // the first pick runs on the frame after the first run
    ASSERT_TRUE(ai->currentDest);
    EXPECT_EQ(jeep->getComponent<NavMeshAgent>()->speed, 6.0f);
    // Kept to show that the jeep holds the same destination while it waits.
    GameObject* first = ai->currentDest.get();
    ASSERT_GT(runUntil([&] { return !ai->getInDestSelection; }, 15.0f), 0.0f) << "never arrived";
    EXPECT_LE(gap(*jeep, *first), 3.0f);
    EXPECT_TRUE(jeep->getComponent<NavMeshAgent>()->isStopped);
    run(1.9f);
    EXPECT_FALSE(ai->getInDestSelection) << "still waiting";
    EXPECT_EQ(ai->currentDest.get(), first);
    run(0.2f);
    // The flag is checked and not the destination, so the test holds even if the same point comes
    // up again.
    EXPECT_TRUE(ai->getInDestSelection) << "the next pick after 2 s";
}

TEST_F(VehiclesAiTest, KeepsPatrollingAfterTheFirstShot) {
    FPSInputController::firstFire = true;
    const glm::vec3 start = jeep->transform().position();
    run(3.0f);
    // At a speed of 6, three seconds could cover 18 units; asking for 5 leaves room for pulling
    // away and for a stop on the way.
    EXPECT_GT(glm::distance(jeep->transform().position(), start), 5.0f);
}

TEST_F(VehiclesAiTest, AStaticVehicleWithANearPointNeverPicksNorMoves) {
    GameObject& other = world.createObject("StaticJeep");
    // Kept inactive while its fields are filled, so the behaviour first runs with the static flag
    // and the near point already in place.
    other.setActive(false);
    other.transform().setPosition({10, 0, -10});
    other.addComponent<NavMeshAgent>();
    auto& still = other.addComponent<VehiclesAi>();
    still.isStaticEnemy = true;
    still.AllDestinations = {Ref<GameObject>(&object("P0"))};
    GameObject& spot = world.createObject("Spot");
    // One unit from the vehicle, so it counts as arrived. P0 in the list is there to be picked by
    // mistake if the static flag were ignored.
    spot.transform().setPosition({11, 0, -10});
    still.currentDest = Ref<GameObject>(&spot);
    other.setActive(true);
    run(3.0f);
    EXPECT_EQ(still.currentDest.get(), &spot);
    EXPECT_FALSE(still.getInDestSelection);
    EXPECT_LT(glm::distance(other.transform().position(), glm::vec3(10, 0, -10)), 0.05f);
}

TEST_F(VehiclesAiTest, TurnsOnlyItsHeadingTowardThePlayerWhileTheSceneAsksIt) {
    ai->isStaticEnemy = true;
    // Drops the pending pick, which would otherwise replace the destination set below.
    ai->cancelInvoke("SelectFirstDest");
    GameObject& spot = world.createObject("Spot");
    ai->currentDest = Ref<GameObject>(&spot); // at the jeep: it stays
    ai->getInDestSelection = false;
    // With the agent off, path following cannot turn the jeep, so any change of heading comes from
    // the turn under test.
    jeep->getComponent<NavMeshAgent>()->setEnabled(false);
    object("Player").transform().setPosition({30, 8, 0}); // due east and above
    ai->doTurn = true;
    run(3.0f);
    EXPECT_LT(angle(jeep->transform().forward(), {1, 0, 0}), 1.0f) << "faces the player by heading only";
    // A point farther away makes the vehicle set off again, and one frame of that must clear the
    // flag.
    ai->currentDest = Ref<GameObject>(&object("P1"));
    step();
    EXPECT_FALSE(ai->doTurn) << "driving off ends the turn";
}

TEST_F(VehiclesAiTest, AVehicleWithoutPointsSaysSoOnceAndStays) {
    GameObject& other = world.createObject("EmptyJeep");
    other.setActive(false);
    other.addComponent<NavMeshAgent>();
    other.addComponent<VehiclesAi>();
    other.setActive(true);
    run(1.0f);
    EXPECT_EQ(log.count("VehiclesAi on \"EmptyJeep\": field \"AllDestinations\": empty; the vehicle has nowhere to drive"), 1u);
    EXPECT_TRUE(log.contains("VehiclesAi on \"EmptyJeep\": field \"currentDest\""));
}

// Tanks are spawned by each test, after the yard has loaded, so the tracking and launch times
// count from the spawn. tankAt throws when the template is missing, which fails the test with a
// clear message instead of a null dereference.
class TankTest : public VehiclesWorld {
protected:
    void SetUp() override { load("Yard"); }
    GameObject& tankAt(const glm::vec3& position) {
        GameObject* made = spawnTemplate(world, TemplateRef{"Tank"}, position, glm::quat(1, 0, 0, 0));
        if (!made) throw std::runtime_error("no Tank template");
        return *made;
    }
    glm::vec3 playerAt() { return object("Player").transform().position(); }
};

TEST_F(TankTest, TheTurretSwingsATenthOfTheWayEachFrameUntilItFacesThePlayer) {
    GameObject& tank = tankAt({30, 0, -30}); // the player is due west; the turret faces north
    const Transform& turret = object("Turret").transform();
    step();
    const glm::vec3 toPlayer = playerAt() - turret.position();
    // Each frame closes a tenth of what is left: 90 degrees becomes 81, then 72.9. After about
    // sixty frames some 0.15 degrees remain, inside the 0.5 allowed below.
    EXPECT_NEAR(angle(turret.forward(), toPlayer), 81.0f, 1.5f) << "a tenth of the 90 degrees, once";
    run(1.0f);
    EXPECT_LT(angle(turret.forward(), playerAt() - turret.position()), 0.5f);
    object("Player").transform().setPosition({30, 1, 0}); // now due north
    run(1.0f);
    EXPECT_LT(angle(turret.forward(), playerAt() - turret.position()), 0.5f) << "keeps tracking";
    EXPECT_TRUE(tank.getComponent<TankTurretRotator>()->enabled());
}

// The checks fall at 2.95, 3.05, 7.85, 8.15 and 13.15 s. The rocket appears at 3 s and its life
// ends at 8 s. The player stands 300 units off, so the rocket runs out of time and not into him.
TEST_F(TankTest, LaunchesExactlyOneRocketThreeSecondsAfterItStartsTracking) {
    object("Player").transform().setPosition({0, 1, -300}); // a rocket takes ten seconds to get there
    GameObject& tank = tankAt({0, 0, 0});
    run(2.95f);
    EXPECT_EQ(count("Rocket(Clone)"), 0);
    run(0.1f);
    ASSERT_EQ(count("Rocket(Clone)"), 1);
    EXPECT_TRUE(tank.getComponent<TankTurretRotator>()->oneRocketFire);
    run(4.8f);
    EXPECT_EQ(count("Rocket(Clone)"), 1) << "the same rocket, still flying";
    run(0.3f);
    EXPECT_EQ(count("Rocket(Clone)"), 0) << "gone with its five-second life";
    run(5.0f);
    EXPECT_EQ(count("Rocket(Clone)"), 0) << "no second rocket";
}

TEST_F(TankTest, TheRocketLeavesFromTheMuzzle) {
    object("Player").transform().setPosition({0, 1, -300});
    tankAt({0, 0, 0});
    GameObject* rocket = nullptr;
    // The condition also stores the pointer, so the rocket is caught in the frame it appears,
    // before it can fly further.
    ASSERT_GT(runUntil([&] { return (rocket = world.find("Rocket(Clone)")) != nullptr; }, 4.0f), 0.0f);
    // Born at the muzzle this frame and moved half a unit at most by its own first step.
    EXPECT_LT(glm::distance(rocket->transform().position(), object("Muzzle").transform().position()), 0.6f);
}

TEST_F(TankTest, WithoutALaunchPointItSaysSoAndLaunchesNothing) {
    GameObject& tank = tankAt({0, 0, 0});
    // Cleared before the tank's first frame. The launch comes due at 3 s and is refused once, with
    // no later retry inside the 3.5 s run.
    tank.getComponent<TankTurretRotator>()->rocketInsPoint = {};
    run(3.5f);
    EXPECT_EQ(count("Rocket(Clone)"), 0);
    EXPECT_EQ(log.count("TankTurretRotator on \"Tank(Clone)\": field \"rocketInsPoint\": not set; the rocket is not launched"), 1u);
}

class RocketTest : public VehiclesWorld {
protected:
    void SetUp() override { load("Yard"); }
    GameObject& rocketAt(const glm::vec3& position) {
        GameObject* made = spawnTemplate(world, TemplateRef{"Rocket"}, position, glm::quat(1, 0, 0, 0));
        if (!made) throw std::runtime_error("no Rocket template");
        return *made;
    }
    // A meter is drawn by its local x scale, so zero means empty; both the health and the armour
    // bar have to be there.
    bool metersEmptied() {
        return object("HealthBar").transform().localScale().x == 0.0f &&
               object("ArmourBar").transform().localScale().x == 0.0f;
    }
};

TEST_F(RocketTest, FliesHalfAUnitAFrameStraightAtThePlayersCurrentPosition) {
    GameObject& rocket = rocketAt({0, 1, 30});
    step(); // first run: it finds the player
    // The player jumps south, then aside, then up and north, so a rocket that kept its first
    // heading or ignored height would fail. Each pass measures from the position just before its
    // own step.
    for (const glm::vec3 playerPos : {glm::vec3(0, 1, -30), glm::vec3(20, 1, -30), glm::vec3(-10, 6, 10)}) {
        object("Player").transform().setPosition(playerPos);
        const glm::vec3 before = rocket.transform().position();
        step();
        const glm::vec3 moved = rocket.transform().position() - before;
        EXPECT_NEAR(glm::length(moved), 0.5f, 1e-4f);
        EXPECT_LT(angle(moved, playerPos - before), 0.01f);
        EXPECT_LT(angle(rocket.transform().forward(), playerPos - before), 0.01f) << "faces where it flies";
    }
}

TEST_F(RocketTest, StopsOnThePlayerRatherThanFlyingPast) {
    object("Player").transform().setPosition({0, 1, -30});
    // Only 0.2 units short of the player, less than the half unit of one step; a full step would
    // carry the rocket 0.3 past him.
    GameObject& rocket = rocketAt({0, 1, -29.8f});
    rocket.getComponent<RocketPropeller>()->setEnabled(true);
    step();
    step();
    EXPECT_LT(glm::distance(rocket.transform().position(), glm::vec3(0, 1, -30)), 1e-4f);
}

TEST_F(RocketTest, ATankRocketHomesOnAMovingPlayerAndEmptiesBothMeters) {
    object("Player").transform().setPosition({0, 1, -30});
    GameObject& tank = *spawnTemplate(world, TemplateRef{"Tank"}, {25, 0, 20}, glm::quat(1, 0, 0, 0));
    (void)tank;
    run(3.1f);
    ASSERT_EQ(count("Rocket(Clone)"), 1);
    object("Player").transform().setPosition({-15, 1, -30}); // the player moves after the launch
    // The flight is about 64 units, or 128 frames at half a unit each: a little over two seconds,
    // inside both this limit and the rocket's five-second life.
    ASSERT_GT(runUntil([&] { return metersEmptied(); }, 4.0f), 0.0f);
    EXPECT_TRUE(object("OnScreenBloodEffectTank").getComponent<OnscreenBlood>()->enabled());
    EXPECT_TRUE(log.contains("i have hit player"));
}

// The component's registered type name and the Euler angles, in degrees, that it must add each
// frame.
struct SpinnerCase {
    const char* type;
    glm::vec3 degreesPerFrame;
};

class SpinnerTest : public VehiclesWorld, public ::testing::WithParamInterface<SpinnerCase> {};

TEST_P(SpinnerTest, TurnsAFixedAngleAboutItsOwnAxisEveryFrameWhateverTheFrameTime) {
    const SpinnerCase c = GetParam();
    GameObject& parent = world.createObject("Body");
    // The turned parent tells the spinner's own axis from a world axis: a turn about the world's x
    // would give another local rotation.
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& spinner = world.createObject("Spinner");
    spinner.transform().setParent(&parent.transform(), false);
    spinner.addComponent(*TypeRegistry::global().find(c.type));
    world.step(1.0f / 60.0f);
    // This frame is four times as long as the one before; a turn scaled by frame time would not
    // match two equal steps.
    world.step(1.0f / 15.0f);
    const glm::quat expected = quatFromEuler(c.degreesPerFrame) * quatFromEuler(c.degreesPerFrame);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(std::abs(glm::dot(spinner.transform().localRotation(), expected)), 1.0f - 1e-5f);
}

// After two frames the tyre should stand at 100 degrees about x and the bullet at 20 about z. The
// type name also serves as the test's name.
INSTANTIATE_TEST_SUITE_P(Vehicles, SpinnerTest,
                         ::testing::Values(SpinnerCase{"TyreRotator", {50, 0, 0}}, SpinnerCase{"rotatebullet", {0, 0, 10}}),
                         [](const auto& test) { return std::string(test.param.type); });

} // namespace
} // namespace vellorin::testing
