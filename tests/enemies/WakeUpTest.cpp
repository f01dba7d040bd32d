// Objects woken by the first shot or by another enemy's death, removal on approach, and a crewman's death
// that takes his soldier with him.
#include <string>

#include "enemies/ActivateMeAfterEnemyDeath.h"
#include "enemies/ActiveAfterFirstFire.h"
#include "enemies/ChildEnemyDeathCode.h"
#include "enemies/DestroyWhenNear.h"
#include "engine/base/Log.h"
#include "engine/kit/PathMover.h"
#include "tests/enemies/ActivationFixture.h"

namespace vellorin::activation_test {
namespace {

using WakeUpTest = ActivationWorld;

TEST_F(WakeUpTest, HeldBackObjectsAppearAtTheFirstShotAndStayOnUntilTheComponentLeaves) {
    GameObject& holder = world.createObject("Holder");
    GameObject& truck = world.createObject("Truck");
    GameObject& gunner = world.createObject("Gunner");
    truck.setActive(false);
    gunner.setActive(false);
    // Gone is listed between the two others and destroyed before the shot, so its reference is
    // empty when the list is worked through. Gunner comes after it, which shows that a dead entry
    // is passed over and does not end the loop.
    GameObject& gone = world.createObject("Gone");
    auto& waker = holder.addComponent<ActiveAfterFirstFire>();
    waker.activeThese = {Ref<GameObject>(&truck), Ref<GameObject>(&gone), Ref<GameObject>(&gunner)};
    gone.destroy();
    run(1.0f);
    EXPECT_FALSE(truck.activeSelf());

    // The flag is reached through the class and not through an object of this world. One step
    // after it is set is enough for both live objects to appear.
    FPSInputController::firstFire = true;
    world.step(frame);
    EXPECT_TRUE(truck.activeSelf());
    EXPECT_TRUE(gunner.activeSelf());
    run(1.0f);
    gunner.setActive(false);
    world.step(frame);
    EXPECT_TRUE(gunner.activeSelf()) << "re-applied every frame";
    // By the end of this run a little over 2.1 seconds have passed since the shot: a step, 1.0,
    // another step and 1.1. The list was still being applied after the first second, so the
    // component leaves somewhere between those two moments.
    run(1.1f);
    EXPECT_EQ(holder.getComponent<ActiveAfterFirstFire>(), nullptr);
    // With the component gone nothing switches the gunner on again, so an object put away later in
    // the mission stays away.
    gunner.setActive(false);
    run(0.2f);
    EXPECT_FALSE(gunner.activeSelf());
}

TEST_F(WakeUpTest, ASoldierWaitingForAnotherEnemysDeathPatrolsOnceItIsGone) {
    GameObject& awaited = world.createObject("Officer");
    GameObject& soldier = world.createObject("Bodyguard");
    // The patrol starts switched off, so the check after two seconds shows that waiting alone
    // never enables it while the officer lives.
    Component& patrol = patrolOf(soldier, false);
    soldier.addComponent<ActivateMeAfterEnemyDeath>().deathAwaitedEnemy = Ref<GameObject>(&awaited);
    run(2.0f);
    EXPECT_FALSE(patrol.enabled());

    awaited.destroy();
    run(0.1f);
    EXPECT_TRUE(patrol.enabled());
    patrol.setEnabled(false);
    run(0.1f);
    EXPECT_TRUE(patrol.enabled()) << "re-applied every frame";
    run(1.0f);
    EXPECT_EQ(soldier.getComponent<ActivateMeAfterEnemyDeath>(), nullptr);
    // The component has removed itself by now, about 1.2 seconds after the death, so this change
    // is no longer undone.
    patrol.setEnabled(false);
    run(0.1f);
    EXPECT_FALSE(patrol.enabled());
}

TEST_F(WakeUpTest, AnUnsetAwaitedEnemyIsReportedByName) {
    LogCapture log;
    GameObject& soldier = world.createObject("Bodyguard");
    Component& patrol = patrolOf(soldier, false);
    // The awaited enemy is left unset on purpose. An empty reference counts as an enemy already
    // gone: the patrol starts on the first step, and the log names both the object and the field
    // to fill in.
    soldier.addComponent<ActivateMeAfterEnemyDeath>();
    world.step(frame);
    EXPECT_TRUE(log.contains("\"Bodyguard\""));
    EXPECT_TRUE(log.contains("deathAwaitedEnemy"));
    EXPECT_TRUE(patrol.enabled());
}

TEST_F(WakeUpTest, ComingWithinThreeUnitsRemovesTheTargetAndTheComponent) {
    GameObject& jeep = world.createObject("Jeep");
    GameObject& barrier = world.createObject("Barrier");
    // The barrier stands 3.05 units from the origin, just outside the limit of three. Moving the
    // jeep to 0.1 leaves 2.95, just inside it, so the two positions close in on the limit from
    // both sides.
    barrier.transform().setPosition({0.0f, 0.0f, 3.05f});
    jeep.addComponent<DestroyWhenNear>().toBeDestroyed = Ref<GameObject>(&barrier);
    run(0.5f);
    // This has to stop the test, since a barrier that had already vanished would let the later
    // check pass for the wrong reason.
    ASSERT_NE(world.find("Barrier"), nullptr);
    jeep.transform().setPosition({0.0f, 0.0f, 0.1f});
    world.step(frame);
    EXPECT_EQ(world.find("Barrier"), nullptr);
    EXPECT_EQ(jeep.getComponent<DestroyWhenNear>(), nullptr);
}

class CrewDeath : public ActivationWorld {
protected:
    CrewDeath() {
        soldier = &world.createObject("TankSoldier");
        // Place, turn and scale all differ from the defaults, so a body that failed to copy one of
        // them from the soldier would be noticed.
        soldier->transform().setPosition({4.0f, 1.0f, 9.0f});
        soldier->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
        soldier->transform().setLocalScale({1.2f, 1.2f, 1.2f});
        tank = &world.createObject("Tank");
        mover = &tank->addComponent<PathMover>();
        mover->speed = 3.0f;
        mover->setEnabled(false); // no route here; only its speed is watched
    }
    // Only attaches and fills in the component; the death itself happens when the world is
    // stepped. A test can therefore still change the returned component, for example switch it
    // off, before anything takes place.
    ChildEnemyDeathCode& kill(bool stopTank) {
        auto& death = tank->addComponent<ChildEnemyDeathCode>();
        death.enemyToBeDestroyed = Ref<GameObject>(soldier);
        death.DeadBodyReplacement = TemplateRef{"DeadSoldier"};
        death.bloodPrefab = TemplateRef{"Blood"};
        death.stopTank = stopTank;
        return death;
    }
    GameObject* soldier = nullptr;
    GameObject* tank = nullptr;
    PathMover* mover = nullptr;
};

TEST_F(CrewDeath, TheSoldierGivesWayToABodyAndBloodThatLastTheirMoment) {
    ChildEnemyDeathCode& death = kill(true);
    world.step(frame);
    EXPECT_EQ(world.find("TankSoldier"), nullptr);
    EXPECT_EQ(death.myScale, glm::vec3(1.2f));
    GameObject* body = world.find("DeadSoldier(Clone)");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform().position(), glm::vec3(4.0f, 1.0f, 9.0f));
    EXPECT_NEAR(body->transform().eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(body->transform().localScale(), glm::vec3(1.2f));
    ASSERT_TRUE(death.bloodEffect);
    EXPECT_EQ(death.bloodEffect->name(), "Blood(Clone)");
    // The blood appears 1.5 above the soldier's own position, 1.0 + 1.5 = 2.5, with x and z
    // unchanged.
    EXPECT_EQ(death.bloodEffect->transform().position(), glm::vec3(4.0f, 2.5f, 9.0f));
    EXPECT_FLOAT_EQ(mover->speed, 0.0f);

    // The two replacements have different lifetimes. After 0.15 seconds the body is gone but the
    // blood remains, and after another 0.4 the blood is gone too.
    run(0.15f);
    EXPECT_EQ(world.find("DeadSoldier(Clone)"), nullptr);
    EXPECT_NE(world.find("Blood(Clone)"), nullptr);
    run(0.4f);
    EXPECT_EQ(world.find("Blood(Clone)"), nullptr);
}

TEST_F(CrewDeath, AVehicleThatIsNotATankKeepsMoving) {
    kill(false);
    world.step(frame);
    EXPECT_FLOAT_EQ(mover->speed, 3.0f);
}

TEST_F(CrewDeath, WaitsUntilTheSceneSwitchesItOn) {
    ChildEnemyDeathCode& death = kill(false);
    // Switched off before its first step, so the component must do nothing at all during the
    // second that follows; once enabled it needs a single step.
    death.setEnabled(false);
    run(1.0f);
    EXPECT_NE(world.find("TankSoldier"), nullptr);
    death.setEnabled(true);
    world.step(frame);
    EXPECT_EQ(world.find("TankSoldier"), nullptr);
}

TEST_F(CrewDeath, AMissingSoldierIsReportedAndNothingIsMade) {
    LogCapture log;
    auto& death = tank->addComponent<ChildEnemyDeathCode>();
    // A body is named but no soldier is, so the last check shows that the missing soldier stops
    // the work before the body is made.
    death.DeadBodyReplacement = TemplateRef{"DeadSoldier"};
    world.step(frame);
    EXPECT_TRUE(log.contains("\"Tank\""));
    EXPECT_TRUE(log.contains("enemyToBeDestroyed"));
    EXPECT_EQ(world.find("DeadSoldier(Clone)"), nullptr);
}

} // namespace
} // namespace vellorin::activation_test
