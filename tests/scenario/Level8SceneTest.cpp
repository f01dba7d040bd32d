// The real eighth mission (content/scenes/Level8.json) headless, for what it adds to a mission: the village
// keeps its own sentry, the guard dog walks at its handler's heel and, once the shooting starts, runs up the
// ridge and kills a sniper who has not dropped it; one shot drops it and it counts as a kill; the door guard's
// death brings the barn reinforcement out; thunder rolls over the hills; a hit takes a tenth of the health.
#include "scenario/MissionScene.h"

#include "core/OnscreenBlood.h"
#include "enemies/DogFollowAI.h"
#include "enemies/MissionPathMover.h"
#include "enemies/NewEnemyActivator.h"
#include "enemies/deleteFakeEnemy.h"

namespace vellorin::testing {
namespace {

class Level8SceneTest : public MissionScene {
protected:
    void begin(int armour = 0) { MissionScene::begin("Level8", armour); }
};

TEST_F(Level8SceneTest, TheVillageKeepsItsSentryAndHoldsSevenSoldiersAndADog) {
    begin();
    skipIntro();
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 8);
    EXPECT_EQ(controller().enemyTotalInThisMission, 8);
    GameObject& sentry = object("VillageSentry");
    const auto* keeper = sentry.getComponent<deleteFakeEnemy>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->myFake.get(), &sentry) << "the stand-in only this village keeps";
    EXPECT_TRUE(sentry.compareTag("EnemyRoot"));

    const auto* dog = object("Dog").getComponent<DogFollowAI>();
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->target.get(), &object("DogHandler"));
    EXPECT_TRUE(dog->goAfterPlayer);
    EXPECT_TRUE(object("Dog").compareTag("EnemyRoot")) << "the dog must die for the village to fall";
    EXPECT_LT(apart("Dog", "DogHandler"), 4.0f) << "at heel";
    EXPECT_FALSE(findAny(world, "BarnReinforcement")->activeSelf()) << "waits in the barn";
}

TEST_F(Level8SceneTest, TheLooseDogRunsUpTheRidgeAndKillsTheSniper) {
    begin();
    skipIntro();
    shootAtNothing(); // the first shot sets the dog loose
    const float bitten = runUntil([] { return GameController::isGameOver; }, 20.0f);
    ASSERT_GT(bitten, 0.0f) << "health " << health();
    EXPECT_GT(bitten, 4.0f) << "a few seconds' run: time for a shot";
    EXPECT_TRUE(anyObject(world, "DogAttackOverlay").activeSelf());
    EXPECT_FLOAT_EQ(health(), 0.0f);
    EXPECT_LT(glm::distance(object("Dog").transform().position(), object("Player").transform().position()), 16.0f);
}

TEST_F(Level8SceneTest, OneShotDropsTheDogAtHeelAndItCountsAsAKill) {
    begin();
    skipIntro();
    ASSERT_TRUE(shoot("Dog", "Dog"));
    EXPECT_EQ(count("DogDead(Clone)"), 1);
    EXPECT_GT(runUntil([&] { return controller().enemyKilled == 1; }, 6.0f), 0.0f);
    EXPECT_FALSE(anyObject(world, "DogAttackOverlay").activeSelf());
}

TEST_F(Level8SceneTest, TheDoorGuardsDeathBringsTheBarnReinforcementOut) {
    begin();
    skipIntro();
    const auto* reinforcements = object("Reinforcements").getComponent<NewEnemyActivator>();
    ASSERT_NE(reinforcements, nullptr);
    EXPECT_TRUE(reinforcements->SetActiveTrue);
    ASSERT_TRUE(shoot("DoorGuard", "EnemyHead"));
    ASSERT_GT(runUntil([&] { return world.find("BarnReinforcement") != nullptr; }, 1.0f), 0.0f);
    GameObject& reinforcement = *world.find("BarnReinforcement");
    EXPECT_TRUE(reinforcement.compareTag("EnemyRoot"));
    Transform* decreaser = reinforcement.transform().find("HealthDecreaser");
    ASSERT_NE(decreaser, nullptr);
    EXPECT_GT(runUntil([&] { return decreaser->gameObject().activeSelf(); }, 8.0f), 0.0f) << "he joins the fight";
}

TEST_F(Level8SceneTest, ThunderRollsOverTheHillsFromSevenSecondsOn) {
    begin();
    run(6.5f);
    EXPECT_EQ(count("ThunderSmall(Clone)") + count("ThunderBig(Clone)"), 0);
    run(1.0f);
    EXPECT_EQ(count("ThunderSmall(Clone)") + count("ThunderBig(Clone)"), 1);
    run(11.0f);
    EXPECT_EQ(count("ThunderSmall(Clone)") + count("ThunderBig(Clone)"), 2);
}

TEST_F(Level8SceneTest, EveryHitTakesATenthOfTheHealth) {
    begin(10); // no armour
    int overlays = 0;
    for (const auto& o : world.objects())
        if (const auto* blood = o->getComponent<OnscreenBlood>(); blood && !blood->isDogAttacking && !blood->isTank) {
            EXPECT_FLOAT_EQ(blood->HealthSubtractFactor, 0.1f) << o->name();
            ++overlays;
        }
    EXPECT_GE(overlays, 6);
    skipIntro();
    shootAtNothing();
    ASSERT_GT(runUntil([&] { return health() < 1.0f; }, 20.0f), 0.0f);
    const float tenths = (1.0f - health()) * 10.0f;
    EXPECT_NEAR(tenths, std::round(tenths), 1e-3f) << "health " << health();
}

} // namespace
} // namespace vellorin::testing
