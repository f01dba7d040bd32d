// Enemies paced by the enemies still standing, on fixture missions: chained reinforcement waves, replacements
// for the dead, and the stand-in enemy that only "Level8" keeps.
#include <string>

#include "enemies/NewEnemyActivator.h"
#include "enemies/SoldierActivation.h"
#include "engine/base/Log.h"
#include "tests/enemies/ActivationFixture.h"

namespace vellorin::activation_test {
namespace {

class WavesTest : public ActivationWorld {
protected:
    // Ends one enemy and gives the triggers two frames to react, so a test can check the outcome
    // straight after the call.
    void kill(const std::string& name) {
        named(name).destroy();
        world.step(frame);
        world.step(frame);
    }
    // True only when all three soldiers of the wave can be found; one missing soldier makes it
    // false, so a half-raised wave does not count as up.
    bool waveUp(int wave) {
        for (int i = 1; i <= 3; ++i)
            if (!world.find("Wave" + std::to_string(wave) + "Soldier" + std::to_string(i))) return false;
        return true;
    }
};

TEST_F(WavesTest, TwoChainedTriggersFireAtSixAndThenAtFourCountingTheFirstWave) {
    SceneManager::of(world).loadNow("Level1");
    run(0.5f);
    // Two deaths leave seven enemies, one above the first trigger's limit of six.
    kill("Soldier1");
    kill("Soldier2");
    EXPECT_FALSE(waveUp(1));
    EXPECT_NE(world.find("First 3 Instantiater"), nullptr);

    // The third death leaves six, so the first trigger raises its three soldiers and removes
    // itself. The count is then 6 + 3 = 9 again, as checked below.
    kill("Soldier3");
    EXPECT_TRUE(waveUp(1));
    EXPECT_EQ(world.find("First 3 Instantiater"), nullptr);
    EXPECT_NE(world.find("second 3 Instantiater"), nullptr);
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 9);

    // Nine minus four leaves five, one above the second limit. A trigger that left the first wave
    // out of its count would see only two here and fire too early.
    for (const char* name : {"Soldier4", "Soldier5", "Soldier6", "Soldier7"}) kill(name);
    EXPECT_FALSE(waveUp(2)) << "five left";
    // A soldier of the first wave counts like the others: his death brings the total to four and
    // raises the second wave.
    kill("Wave1Soldier1");
    EXPECT_TRUE(waveUp(2));
    EXPECT_EQ(world.find("second 3 Instantiater"), nullptr);
}

TEST_F(WavesTest, ATriggerUnderAnyOtherNameNeverFiresAndSaysSo) {
    LogCapture log;
    GameObject& reserve = world.createObject("Reserve");
    // The reserve is listed but inactive, so a trigger that fired in spite of its name would show
    // up as an active object. A trigger that does not fire also stays in the scene.
    reserve.setActive(false);
    auto& trigger = world.createObject("Third Instantiater").addComponent<SoldierActivation>();
    trigger.enemiesFirstActivation = {Ref<GameObject>(&reserve)};
    run(1.0f);
    EXPECT_FALSE(reserve.activeSelf());
    EXPECT_NE(world.find("Third Instantiater"), nullptr);
    EXPECT_TRUE(log.contains("\"Third Instantiater\""));
}

// One mission and what is expected of it. The two flags are expected results to compare against,
// not settings passed to the component.
struct ReplacementCase {
    const char* scene;
    bool secondReplaced;
    bool fakeKept;
};

class Replacements : public WavesTest, public ::testing::WithParamInterface<ReplacementCase> {};

TEST_P(Replacements, ObjectReplacementsAndTheStandInEnemyFollowTheMission) {
    const ReplacementCase& c = GetParam();
    SceneManager::of(world).loadNow(c.scene);
    run(0.5f);
    EXPECT_EQ(world.find("FakeGuard") != nullptr, c.fakeKept);
    // The replacement already exists but is inactive, and world.find passes over inactive objects,
    // so finding it means that it was switched on.
    EXPECT_EQ(world.find("ReplacementA"), nullptr);

    kill("GuardA");
    EXPECT_NE(world.find("ReplacementA"), nullptr);
    EXPECT_EQ(world.find("ReplacementB"), nullptr);
    kill("GuardB");
    // The extra half second makes sure that a second replacement that stays absent is really
    // withheld and not just late.
    run(0.5f);
    EXPECT_EQ(world.find("ReplacementB") != nullptr, c.secondReplaced);
}

INSTANTIATE_TEST_SUITE_P(NewEnemyActivator, Replacements,
                         ::testing::Values(ReplacementCase{"Level2", true, false},
                                           ReplacementCase{"Level8", false, true},
                                           ReplacementCase{"Level9", false, false}),
                         [](const auto& param) { return std::string(param.param.scene); });

class PatrolReplacements : public WavesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PatrolReplacements, WithoutActivationBothPairsGetTheirPatrolInEveryMission) {
    SceneManager::of(world).loadNow(GetParam());
    GameObject* replacer = world.find("Replacer");
    ASSERT_NE(replacer, nullptr);
    auto* activator = replacer->getComponent<NewEnemyActivator>();
    // Cleared before the first step, so the deaths below switch on a patrol component and leave
    // the replacement object inactive.
    activator->SetActiveTrue = false;
    // Taken from the component's own list because world.find would not return an inactive object.
    // Index 0 belongs to GuardA and index 1 to GuardB.
    GameObject* replacementA = activator->replaceWithEnemy[0].get();
    GameObject* replacementB = activator->replaceWithEnemy[1].get();
    ASSERT_NE(replacementA, nullptr);
    ASSERT_NE(replacementB, nullptr);
    Component& patrolA = patrolOf(*replacementA, false);
    Component& patrolB = patrolOf(*replacementB, false);
    run(0.5f);
    EXPECT_FALSE(patrolA.enabled());

    kill("GuardA");
    EXPECT_TRUE(patrolA.enabled());
    EXPECT_FALSE(patrolB.enabled());
    EXPECT_FALSE(replacementA->activeSelf()) << "only its behaviour is switched";
    // The second pair works in Level8 as well, although that mission withholds the second
    // replacement when objects are activated.
    kill("GuardB");
    EXPECT_TRUE(patrolB.enabled());
}

INSTANTIATE_TEST_SUITE_P(NewEnemyActivator, PatrolReplacements, ::testing::Values("Level2", "Level8"));

TEST_F(WavesTest, ReplacementsWaitWhileActivationAfterDeathIsClear) {
    SceneManager::of(world).loadNow("Level2");
    // Cleared before any guard dies. In this mission GuardA's death would otherwise bring
    // ReplacementA within two frames.
    named("Replacer").getComponent<NewEnemyActivator>()->activationAfterDeath = false;
    kill("GuardA");
    run(0.5f);
    EXPECT_EQ(world.find("ReplacementA"), nullptr);
}

TEST_F(WavesTest, ShortPairListsAreReportedAndTheFirstPairStillWorks) {
    LogCapture log;
    GameObject& guard = world.createObject("LoneGuard");
    GameObject& spare = world.createObject("Spare");
    spare.setActive(false);
    auto& activator = world.createObject("ShortReplacer").addComponent<NewEnemyActivator>();
    activator.activationAfterDeath = true;
    activator.SetActiveTrue = true;
    // One pair only, where the missions have two. The short lists are reported on the first step,
    // and the pair that is there must still be served.
    activator.enemyToBeReplaced = {Ref<GameObject>(&guard)};
    activator.replaceWithEnemy = {Ref<GameObject>(&spare)};
    world.step(frame);
    EXPECT_TRUE(log.contains("\"ShortReplacer\""));
    guard.destroy();
    run(0.1f);
    EXPECT_TRUE(spare.activeSelf());
}

} // namespace
} // namespace vellorin::activation_test
