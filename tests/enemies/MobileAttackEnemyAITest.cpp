// The attacking soldier: the run/attack cycle between points at random or in a fixed order, what it does at
// each point, flinching away from a point, and freezing once the mission is over.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "enemies/MobileAttackEnemyAI.h"
#include "enemies/SoldierFixture.h"

namespace vellorin::testing {
namespace {

// Follows one soldier as it runs to a point, attacks there, waits and picks the next point. The
// helpers turn the soldier's destination flags into a single running or attacking state, and the
// tests look for the moment it changes. A test loads the scene, spawns the soldier, sets its
// points and waits, and then steps the world. The attacker has to be spawned before any helper is
// called, since they all read the pointers stored at that time.
class MobileAttackEnemyAITest : public SoldierWorld {
protected:
    MobileAttackEnemyAI& attackerAt(const glm::vec3& position) {
        soldier = &spawn("Attacker", position);
        ai = soldier->getComponent<MobileAttackEnemyAI>();
        return *ai;
    }
    // True while the soldier is on its way to a point and false once it has arrived. Random and
    // fixed order keep this state in separate flags, so the one that matches the mode is read.
    bool armed() const { return ai->isLinearPathFollow ? ai->getInDestSelectionSequential : ai->getInDestSelection; }
    // The points the soldier attacks at, in order, within `seconds`.
    std::vector<std::string> attacksOver(float seconds) {
        std::vector<std::string> points;
        // Starts from the present state, so a run already under way counts when it ends, and a
        // soldier already standing at a point does not.
        bool was = armed();
        // Rounded to whole frames, because a quotient such as 2399.99 would lose a frame if it
        // were cut off.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / frame)); ++i) {
            step();
            // The change from running to arrived marks one attack, however long the soldier then
            // stays. The destination is read on that same frame, before a new pick can replace it.
            if (was && !armed()) points.push_back(ai->currentDest->name());
            was = armed();
        }
        return points;
    }
    // Runs until the soldier has a point to go to and then reaches it; false when it never does.
    bool arrive(float seconds = 10.0f) {
        // Waits for a run first, since a soldier that has just spawned is not armed and would pass
        // for arrived. Each half may take up to `seconds`, so the default allows 20 s in all.
        return runUntil([&] { return armed(); }, seconds) > 0.0f && runUntil([&] { return !armed(); }, seconds) > 0.0f;
    }
    bool flashShown() const { return soldier->transform().find("MuzzleFlash")->gameObject().activeSelf(); }
    bool attacking() const { return playing(*soldier, "attackKneel") || playing(*soldier, "attackStand"); }

    GameObject* soldier = nullptr;
    MobileAttackEnemyAI* ai = nullptr;
};

// Fixed order follows the list as written, P0, P2, P1, not the order of the names. The last entry
// is attacked twice before the list starts again.
TEST_F(MobileAttackEnemyAITest, FixedOrderAttacksTheLastPointTwiceThenStartsOver) {
    load();
    MobileAttackEnemyAI& a = attackerAt({0, 0, -12});
    a.isLinearPathFollow = true;
    a.attackPoints = {point("P0"), point("P2"), point("P1")};
    // Fixed order needs a destination to begin with; without one the soldier stays where it is, as
    // the next test shows. This start is not in the list and does not appear among the attacks.
    a.currentDest = point("FirePos"); // the scene-set start
    const std::vector<std::string> attacks = attacksOver(60.0f);
    ASSERT_GE(attacks.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(attacks.begin(), attacks.begin() + 6),
              (std::vector<std::string>{"P0", "P2", "P1", "P1", "P0", "P2"}));
    EXPECT_TRUE(log.contains("me idhr hun"));
}

TEST_F(MobileAttackEnemyAITest, FixedOrderWithoutAStartNeverMoves) {
    load();
    MobileAttackEnemyAI& a = attackerAt({5, 0, 5});
    a.isLinearPathFollow = true;
    a.attackPoints = {point("P0"), point("P1")};
    run(10.0f);
    EXPECT_FALSE(a.currentDest);
    EXPECT_LT(glm::distance(soldier->transform().position(), glm::vec3(5, 0, 5)), 0.05f);
}

TEST_F(MobileAttackEnemyAITest, AtEachPointItStopsAttacksFlashesFacesThePlayerAndSoundsOnce) {
    load();
    MobileAttackEnemyAI& a = attackerAt({0, 0, 0});
    a.attackPoints = {point("P0"), point("P1")};
    // Equal limits turn the random wait into exactly 3 s, which the last check relies on.
    a.AttackPointLeastDelay = 3;
    a.AttackPointMostDelay = 3;
    run(0.5f);
    EXPECT_TRUE(playing(*soldier, "run"));
    EXPECT_FALSE(flashShown());
    EXPECT_EQ(gunfireSounds(), 0);
    ASSERT_TRUE(arrive());
    run(1.5f);
    EXPECT_TRUE(soldier->getComponent<NavMeshAgent>()->isStopped);
    EXPECT_TRUE(attacking());
    EXPECT_TRUE(flashShown());
    EXPECT_EQ(gunfireSounds(), 1);
    const glm::vec3 toPlayer = object("Player").transform().position() - soldier->transform().position();
    const glm::vec3 facing = soldier->transform().forward();
    // Height is dropped before comparing, as the soldier turns by heading alone; 0.99 allows about
    // 8 degrees.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(toPlayer.x, 0, toPlayer.z)), facing), 0.99f);
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f);
    const float left = runUntil([&] { return armed(); }, 5.0f);
    // 1.5 s of the 3 s wait have passed, so the other half must remain, give or take two frames.
    EXPECT_NEAR(left, 3.0f - 1.5f, 2 * frame) << "moves on after the wait";
}

TEST_F(MobileAttackEnemyAITest, WithNoWaitItLeavesEachPointAfterOneAttackAndOneSoundPerRun) {
    load();
    MobileAttackEnemyAI& a = attackerAt({12, 0, 0});
    a.attackPoints = {point("P0"), point("P1"), point("P2")};
    const std::vector<std::string> attacks = attacksOver(40.0f);
    ASSERT_GE(attacks.size(), 3u);
    // A repeated pick attacks again at once, inside the gunfire's re-arm gap; a run to another point outlasts it.
    int runs = 0;
    // Counts the first attack and each change of point: P0, P0, P1 makes two runs.
    for (std::size_t i = 0; i < attacks.size(); ++i) runs += i == 0 || attacks[i] != attacks[i - 1];
    // Unless a point is repeated, runs and attacks are equal and the sound check would prove
    // nothing about repeats.
    ASSERT_LT(runs, static_cast<int>(attacks.size())) << "this seed repeats a point";
    EXPECT_EQ(gunfireSounds(), runs);
}

TEST_F(MobileAttackEnemyAITest, AFlinchAtAPointSendsItToARandomPointHalfASecondLater) {
    for (bool fixedOrder : {false, true}) {
        SCOPED_TRACE(fixedOrder ? "fixed order" : "random");
        load();
        MobileAttackEnemyAI& a = attackerAt({12, 0, 0});
        a.isLinearPathFollow = fixedOrder;
        a.currentDest = point("P0");
        a.attackPoints = {point("P0")};
        // The wait outlasts the test, so a departure can come from nothing but the flinch.
        a.AttackPointLeastDelay = 30;
        a.AttackPointMostDelay = 30;
        ASSERT_GT(runUntil([&] { return a.currentDest && a.currentDest->name() == "P0" && !armed(); }, 5.0f), 0.0f);
        run(1.0f);
        // With P1 as the sole entry the random pick is known, and a change of destination shows
        // when the pick happens.
        a.attackPoints = {point("P1")};
        flinch(*soldier);
        step();
        EXPECT_FALSE(flashShown());
        // About 0.4 s after the flinch the destination is still the old one; at about 0.6 s it has
        // changed, which brackets the half second.
        run(0.4f);
        EXPECT_EQ(a.currentDest->name(), "P0");
        run(0.2f);
        EXPECT_EQ(a.currentDest->name(), "P1");
        // The flinch uses the random flag in both modes, so it is read directly here instead of
        // through armed().
        EXPECT_TRUE(a.getInDestSelection);
        run(1.0f);
        EXPECT_TRUE(playing(*soldier, "run"));
        EXPECT_GT(distance(*soldier, "P0"), a.patrolPointDist);
        soldier->destroy();
        step();
    }
}

TEST_F(MobileAttackEnemyAITest, AFlinchWhileRunningChangesNothing) {
    load();
    MobileAttackEnemyAI& a = attackerAt({12, 0, 0});
    a.attackPoints = {point("P1")};
    run(1.0f);
    ASSERT_TRUE(armed());
    // Any new pick would now give P2. Keeping P1 for 1.5 s, well past the half-second delay, shows
    // that none was made.
    a.attackPoints = {point("P2")};
    flinch(*soldier);
    run(1.5f);
    EXPECT_EQ(a.currentDest->name(), "P1");
}

TEST_F(MobileAttackEnemyAITest, OnceTheMissionIsOverItFreezesAsItWas) {
    load();
    MobileAttackEnemyAI& a = attackerAt({12, 0, 0});
    a.attackPoints = {point("P0"), point("P1")};
    a.AttackPointLeastDelay = 1;
    a.AttackPointMostDelay = 1;
    ASSERT_TRUE(arrive());
    const std::string at = a.currentDest->name();
    GameController::isGameOver = true;
    // Four times the one-second wait, so a soldier that was not frozen would have moved on.
    run(4.0f);
    EXPECT_TRUE(attacking());
    EXPECT_TRUE(flashShown());
    EXPECT_LE(distance(*soldier, at), a.patrolPointDist + 0.05f);
    EXPECT_EQ(gunfireSounds(), 1);
}

} // namespace
} // namespace vellorin::testing
