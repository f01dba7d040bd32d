// A guard post written as a scene file: a standing guard with a health decreaser, a walker between two
// points and a raider going round its attack points, all set up by the scene's own fields.
#include <gtest/gtest.h>

#include "enemies/EnemypetrolAI.h"
#include "enemies/FiringScript.h"
#include "enemies/MobileAttackEnemyAI.h"
#include "enemies/SoldierFixture.h"

namespace vellorin::testing {
namespace {

// Loads the "Post" scene and checks three soldiers set up by the scene's own fields, before and
// after the first shot. load() also runs one frame, so each test starts with the behaviours
// already begun and the first destinations chosen. The shot is the static flag
// FPSInputController::firstFire, which a test sets between two runs.
class SoldierSceneTest : public SoldierWorld {
protected:
    SoldierSceneTest() {
        load("Post");
        guard = object("Guard").getComponent<EnemypetrolAI>();
        walker = object("Walker").getComponent<EnemypetrolAI>();
        raider = object("Raider").getComponent<MobileAttackEnemyAI>();
    }
    EnemypetrolAI* guard = nullptr;
    EnemypetrolAI* walker = nullptr;
    MobileAttackEnemyAI* raider = nullptr;
};

TEST_F(SoldierSceneTest, TheBehavioursGoByTheNamesOtherComponentsLookFor) {
    EXPECT_EQ(guard->type().name, "EnemypetrolAI");
    EXPECT_EQ(guard->getComponent<FiringScript>()->type().name, "FiringScript");
    EXPECT_EQ(raider->type().name, "MobileAttackEnemyAI");
}

TEST_F(SoldierSceneTest, BeforeTheFirstShotTheWalkerPatrolsTheGuardStandsAndTheRaiderGoesRound) {
    ASSERT_TRUE(walker->currentDest);
    EXPECT_TRUE(walker->currentDest->name() == "P0" || walker->currentDest->name() == "P1");
    // This is the state after the single frame that load() runs; the next step already moves the
    // raider on to P2, so no frame may be added before this check.
    EXPECT_EQ(raider->currentDest->name(), "P1") << "the scene's start";
    step();
    EXPECT_EQ(raider->currentDest->name(), "P2") << "left at once for the first point";
    run(3.0f);
    EXPECT_TRUE(playing(object("Walker"), "walk"));
    EXPECT_LT(glm::distance(object("Guard").transform().position(), glm::vec3(6, 0, -10)), 0.05f);
    EXPECT_FALSE(guard->getComponent<FiringScript>()->enabled());
    EXPECT_TRUE(playing(object("Raider"), "run"));
}

TEST_F(SoldierSceneTest, AfterTheFirstShotTheGuardFiresAndSwitchesOnItsDecreaserAndTheWalkerRuns) {
    run(2.0f);
    FPSInputController::firstFire = true;
    run(1.1f);
    EXPECT_TRUE(guard->ActivateForFire);
    EXPECT_TRUE(walker->ActivateForFire);
    EXPECT_TRUE(playing(object("Walker"), "run"));
    EXPECT_FLOAT_EQ(object("Walker").getComponent<NavMeshAgent>()->speed, 4.0f);
    run(4.8f);
    EXPECT_FALSE(anyObject("HealthDecreaser").activeSelf());
    run(0.2f);
    EXPECT_TRUE(anyObject("HealthDecreaser").activeSelf());
    EXPECT_TRUE(guard->getComponent<FiringScript>()->bulletCloneMade) << "the guard's bullets fly as well";
    EXPECT_GT(gunfireSounds(), 0);
}

} // namespace
} // namespace vellorin::testing
