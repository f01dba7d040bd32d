// Soldiers before and at the first shot: the patrol/assault choice (once, or alternating at random), the
// briefing squad that listens to its leader, idle clips, and the hand-over at the end of a scripted path.
#include <cmath>
#include <utility>
#include <vector>

#include "enemies/ActivateAI.h"
#include "enemies/BeforeFireIdleAnims.h"
#include "enemies/EnemyAISwitcher.h"
#include "enemies/LeaderAddressSwitcher.h"
#include "enemies/LeaderAddressing.h"
#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/kit/PathMover.h"
#include "tests/enemies/ActivationFixture.h"

namespace vellorin::activation_test {
namespace {

using SoldierSwitchTest = ActivationWorld;

// One row of the switcher table: the flag and shot state to set, which behaviours are enabled at
// the start, and which must be enabled half a second later. The label becomes the test's name, so
// it has to be unique and hold only letters, digits or underscores.
struct SwitchCase {
    const char* label;
    bool onlyOnce;
    bool shot;
    bool patrolAtStart, assaultAtStart;
    bool patrolAfter, assaultAfter;
};

class EnemyAISwitcherCases : public ActivationWorld, public ::testing::WithParamInterface<SwitchCase> {};

// Sets the row's flag and shot state before any frame runs, so the switcher never acts on other
// values first.
TEST_P(EnemyAISwitcherCases, PicksTheBehaviour) {
    const SwitchCase& c = GetParam();
    GameObject& soldier = world.createObject("Soldier");
    Component& patrol = patrolOf(soldier, c.patrolAtStart);
    Component& assault = assaultOf(soldier, c.assaultAtStart);
    soldier.addComponent<EnemyAISwitcher>().OnlyOneTimeSwitchAI = c.onlyOnce;
    FPSInputController::firstFire = c.shot;
    run(0.5f);
    EXPECT_EQ(patrol.enabled(), c.patrolAfter);
    EXPECT_EQ(assault.enabled(), c.assaultAfter);
}

// With the flag clear, the patrol is chosen whether or not the shot has been fired. With it set,
// the starting choice stands until the shot, and then the assault takes over. Rows that expect a
// change start from the opposite state, so a switcher that did nothing would fail them.
INSTANTIATE_TEST_SUITE_P(
    EnemyAISwitcher, EnemyAISwitcherCases,
    ::testing::Values(SwitchCase{"ClearFlagPatrolsBeforeTheShot", false, false, false, true, true, false},
                      SwitchCase{"ClearFlagPatrolsAfterTheShot", false, true, false, true, true, false},
                      SwitchCase{"OnceFlagForcesNothingBeforeTheShot", true, false, false, true, false, true},
                      SwitchCase{"OnceFlagLeavesAPatrollerAloneBeforeTheShot", true, false, true, false, true, false},
                      SwitchCase{"OnceFlagAssaultsAfterTheShot", true, true, true, false, false, true}),
    [](const auto& param) { return std::string(param.param.label); });

// The shot has been fired and the flag is set, yet with no assault to hand over to the switcher
// must not touch the patrol, which stays off here.
TEST_F(SoldierSwitchTest, OnceFlagWithoutAnAssaultBehaviourLeavesThePatrolAsTheSceneSetIt) {
    GameObject& soldier = world.createObject("Soldier");
    Component& patrol = patrolOf(soldier, false);
    soldier.addComponent<EnemyAISwitcher>().OnlyOneTimeSwitchAI = true;
    FPSInputController::firstFire = true;
    run(0.5f);
    EXPECT_FALSE(patrol.enabled());
}

TEST_F(SoldierSwitchTest, AnAlternatingSoldierSpendsRandomSpellsInEachBehaviourAfterTheShot) {
    GameObject& soldier = world.createObject("Soldier");
    patrolOf(soldier);
    Component& assault = assaultOf(soldier, false);
    auto& switcher = soldier.addComponent<EnemyAISwitcher>();
    switcher.BothAIAlternateSwitch = true;
    switcher.AIswitchMinTime = 5.0f;
    switcher.AIswitchMaxTime = 10.0f;
    world.step(frame);
    EXPECT_TRUE(switcher.OnlyOneTimeSwitchAI) << "the scene's value is flipped before the first frame";
    FPSInputController::firstFire = true;

    // Holds the world time of each change of the assault behaviour; the gaps between neighbours
    // are the spells.
    std::vector<double> changes;
    bool last = assault.enabled();
    // At 60 frames a second this is 120 s of play.
    for (int i = 0; i < 120 * 60; ++i) {
        world.step(frame);
        if (assault.enabled() != last) changes.push_back(world.time().time);
        last = assault.enabled();
    }
    // With spells of at most 10 s, 120 s holds at least twelve changes. The check also keeps the
    // loop below from passing on an empty list.
    ASSERT_GE(changes.size(), 12u);
    // Starts at 1 because the first change has no earlier one to measure from.
    for (std::size_t i = 1; i < changes.size(); ++i) {
        const double spell = changes[i] - changes[i - 1];
        // A change is only seen at a frame boundary, so each end of a spell can be off by a frame;
        // hence two frames of slack.
        EXPECT_GE(spell, 5.0 - 2 * frame);
        EXPECT_LE(spell, 10.0 + 2 * frame);
    }
}

// NaN compares false with every number, so a plain "min greater than max" test would let it
// through. The switcher has to notice it, name the object and the field in the log, and fall back
// to the one-time setting.
TEST_F(SoldierSwitchTest, BadSpellTimesAreReportedAndTheSoldierStopsAlternating) {
    LogCapture log;
    GameObject& soldier = world.createObject("Alternator");
    auto& switcher = soldier.addComponent<EnemyAISwitcher>();
    switcher.BothAIAlternateSwitch = true;
    switcher.AIswitchMinTime = 8.0f;
    switcher.AIswitchMaxTime = NAN;
    run(20.0f);
    EXPECT_TRUE(switcher.OnlyOneTimeSwitchAI);
    EXPECT_TRUE(log.contains("\"Alternator\""));
    EXPECT_TRUE(log.contains("AIswitchMaxTime"));
}

// A leader at z = 3 who speaks in two four-second clips, and a listener who starts five units
// along x from a spot left at its default place. LeaderAddressSwitcher watches the distance to
// that spot and swaps the listener's patrol for his own LeaderAddressing, the same type that
// drives the leader's speech.
class BriefingSquad : public ActivationWorld {
protected:
    BriefingSquad() {
        GameObject& leader = world.createObject("Leader");
        leader.transform().setPosition({0.0f, 0.0f, 3.0f});
        speech = &leader.addComponent<LeaderAddressing>();
        speech->timers = {4, 4};
        speech->Anims = {clip("Talk", 20.0f), clip("Point", 20.0f)};
        animate(leader, speech->Anims);

        GameObject& spot = world.createObject("ListeningSpot");
        listener = &world.createObject("Listener");
        patrol = &patrolOf(*listener);
        auto& switcher = listener->addComponent<LeaderAddressSwitcher>();
        switcher.destination = Ref<GameObject>(&spot);
        listening = &listener->addComponent<LeaderAddressing>();
        // Off from the start, so that only the switcher can turn the listening on.
        listening->setEnabled(false);
        listening->timers = {3};
        listening->Anims = {clip("Listen", 20.0f)};
        listening->lookDirection = Ref<GameObject>(&leader);
        animate(*listener, listening->Anims);
        listener->transform().setPosition({5.0f, 0.0f, 0.0f});
    }

    LeaderAddressing* speech = nullptr;
    GameObject* listener = nullptr;
    Component* patrol = nullptr;
    LeaderAddressing* listening = nullptr;
};

TEST_F(BriefingSquad, AListenerAwayFromTheSpotKeepsWalking) {
    run(1.0f);
    EXPECT_TRUE(patrol->enabled());
    EXPECT_FALSE(listening->enabled());
}

// The listener is placed half a unit from the spot instead of walking there, which keeps the test
// free of navigation. He switches within 0.2 s and then has three seconds to finish turning.
TEST_F(BriefingSquad, AtTheSpotTheListenerStopsPatrollingAndTurnsToTheLeader) {
    run(0.2f);
    listener->transform().setPosition({0.5f, 0.0f, 0.0f});
    run(0.2f);
    EXPECT_FALSE(patrol->enabled());
    EXPECT_TRUE(listening->enabled());
    EXPECT_TRUE(listener->getComponent<Animation>()->IsPlaying("Listen"));
    run(3.0f);
    const glm::vec3 euler = listener->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    const glm::vec3 facing = listener->transform().forward();
    // Leader minus listener: (0, 0, 3) - (0.5, 0, 0) = (-0.5, 0, 3). A dot product within 0.001 of
    // 1 allows about 2.6 degrees of error.
    const glm::vec3 wanted = glm::normalize(glm::vec3(-0.5f, 0.0f, 3.0f));
    EXPECT_NEAR(glm::dot(facing, wanted), 1.0f, 1e-3f);
}

TEST_F(BriefingSquad, TheFirstShotEndsTheSpeechAndGivesTheListenerHisPatrolInTheSameFrame) {
    listener->transform().setPosition({0.5f, 0.0f, 0.0f});
    run(1.0f);
    // Listening must have begun before the shot; otherwise an enabled patrol afterwards would
    // prove nothing.
    ASSERT_FALSE(patrol->enabled());
    FPSInputController::firstFire = true;
    // Exactly one frame: the patrol has to be back and all three briefing components gone by its
    // end, whatever order they update in.
    world.step(frame);
    EXPECT_TRUE(patrol->enabled());
    EXPECT_EQ(listener->getComponent<LeaderAddressSwitcher>(), nullptr);
    EXPECT_EQ(listener->getComponent<LeaderAddressing>(), nullptr);
    EXPECT_EQ(world.find("Leader")->getComponent<LeaderAddressing>(), nullptr);
}

// The checks fall at 1, 5 and 9 s. With two timers of 4 s, Talk runs from 0 to 4, Point from 4 to
// 8, and Talk again from 8, so each check sits a second after a change.
TEST_F(BriefingSquad, TheSpeechCyclesItsClipsOnTheirTimersAndOpensSlowly) {
    Animation& animation = *world.find("Leader")->getComponent<Animation>();
    run(1.0f);
    EXPECT_TRUE(animation.IsPlaying("Talk"));
    EXPECT_FLOAT_EQ(animation.state("Talk")->speed, 0.5f);
    run(4.0f);
    EXPECT_TRUE(animation.IsPlaying("Point"));
    EXPECT_FALSE(animation.IsPlaying("Talk"));
    run(4.0f);
    EXPECT_TRUE(animation.IsPlaying("Talk")) << "wraps on the number of timers";
    EXPECT_FALSE(animation.IsPlaying("Point"));
}

TEST_F(BriefingSquad, TheLeaderTurnsByHeadingOnlyTowardWhatHeFaces) {
    GameObject& high = world.createObject("Tower");
    // Seven units of error would be easy to miss on level ground, so the tower stands 8 units up:
    // due east of the leader at the same z, it wants a yaw of 90 and no pitch or roll.
    high.transform().setPosition({10.0f, 8.0f, 3.0f});
    speech->lookDirection = Ref<GameObject>(&high);
    world.step(frame);
    const float firstYaw = world.find("Leader")->transform().eulerAngles().y;
    EXPECT_GT(firstYaw, 0.5f);
    EXPECT_LT(firstYaw, 20.0f) << "a fraction of the turn per frame";
    run(3.0f);
    const glm::vec3 euler = world.find("Leader")->transform().eulerAngles();
    EXPECT_NEAR(euler.y, 90.0f, 0.1f);
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

// A worker with two idle clips, each paired by index with a timer: Sit for 2 s, Stretch for 3 s.
// The fields are filled before the first frame, so a test can still replace them.
class IdleSoldier : public ActivationWorld {
protected:
    IdleSoldier() {
        soldier = &world.createObject("Worker");
        idle = &soldier->addComponent<BeforeFireIdleAnims>();
        idle->idleAnims = {clip("Sit", 30.0f), clip("Stretch", 30.0f)};
        idle->timers = {2, 3};
        animation = &animate(*soldier, idle->idleAnims);
    }
    GameObject* soldier = nullptr;
    BeforeFireIdleAnims* idle = nullptr;
    Animation* animation = nullptr;
};

// The checks fall at 1, 3 and 6 s. Sit gives way to Stretch at 2 s, and the list starts over at 5
// s. Full speed is checked because the leader's speech opens at half speed.
TEST_F(IdleSoldier, CyclesItsClipsAtFullSpeed) {
    run(1.0f);
    EXPECT_TRUE(animation->IsPlaying("Sit"));
    EXPECT_FLOAT_EQ(animation->state("Sit")->speed, 1.0f);
    run(2.0f);
    EXPECT_TRUE(animation->IsPlaying("Stretch"));
    EXPECT_FALSE(animation->IsPlaying("Sit"));
    run(3.0f);
    EXPECT_TRUE(animation->IsPlaying("Sit"));
}

TEST_F(IdleSoldier, TheFirstShotRemovesItAndItsPendingClip) {
    run(1.0f);
    FPSInputController::firstFire = true;
    world.step(frame);
    EXPECT_EQ(soldier->getComponent<BeforeFireIdleAnims>(), nullptr);
    // Stretch was due at 2 s and would still be playing at 4 s, where this run ends, so its
    // absence shows that the scheduled change went with the component.
    run(3.0f);
    EXPECT_FALSE(animation->IsPlaying("Stretch"));
}

// The third timer has no clip to go with it. The mismatch is reported at the start and not even
// the first two clips play, so the cycle never reaches the missing index.
TEST_F(IdleSoldier, FewerClipsThanTimersIsReportedWithoutPlaying) {
    LogCapture log;
    idle->timers = {2, 3, 4};
    run(1.0f);
    EXPECT_TRUE(log.contains("\"Worker\""));
    EXPECT_TRUE(log.contains("idleAnims"));
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(SoldierSwitchTest, TheEndOfAScriptedPathHandsTheSoldierToHisPatrol) {
    LogCapture log;
    GameObject& marker = world.createObject("PathEnd");
    GameObject& soldier = world.createObject("Runner");
    Component& patrol = patrolOf(soldier, false);
    auto& mover = soldier.addComponent<PathMover>();
    // A still mover leaves the soldier where the test puts him, so the distance is exactly the one
    // given.
    mover.speed = 0.0f;
    auto& handOver = marker.addComponent<ActivateAI>();
    // The field named endPoint holds the soldier, while the component sits on the marker; the
    // distance is measured between the two.
    handOver.endPoint = Ref<GameObject>(&soldier);
    soldier.transform().setPosition({0.0f, 0.0f, 3.8f});
    world.step(frame);
    EXPECT_TRUE(log.contains("distance given 3.8"));
    EXPECT_FALSE(patrol.enabled());
    EXPECT_NE(soldier.getComponent<PathMover>(), nullptr);

    // 3.8 units was still outside and 3.6 is inside, so the hand-over distance lies between them.
    // Crossing it enables the patrol and removes both the PathMover and ActivateAI itself, which
    // is why the line is logged once.
    soldier.transform().setPosition({0.0f, 0.0f, 3.6f});
    world.step(frame);
    EXPECT_EQ(log.count("distance inside"), 1u);
    EXPECT_TRUE(patrol.enabled());
    EXPECT_EQ(soldier.getComponent<PathMover>(), nullptr);
    EXPECT_EQ(marker.getComponent<ActivateAI>(), nullptr);
}

} // namespace
} // namespace vellorin::activation_test
