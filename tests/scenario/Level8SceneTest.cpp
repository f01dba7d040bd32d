// The real eighth mission (content/scenes/Level8.json) headless, for what only it adds (the dog, the
// reinforcement and the hit strength it shares with the ninth are DogMissionsTest): the village keeps its own
// sentry, the stand-in other scenes would remove, and thunder rolls over the hills.
#include "scenario/MissionScene.h"

#include "enemies/deleteFakeEnemy.h"

namespace vellorin::testing {
namespace {

class Level8SceneTest : public MissionScene {
protected:
    void begin() { MissionScene::begin("Level8", 0); }
    int thunders() const { return count("ThunderSmall(Clone)") + count("ThunderBig(Clone)"); }
};

TEST_F(Level8SceneTest, TheVillageKeepsItsSentryAndHoldsTenSoldiersAndADog) {
    begin();
    skipBriefing();
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 11);
    EXPECT_EQ(controller().enemyTotalInThisMission, 11);
    GameObject& sentry = object("VillageSentry");
    const auto* keeper = sentry.getComponent<deleteFakeEnemy>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->myFake.get(), &sentry) << "the stand-in only this village keeps";
    EXPECT_TRUE(sentry.compareTag("EnemyRoot"));
}

TEST_F(Level8SceneTest, ThunderRollsOverTheHillsFromSevenSecondsOn) {
    begin();
    run(6.5f);
    EXPECT_EQ(thunders(), 0);
    run(1.0f);
    EXPECT_EQ(thunders(), 1);
    run(11.0f);
    EXPECT_EQ(thunders(), 2);
}

} // namespace
} // namespace vellorin::testing
