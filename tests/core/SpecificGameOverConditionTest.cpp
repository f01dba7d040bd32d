// The alarm soldier: patrol held back until the first shot, the alarm raised 35 + 7 + 2 s into an idle
// mission, a walk to the vantage point first when he starts away from it, and a shot that calls it off.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/CoreFixture.h"
#include "core/SpecificGameOverCondition.h"
#include "engine/anim/Animation.h"
#include "engine/nav/NavMeshAgent.h"

namespace vellorin::testing {
namespace {

// Follows a soldier who raises the alarm himself by setting the shared first-shot flag when the
// player stays idle. load() has to come first in a test, because it opens the mission and fills
// the pointers the checks use. The tests then advance the clock and read his clips, the flag and
// his patrol at moments just before and just after a stage should change.
class SpecificGameOverConditionTest : public CoreWorld {
protected:
    void load() {
        loadMission("Level2");
        soldier = &object("AlarmSoldier");
        alarm = soldier->getComponent<SpecificGameOverCondition>();
        patrol = soldier->getComponent<TestPatrol>();
        animation = soldier->getComponent<Animation>();
    }
    GameObject* soldier = nullptr;
    SpecificGameOverCondition* alarm = nullptr;
    TestPatrol* patrol = nullptr;
    Animation* animation = nullptr;
};

TEST_F(SpecificGameOverConditionTest, IdlePlayerIsDiscoveredAfterThirtyFivePlusSevenPlusTwoSeconds) {
    load();
    // The component is destroyed during this test. A Ref turns false when that happens, while the
    // raw alarm pointer could not show it.
    const Ref<SpecificGameOverCondition> alarmHandle(alarm);
    EXPECT_FLOAT_EQ(soldier->getComponent<NavMeshAgent>()->speed, 2.0f);
    EXPECT_FALSE(patrol->enabled());
    run(34.9f);
    EXPECT_FALSE(log.contains("m here"));
    run(0.3f);
    EXPECT_TRUE(log.contains("m here"));
    EXPECT_TRUE(animation->IsPlaying("lookAround"));
    run(6.8f); // 42.0
    EXPECT_FALSE(animation->IsPlaying("warning"));
    run(0.3f);
    EXPECT_TRUE(animation->IsPlaying("warning"));
    EXPECT_FALSE(FPSInputController::firstFire);
    // The runs add up to 34.9, 35.2, 42.0, 42.3, 43.9 and 44.2 s, so they bracket the three
    // changes at 35, 42 and 44 s.
    run(1.6f); // 43.9
    EXPECT_FALSE(FPSInputController::firstFire);
    run(0.3f);
    EXPECT_TRUE(FPSInputController::firstFire);
    step();
    EXPECT_TRUE(patrol->enabled());
    EXPECT_FALSE(alarmHandle) << "the alarm component is removed once the player has fired";
}

TEST_F(SpecificGameOverConditionTest, WarningTurnsHimTowardThePlayerKeepingHimUpright) {
    load();
    run(43.0f);
    const glm::vec3 toPlayer = object("Player").transform().position() - soldier->transform().position();
    const glm::vec3 facing = soldier->transform().forward();
    // Height is dropped from the direction to the player, as he may only turn about the vertical.
    // A dot product above 0.99 allows about 8 degrees of error.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(toPlayer.x, 0.0f, toPlayer.z)), facing), 0.99f);
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f);
}

TEST_F(SpecificGameOverConditionTest, ShotBeforeTheAlarmCallsItOffForGood) {
    // One shot falls in each stage: before the look-around at 35 s, before the warning at 42 s and
    // before the alarm at 44 s.
    for (float shotAt : {34.0f, 38.0f, 43.0f}) {
        SCOPED_TRACE(shotAt);
        load();
        run(shotAt);
        const Ref<SpecificGameOverCondition> alarmHandle(alarm);
        FPSInputController::firstFire = true;
        step();
        EXPECT_TRUE(patrol->enabled());
        EXPECT_FALSE(alarmHandle);
        FPSInputController::firstFire = false; // as after a defeat: nothing may raise it again
        // Runs on to 60 s of mission time, well past the 44 s at which an alarm still pending
        // would have set the flag.
        run(60.0f - shotAt);
        EXPECT_FALSE(FPSInputController::firstFire);
        EXPECT_TRUE(patrol->enabled());
    }
}

TEST_F(SpecificGameOverConditionTest, StartingAwayFromTheVantagePointHeWalksThereFirst) {
    load();
    soldier->transform().setPosition({-4.0f, 0.0f, 10.0f});
    run(35.5f);
    EXPECT_TRUE(animation->IsPlaying("casualWalk"));
    EXPECT_FALSE(animation->IsPlaying("lookAround"));
    const float arrivedAfter = runUntil([&] { return animation->IsPlaying("lookAround"); }, 10.0f);
    ASSERT_GT(arrivedAfter, 0.0f);
    // The walk takes about 4 s, and roughly 0.5 s of it has passed by 35.5 s, leaving around 3.5
    // s.
    EXPECT_GT(arrivedAfter, 3.0f) << "8 m at 2 m/s";
    EXPECT_LT(glm::distance(soldier->transform().position(), object("SeePlayerPoint").transform().position()), 0.21f);
}

} // namespace
} // namespace vellorin::testing
