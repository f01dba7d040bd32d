// What the eighth and ninth missions (content/scenes/Level8.json, Level9.json) share, one row each: a guard dog
// at its handler's heel that, once the shooting starts, runs up the ridge and kills a sniper who has not dropped
// it, and that one shot drops and counts as a kill; a reinforcement who comes out when the guard he replaces
// falls (only the first pair of replacements acts in these missions), with no empty field between the two;
// a hit takes a tenth of the health.
#include "scenario/MissionScene.h"

#include "core/OnscreenBlood.h"
#include "enemies/DogFollowAI.h"
#include "enemies/NewEnemyActivator.h"

namespace vellorin::testing {
namespace {

struct DogMission {
    friend std::ostream& operator<<(std::ostream& os, const DogMission& m) { return os << m.scene; }
    const char* scene;
    const char* replaced;      // the guard whose death brings the reinforcement
    const char* reinforcement; // waiting inside until then
};

class DogMissionsTest : public MissionScene, public ::testing::WithParamInterface<DogMission> {
protected:
    void begin(int armour = 0) {
        MissionScene::begin(GetParam().scene, armour);
        skipBriefing();
    }
};

TEST_P(DogMissionsTest, TheDogWalksAtItsHandlersHeelAndMustDieForVictory) {
    begin();
    const auto* dog = object("Dog").getComponent<DogFollowAI>();
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->target.get(), &object("DogHandler"));
    EXPECT_TRUE(dog->goAfterPlayer);
    EXPECT_TRUE(object("Dog").compareTag("EnemyRoot"));
    EXPECT_LT(apart("Dog", "DogHandler"), 4.0f) << "at heel";
}

TEST_P(DogMissionsTest, TheLooseDogRunsUpTheRidgeAndKillsTheSniper) {
    begin();
    shootAtNothing(); // the first shot sets the dog loose
    const float bitten = runUntil([] { return GameController::isGameOver; }, 20.0f);
    ASSERT_GT(bitten, 0.0f) << "health " << health();
    EXPECT_GT(bitten, 4.0f) << "a few seconds' run: time for a shot";
    EXPECT_TRUE(anyObject(world, "DogAttackOverlay").activeSelf());
    EXPECT_FLOAT_EQ(health(), 0.0f);
    EXPECT_LT(glm::distance(object("Dog").transform().position(), object("Player").transform().position()), 16.0f);
}

TEST_P(DogMissionsTest, OneShotDropsTheDogAtHeelAndItCountsAsAKill) {
    begin();
    ASSERT_TRUE(shoot("Dog", "Dog"));
    EXPECT_EQ(count("DogDead(Clone)"), 1);
    EXPECT_GT(runUntil([&] { return controller().enemyKilled == 1; }, 6.0f), 0.0f);
    EXPECT_FALSE(anyObject(world, "DogAttackOverlay").activeSelf());
}

TEST_P(DogMissionsTest, TheGuardsDeathBringsTheReinforcementOut) {
    begin();
    const auto* reinforcements = object("Reinforcements").getComponent<NewEnemyActivator>();
    ASSERT_NE(reinforcements, nullptr);
    EXPECT_TRUE(reinforcements->SetActiveTrue);
    ASSERT_FALSE(reinforcements->replaceWithEnemy.empty());
    EXPECT_EQ(reinforcements->replaceWithEnemy[0].get(), &anyObject(world, GetParam().reinforcement));
    EXPECT_FALSE(anyObject(world, GetParam().reinforcement).activeSelf()) << "waits inside";
    ASSERT_TRUE(shoot(GetParam().replaced, "EnemyHead"));
    ASSERT_GT(runUntil([&] { return world.find(GetParam().reinforcement) != nullptr; }, 1.0f), 0.0f);
    GameObject& reinforcement = *world.find(GetParam().reinforcement);
    EXPECT_TRUE(reinforcement.compareTag("EnemyRoot"));
    Transform* decreaser = reinforcement.transform().find("HealthDecreaser");
    ASSERT_NE(decreaser, nullptr);
    EXPECT_GT(runUntil([&] { return decreaser->gameObject().activeSelf(); }, 8.0f), 0.0f) << "he joins the fight";
}

// His guard the last to fall: the field is never empty, so the victory (or the lock) waits for him.
TEST_P(DogMissionsTest, WhenHisGuardFallsLastTheReinforcementIsStillToBeat) {
    begin();
    for (GameObject* enemy : world.findAllWithTag("EnemyRoot"))
        if (enemy->name() != GetParam().replaced) enemy->destroy();
    run(0.5f);
    ASSERT_EQ(world.countWithTag("EnemyRoot"), 1);
    object(GetParam().replaced).destroy();
    run(6.0f);
    EXPECT_TRUE(world.find(GetParam().reinforcement));
    EXPECT_FALSE(GameController::isMissionComplete);
    EXPECT_FALSE(shown("MissionCompleteMenu"));
    EXPECT_FALSE(shown("Lock"));
}

TEST_P(DogMissionsTest, EveryHitTakesATenthOfTheHealth) {
    MissionScene::begin(GetParam().scene, 10); // no armour
    int overlays = 0;
    for (const auto& o : world.objects())
        if (const auto* blood = o->getComponent<OnscreenBlood>(); blood && !blood->isDogAttacking && !blood->isTank) {
            EXPECT_FLOAT_EQ(blood->HealthSubtractFactor, 0.1f) << o->name();
            ++overlays;
        }
    EXPECT_GE(overlays, 6);
    skipBriefing();
    shootAtNothing();
    ASSERT_GT(runUntil([&] { return health() < 1.0f; }, 20.0f), 0.0f);
    const float tenths = (1.0f - health()) * 10.0f;
    EXPECT_NEAR(tenths, std::round(tenths), 1e-3f) << "health " << health();
}

INSTANTIATE_TEST_SUITE_P(Missions, DogMissionsTest,
                         ::testing::Values(DogMission{"Level8", "DoorGuard", "BarnReinforcement"},
                                           DogMission{"Level9", "CellGuard", "GuardHouseReinforcement"}),
                         [](const auto& test) { return std::string(test.param.scene); });

} // namespace
} // namespace vellorin::testing
