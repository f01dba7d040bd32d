// The patrolling soldier: patrol picks and waits, standing and path-mover soldiers, the alert one second after
// the first shot, firing where it stands or from its firing position, the sit/stand cycle, flinches,
// gunfire sounds and the health decreasers it switches on.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <set>
#include <vector>

#include "enemies/EnemypetrolAI.h"
#include "enemies/FiringScript.h"
#include "enemies/SoldierFixture.h"

namespace vellorin::testing {
namespace {

// Spawns soldiers into a loaded test world, steps it frame by frame and reads back patrol, gun,
// animation and agent state. load() has to run first, then soldierAt(), which points the shared
// soldier, patrol and gun members at the soldier it just spawned. The helpers and the test bodies
// read through those members, so a test with several soldiers keeps the returned reference to
// reach an earlier one. shoot() raises the first-shot flag that every soldier reacts to, and the
// alert checks then count game time from that moment.
class EnemypetrolAITest : public SoldierWorld {
protected:
    // Re-points the three members at the new soldier. Earlier soldiers stay in the world and keep
    // reacting, but flashShown() and picksOver() no longer look at them.
    EnemypetrolAI& soldierAt(const glm::vec3& position) {
        soldier = &spawn("Soldier", position);
        patrol = soldier->getComponent<EnemypetrolAI>();
        gun = soldier->getComponent<FiringScript>();
        return *patrol;
    }
    // Every patrol point as it becomes the soldier's destination.
    std::vector<std::string> picksOver(float seconds) {
        std::vector<std::string> picks;
        GameObject* last = nullptr;
        bool lastArmed = false;
        // Rounded rather than truncated, so a quotient that lands just under a whole number, such
        // as 179.9999, still gives 180 steps.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / frame)); ++i) {
            step();
            // Either flag counts as armed, so picks made under the one or the other are both
            // recorded.
            const bool armed = patrol->getInDestSelection || patrol->getInDestSelectionSequential;
            // A pick is a frame where selection has just become armed, or where the destination
            // changed while armed. The first condition catches the same point being picked twice
            // running, which a comparison of destinations alone would miss.
            if (patrol->currentDest && armed && (!lastArmed || patrol->currentDest.get() != last))
                picks.push_back(patrol->currentDest->name());
            last = patrol->currentDest.get();
            lastArmed = armed;
        }
        return picks;
    }
    // The flag stays up until something clears it, so one call is enough for a whole test.
    void shoot() { FPSInputController::firstFire = true; }
    bool flashShown() { return soldier->transform().find("MuzzleFlash")->gameObject().activeSelf(); }

    GameObject* soldier = nullptr;
    EnemypetrolAI* patrol = nullptr;
    FiringScript* gun = nullptr;
};

TEST_F(EnemypetrolAITest, RandomPatrolWalksToEachPickedPointAndPicksAgainAtOnceWithNoWait) {
    load();
    EnemypetrolAI& p = soldierAt({0, 0, 0});
    p.AllDestinations = {point("P0"), point("P1"), point("P2")};
    std::vector<std::string> reached;
    bool wasArmed = false;
    // 3600 steps, which is one minute of game time at 60 frames a second.
    for (int i = 0; i < 60 * 60; ++i) {
        step();
        // Arrival shows as the selection flag dropping between two frames. Even with no wait, the
        // flag has to be seen down at the end of one frame for the arrival to be counted, and
        // currentDest must still name the point just reached.
        if (wasArmed && !p.getInDestSelection) {
            const glm::vec3 at = soldier->transform().position(), to = p.currentDest->transform().position();
            // Height is left out of the distance, so a point slightly above or below the soldier
            // does not fail the check. The extra 1e-3 absorbs float rounding.
            EXPECT_LE(std::hypot(at.x - to.x, at.z - to.z), p.patrolPointDist + 1e-3f)
                << "in the ground plane";
            reached.push_back(p.currentDest->name());
        }
        wasArmed = p.getInDestSelection;
    }
    ASSERT_GE(reached.size(), 4u);
    EXPECT_EQ(std::set<std::string>(reached.begin(), reached.end()).size(), 3u) << "every point is picked in a minute";
    EXPECT_FALSE(gun->enabled()) << "no firing before the first shot";
}

TEST_F(EnemypetrolAITest, WalkingPlaysTheWalkClipAndTheAgentWaitsStoppedAtAPoint) {
    load();
    EnemypetrolAI& p = soldierAt({0, 0, 0});
    p.AllDestinations = {point("P0")};
    // The upper bound is exclusive, so 30 and 31 give a wait of exactly 30 seconds, far longer
    // than the five seconds watched below. No new pick can start him walking during the check.
    p.patrolPointLeastDelay = 30;
    p.patrolPointMostDelay = 31;
    run(0.5f);
    EXPECT_TRUE(playing(*soldier, "walk"));
    auto* agent = soldier->getComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->speed, 3.0f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 1.0f);
    // runUntil() gives the time taken, and a result that is not above zero is read as the
    // condition not being met within the limit.
    ASSERT_GT(runUntil([&] { return !p.getInDestSelection; }, 10.0f), 0.0f);
    EXPECT_TRUE(agent->isStopped);
    const glm::vec3 there = soldier->transform().position();
    run(5.0f);
    EXPECT_LT(glm::distance(soldier->transform().position(), there), 0.05f) << "waits at the point";
}

class PatrolWait : public EnemypetrolAITest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// With a single point every pick is the same place, so after the first walk he is already there
// and each round measures little but the wait.
TEST_P(PatrolWait, TheNextPickComesAWholeNumberOfSecondsAfterArrival) {
    const auto [least, most] = GetParam();
    load();
    EnemypetrolAI& p = soldierAt({10, 0, 0});
    p.AllDestinations = {point("P0")};
    p.patrolPointLeastDelay = least;
    p.patrolPointMostDelay = most;
    std::set<int> waits;
    for (int arrival = 0; arrival < 6; ++arrival) {
        // The flag dropping marks the arrival and starts the measurement; the flag rising again
        // marks the next pick and ends it.
        ASSERT_GT(runUntil([&] { return !p.getInDestSelection; }, 10.0f), 0.0f);
        const float waited = runUntil([&] { return p.getInDestSelection; }, 10.0f);
        ASSERT_GT(waited, 0.0f);
        waits.insert(static_cast<int>(std::lround(waited)));
        // Both ends are seen at frame boundaries, so the measured wait may miss a whole second by
        // a frame or two.
        EXPECT_NEAR(waited, std::round(waited), 2.5f * frame);
    }
    for (int w : waits) {
        EXPECT_GE(w, least);
        // The upper bound is exclusive but never falls below the lower one. Bounds 1 and 3 allow 1
        // or 2; equal bounds 2 and 2 give max(2, 1) = 2; reversed bounds 3 and 1 give max(3, 0) =
        // 3, so the wait must be exactly the lower bound.
        EXPECT_LE(w, std::max(least, most - 1));
    }
}

// Equal, ordinary and reversed bounds, in that order.
INSTANTIATE_TEST_SUITE_P(Bounds, PatrolWait, ::testing::Values(std::pair{2, 2}, std::pair{1, 3}, std::pair{3, 1}));

TEST_F(EnemypetrolAITest, PathMoverTakesPointsInOrderOnceHandedOverAndStaysAfterTheLast) {
    load();
    EnemypetrolAI& p = soldierAt({0, 0, -5});
    p.isLinearPathPatrol = true;
    p.cancelInvoke("SelectFirstDest"); // asked for when enabled; a scene sets the flag before that
    // Deliberately not in name order, so following the list cannot be confused with sorting by
    // name.
    p.AllDestinations = {point("P2"), point("P0"), point("P1")};
    const glm::vec3 start = soldier->transform().position();
    step();
    EXPECT_EQ(p.currentDest->name(), "P2");
    // nextPoint is the index of the point to take next: the first entry is already the
    // destination, so it has moved on to 1.
    EXPECT_EQ(p.nextPoint, 1);
    run(3.0f);
    EXPECT_LT(glm::distance(soldier->transform().position(), start), 0.05f) << "the path mover carries him, not the patrol";
    p.isLinearPathPatrol = false; // handed over to the patrol
    const std::vector<std::string> picks = picksOver(40.0f);
    // P2 was already the destination before the handover, yet it is listed because picksOver()
    // starts out unarmed and counts the first armed frame as a pick.
    EXPECT_EQ(picks, (std::vector<std::string>{"P2", "P0", "P1"}));
    EXPECT_LE(distance(*soldier, "P1"), p.patrolPointDist + 1e-3f);
    // One past the last index of the three points, which is where the in-order patrol ends:
    // nothing is left to pick, and he stays at P1.
    EXPECT_EQ(p.nextPoint, 3);
}

TEST_F(EnemypetrolAITest, StandingSoldierWithoutPointsNeverMovesBeforeTheAlert) {
    load();
    EnemypetrolAI& p = soldierAt({3, 0, 3});
    run(5.0f);
    EXPECT_FALSE(p.currentDest);
    EXPECT_LT(glm::distance(soldier->transform().position(), glm::vec3(3, 0, 3)), 0.05f);
    EXPECT_FALSE(playing(*soldier, "walk"));
}

TEST_F(EnemypetrolAITest, EveryEnabledSoldierTurnsAlertOneSecondAfterTheFirstShot) {
    load();
    // This reference is needed later, because the next soldierAt() call moves the shared members
    // on to the second soldier.
    EnemypetrolAI& near = soldierAt({0, 0, -25});
    near.isStaticEnemy = true;
    EnemypetrolAI& far = soldierAt({30, 0, 30});
    // A mobile soldier needs a firing position once alert; the static one above fires from where
    // he stands and is given none.
    far.firePos = point("FirePos");
    run(0.5f);
    shoot();
    // 0.95 s and then 0.1 s more bracket the one second delay: still calm at 0.95 s, alert by 1.05
    // s.
    run(0.95f);
    EXPECT_FALSE(near.ActivateForFire);
    EXPECT_FALSE(far.ActivateForFire);
    EXPECT_FALSE(log.contains("yup aa gya"));
    run(0.1f);
    EXPECT_TRUE(near.ActivateForFire);
    EXPECT_TRUE(far.ActivateForFire);
    EXPECT_TRUE(log.contains("yup aa gya"));
}

TEST_F(EnemypetrolAITest, StaticSoldierTurnsToThePlayerFiresAndArmsItsDecreaserFiveSecondsLater) {
    load();
    EnemypetrolAI& p = soldierAt({10, 0, 0});
    p.isStaticEnemy = true;
    GameObject* decreaser = &anyObject("HealthDecreaser");
    p.healthDecreaserGO = Ref<GameObject>(decreaser);
    shoot();
    // One second for the alert and a tenth for the gun and flash to be switched on.
    run(1.1f);
    EXPECT_TRUE(gun->enabled());
    EXPECT_TRUE(flashShown());
    EXPECT_TRUE(log.contains("enable fire for static"));
    run(2.0f);
    EXPECT_TRUE(playing(*soldier, "fire"));
    const glm::vec3 toPlayer = object("Player").transform().position() - soldier->transform().position();
    const glm::vec3 facing = soldier->transform().forward();
    // Both vectors are flattened or level, so the dot product is the cosine of the heading error;
    // 0.99 allows about eight degrees.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(toPlayer.x, 0, toPlayer.z)), facing), 0.99f);
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f) << "heading only";
    EXPECT_LT(glm::distance(soldier->transform().position(), glm::vec3(10, 0, 0)), 0.05f);
    run(2.8f); // 5.9 s after the shot
    EXPECT_FALSE(decreaser->activeSelf());
    // Brings the total to 6.1 s after the shot: one second to the alert plus five for the
    // decreaser, with a tenth to spare.
    run(0.2f);
    EXPECT_TRUE(decreaser->activeSelf());
}

TEST_F(EnemypetrolAITest, MobileSoldierRunsToItsFiringPositionThenFiresAndNeverArmsADecreaser) {
    load();
    EnemypetrolAI& p = soldierAt({10, 0, 10});
    p.firePos = point("FirePos");
    GameObject* decreaser = &anyObject("HealthDecreaser");
    p.healthDecreaserGO = Ref<GameObject>(decreaser);
    shoot();
    // Half a second into the alert, so he is still on his way and the gun and flash must be off.
    run(1.5f);
    auto* agent = soldier->getComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->speed, 4.0f);
    EXPECT_TRUE(playing(*soldier, "run"));
    EXPECT_FLOAT_EQ((*soldier->getComponent<Animation>())["run"].speed, 0.85f);
    EXPECT_FALSE(gun->enabled());
    EXPECT_FALSE(flashShown());
    ASSERT_GT(runUntil([&] { return distance(*soldier, "FirePos") <= p.patrolPointDist; }, 15.0f), 0.0f);
    run(0.5f);
    EXPECT_TRUE(agent->isStopped);
    EXPECT_TRUE(playing(*soldier, "fire"));
    EXPECT_TRUE(gun->enabled());
    EXPECT_TRUE(flashShown());
    // Twice the five seconds after which a static soldier arms his decreaser, so a merely late
    // switch would show up here.
    run(10.0f);
    EXPECT_FALSE(decreaser->activeSelf());
}

// Points are placed by hand a little off the walkable surface the agent rides on. The agent stops at its
// stopping distance in the ground plane, so a point a few tenths below or above is still reached; one a storey
// away is not.
struct OffSurface {
    float height; // of the points relative to the surface
    bool reached;
};

class PointsOffTheSurface : public EnemypetrolAITest, public ::testing::WithParamInterface<OffSurface> {
protected:
    // Needs the scene loaded, and has to run before the soldier sets off so that he heads for the
    // moved point.
    void lift(const std::string& name) {
        Transform& t = object(name).transform();
        t.setPosition(t.position() + glm::vec3(0.0f, GetParam().height, 0.0f));
    }
};

TEST_P(PointsOffTheSurface, APatrolPointIsReachedInTheGroundPlane) {
    load();
    lift("P0");
    EnemypetrolAI& p = soldierAt({0, 0, 0});
    p.AllDestinations = {point("P0")};
    p.patrolPointLeastDelay = 30;
    p.patrolPointMostDelay = 31;
    // When the point is a storey away the flag stays up for the whole 15 seconds, and that timeout
    // is the expected result for the case.
    const bool arrived = runUntil([&] { return !p.getInDestSelection; }, 15.0f) > 0.0f;
    EXPECT_EQ(arrived, GetParam().reached);
    if (arrived) {
        EXPECT_TRUE(soldier->getComponent<NavMeshAgent>()->isStopped);
    }
}

TEST_P(PointsOffTheSurface, TheFiringPositionIsReachedInTheGroundPlaneAndTheSoldierFires) {
    load();
    lift("FirePos");
    EnemypetrolAI& p = soldierAt({10, 0, 10});
    p.firePos = point("FirePos");
    shoot();
    // Covers the one second to the alert and the run to the position, so a gun still off at the
    // end means he did not count himself as arrived.
    run(15.0f);
    EXPECT_EQ(gun->enabled(), GetParam().reached);
    EXPECT_EQ(playing(*soldier, "fire"), GetParam().reached);
}

INSTANTIATE_TEST_SUITE_P(Heights, PointsOffTheSurface,
                         ::testing::Values(OffSurface{0.0f, true}, OffSurface{-0.2f, true}, OffSurface{0.5f, true},
                                           OffSurface{-0.5f, true}, OffSurface{3.0f, false}),
                         [](const ::testing::TestParamInfo<OffSurface>& param) {
                             // GoogleTest allows neither a minus sign nor a dot in a test name, so
                             // a height becomes a word and whole centimetres: -0.2 rounds to -20
                             // and reads "Below20cm", while 0 reads "Above0cm".
                             const int cm = static_cast<int>(std::lround(param.param.height * 100.0f));
                             return (cm < 0 ? "Below" : "Above") + std::to_string(std::abs(cm)) + "cm";
                         });

// Follows myTimer through one cycle: crouched with the gun off up to 4.4, standing and firing up
// to 6, then back to the start for a new crouch.
TEST_F(EnemypetrolAITest, SitStandSoldierCrouchesFourPointFourSecondsThenFiresStandingUntilSix) {
    load();
    GameObject* decreaser = &anyObject("HealthDecreaser");
    EnemypetrolAI& p = soldierAt({0, 0, -12});
    p.firePos = point("FirePos");
    p.isSitStandEnemy = true;
    p.healthDecreaserGO = Ref<GameObject>(decreaser);
    shoot();
    run(1.1f); // alert, already at the firing position
    run(0.5f);
    EXPECT_TRUE(playing(*soldier, "mp40LookingAroundSquat"));
    EXPECT_FLOAT_EQ((*soldier->getComponent<Animation>())["mp40LookingAroundSquat"].speed, 0.75f);
    EXPECT_FALSE(gun->enabled());
    EXPECT_FALSE(flashShown());
    EXPECT_FALSE(decreaser->activeSelf());
    ASSERT_GT(runUntil([&] { return p.myTimer > 4.4f; }, 5.0f), 0.0f);
    // The checks come a frame after the timer is seen past 4.4, so the standing phase has taken
    // effect.
    step();
    EXPECT_TRUE(gun->enabled());
    EXPECT_TRUE(flashShown());
    EXPECT_TRUE(decreaser->activeSelf()) << "armed the first time he stands up";
    run(0.3f);
    EXPECT_TRUE(playing(*soldier, "fire"));
    // The timer falling below 1 shows that it has wrapped. It stands at about 4.7 here, so the end
    // of the cycle is some 1.3 s away and two seconds suffice.
    ASSERT_GT(runUntil([&] { return p.myTimer < 1.0f; }, 2.0f), 0.0f);
    step(); // the last standing frame's decreaser call lands first
    EXPECT_FALSE(gun->enabled());
    run(0.5f);
    EXPECT_TRUE(playing(*soldier, "mp40LookingAroundSquat")) << "a new crouch phase";
}

TEST_F(EnemypetrolAITest, FlinchHidesTheFlashAndHoldsTheGun) {
    load();
    EnemypetrolAI& p = soldierAt({0, 0, -20});
    p.isStaticEnemy = true;
    shoot();
    // The alert takes one second and the gun holds its first shot for two more, so by four seconds
    // he is in steady fire.
    run(4.0f);
    ASSERT_TRUE(flashShown());
    flinch(*soldier);
    const GameObject* before = gun->bulletCloneMade.get();
    // Both values are taken before the next step. An unchanged bullet alone shows that no shot was
    // made; an unchanged nextFire also shows that none was scheduled.
    const float nextBefore = gun->nextFire;
    step();
    EXPECT_FALSE(flashShown());
    run(0.5f);
    EXPECT_FALSE(flashShown());
    EXPECT_EQ(gun->bulletCloneMade.get(), before);
    EXPECT_EQ(gun->nextFire, nextBefore) << "no shot while flinching";
    // About 0.8 s after the flinch began, by which time it must be over and the flash back.
    run(0.3f);
    EXPECT_TRUE(flashShown());
}

TEST_F(EnemypetrolAITest, GunfireSoundsOnceAtScaleTwoAndRepeatsAfterTheClipAndARearmGap) {
    load();
    EnemypetrolAI& p = soldierAt({0, 0, -20});
    p.isStaticEnemy = true;
    shoot();
    ASSERT_GT(runUntil([&] { return gunfireSounds() == 1; }, 2.0f), 0.0f);
    EXPECT_TRUE(log.contains("playing audio"));
    const float gap = runUntil([&] { return gunfireSounds() == 2; }, 3.0f);
    // The second sound is due 1.1 to 1.3 s after the first. The frame allowances are there because
    // both sounds are noticed at frame boundaries.
    EXPECT_GE(gap, 0.3f + 0.8f - frame);
    EXPECT_LE(gap, 0.3f + 0.8f + 0.2f + 2 * frame);
}

TEST_F(EnemypetrolAITest, WithSoundOffThereIsNoGunfireButTheGunStillShoots) {
    // Stored before load(), so the preference is in place when the scene starts. The value "true"
    // is the one that gives the silent case here.
    prefs.setString(prefkeys::SoundOn, "true");
    load();
    EnemypetrolAI& p = soldierAt({0, 0, -20});
    p.isStaticEnemy = true;
    shoot();
    run(6.0f);
    EXPECT_EQ(gunfireSounds(), 0);
    // A bullet proves that the gun ran, so the silence is not simply a soldier who failed to fire.
    EXPECT_TRUE(gun->bulletCloneMade);
}

TEST_F(EnemypetrolAITest, ClearingTheFirstShotDropsTheAlertAndThePatrolResumes) {
    load();
    EnemypetrolAI& p = soldierAt({0, 0, 0});
    p.AllDestinations = {point("P0"), point("P1")};
    p.firePos = point("FirePos");
    shoot();
    ASSERT_GT(runUntil([&] { return distance(*soldier, "FirePos") <= p.patrolPointDist; }, 15.0f), 0.0f);
    run(0.5f);
    ASSERT_TRUE(flashShown());
    // Lowering the flag is the reverse of shoot(): the alert and the flash must go within one
    // frame, while the return to walking gets a second.
    FPSInputController::firstFire = false;
    step();
    EXPECT_FALSE(p.ActivateForFire);
    EXPECT_FALSE(flashShown());
    run(1.0f);
    EXPECT_TRUE(playing(*soldier, "walk"));
    EXPECT_FALSE(gun->enabled());
    EXPECT_GT(distance(*soldier, "FirePos"), p.patrolPointDist);
}

TEST_F(EnemypetrolAITest, WalkersOfASquadDoNotWalkInStep) {
    load();
    std::set<float> speeds;
    // Each soldier gets one of two walk speeds. If both are equally likely, twelve soldiers all
    // draw the same one about once in 2000 runs, so a smaller squad would make the test flaky.
    for (int i = 0; i < 12; ++i) {
        soldierAt({static_cast<float>(i), 0, 5});
        step();
        speeds.insert((*soldier->getComponent<Animation>())["walk"].speed);
    }
    EXPECT_EQ(speeds, (std::set<float>{0.9f, 1.1f}));
}

TEST_F(EnemypetrolAITest, AnAlertMobileSoldierWithoutAFiringPositionIsReportedAndStaysPut) {
    load();
    soldierAt({4, 0, 4});
    shoot();
    run(3.0f);
    // The report names the object and the empty field, so the text depends on the "(Clone)" suffix
    // given to spawned objects.
    EXPECT_TRUE(log.contains("\"Soldier(Clone)\": field \"firePos\""));
    EXPECT_LT(glm::distance(soldier->transform().position(), glm::vec3(4, 0, 4)), 0.05f);
    EXPECT_FALSE(gun->enabled());
}

struct CrouchCase {
    bool byName;           // a sit/stand soldier by its object's name rather than by the flag
    const char* crouch;    // the crouch clip
    // Expected state of gun, flash and sound during the crouch; standing fire is expected in every
    // case.
    bool firesWhileCrouched;
};

class Crouch : public EnemypetrolAITest, public ::testing::WithParamInterface<CrouchCase> {};

TEST_P(Crouch, OnlyThePureCrouchClipHoldsFireWhileCrouched) {
    const CrouchCase& c = GetParam();
    load();
    EnemypetrolAI& p = soldierAt({0, 0, -12});
    if (c.byName) soldier->setName("SitStandEnemy");
    else p.isSitStandEnemy = true;
    p.firePos = point("FirePos");
    // Puts the case's clip in the crouch slot, so the slot may hold a clip other than the one it
    // is named after. Holding fire has to follow the clip itself, not the slot.
    p.mp40LookingAroundSquat = ClipRef{soldier->getComponent<Animation>()->state(c.crouch)->clip};
    shoot();
    // The cycle timer is near 2 here, well inside the crouch; three seconds later it is near 5,
    // between standing up at 4.4 and the restart at 6.
    run(3.0f); // alert, two seconds into the crouch
    EXPECT_TRUE(playing(*soldier, c.crouch));
    EXPECT_EQ(gun->enabled(), c.firesWhileCrouched);
    EXPECT_EQ(flashShown(), c.firesWhileCrouched);
    EXPECT_EQ(gunfireSounds() > 0, c.firesWhileCrouched);
    run(3.0f); // standing fire
    EXPECT_TRUE(playing(*soldier, "fire"));
    EXPECT_TRUE(gun->enabled());
}

// Both ways of marking a sit/stand soldier are crossed with both clips, since the marking must not
// change which clip holds fire.
INSTANTIATE_TEST_SUITE_P(Clips, Crouch,
                         ::testing::Values(CrouchCase{false, "mp40LookingAroundSquat", false},
                                           CrouchCase{true, "mp40LookingAroundSquat", false},
                                           CrouchCase{false, "squatFire", true}, CrouchCase{true, "squatFire", true}));

} // namespace
} // namespace vellorin::testing
