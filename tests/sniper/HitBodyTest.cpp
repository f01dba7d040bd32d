// The game's hit receiver on the "Range" and "Prison" fixtures: head shots, body hits and wounds by the
// equipped gun, hits on an enemy already killed in the same frame, outcomes by the struck part's tag, the
// effects of a hit, and the prison lock.
#include "HitsGameFixture.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"

namespace vellorin::hits_test {
namespace {

// Each test loads a scene, runs 0.05 s so that the figures have started, fires real bullets
// through the fixture and then reads the world back: objects by name, hit counters, log lines and
// the clock. GunEquipped has to be stored before the load, because the hit counter already
// reflects it when the first shot is fired. A killed figure is destroyed and a "(Clone)" object
// stands in its place, so checks after a kill look objects up by name instead of using earlier
// references. The parametrised classes add nothing to the fixture but their parameter.
class HitBodyTest : public HitsGameFixture {};

TEST_F(HitBodyTest, AHeadShotKillsAtOnceInTheRootsPlaceAndScaleAndEndsSlowMotion) {
    prefs.setInt("GunEquipped", 7); // keeps the scene's two body hits
    load("Range");
    run(0.05f);
    ASSERT_EQ(rootBody("SoldierA").hitCounter, 2);
    // Taken before the shot, because the head cannot be looked up once its root is gone; the Ref
    // turns false when the object is destroyed.
    const Ref<GameObject> head(&object("SoldierA").transform().find("Head")->gameObject());
    // Slowed by hand so that the return to 1.0 after the kill can be seen.
    world.time().timeScale = 0.25f;
    fireAt("SoldierA", "Head");
    ASSERT_TRUE(stepUntil([&] { return count("SoldierDead(Clone)") == 1; }));
    EXPECT_FALSE(world.find("SoldierA"));
    EXPECT_FALSE(head) << "the parts go with the root";
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    const Transform& body = object("SoldierDead(Clone)").transform();
    EXPECT_TRUE(near(body.position(), {0, 0, 20}, 1e-5f));
    EXPECT_TRUE(near(body.forward(), {0, 0, -1}, 1e-5f)) << "the root's rotation";
    EXPECT_TRUE(near(body.localScale(), glm::vec3(1.25f), 1e-6f)) << "the root's scale";
    const Transform& banner = object("HeadShotBanner(Clone)").transform();
    EXPECT_TRUE(near(banner.position(), {0, 2, 6}, 1e-5f)) << "where its template puts it";
    EXPECT_TRUE(near(banner.forward(), glm::normalize(glm::vec3(1, 0, 1)), 1e-5f));
    EXPECT_EQ(log.count("EnemyHead"), 1u);
    EXPECT_EQ(count("SoldierB"), 1);
}

class AnyStoreGun : public HitsGameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(AnyStoreGun, KillsWithOneBodyHit) {
    prefs.setInt("GunEquipped", GetParam());
    load("Range");
    run(0.05f);
    // The scene gives SoldierB two body hits, as the UnknownGun cases show; a stored gun from 0 to
    // 4 has cut that to one by now.
    EXPECT_EQ(rootBody("SoldierB").hitCounter, 1);
    fireAt("SoldierB", "Body");
    ASSERT_TRUE(stepUntil([&] { return count("SoldierDead(Clone)") == 1; }));
    EXPECT_FALSE(world.find("SoldierB"));
    EXPECT_TRUE(near(object("SoldierDead(Clone)").transform().localScale(), glm::vec3(1.0f), 1e-6f));
    EXPECT_EQ(log.count("InSide body hit of : SoldierB"), 1u);
    EXPECT_EQ(log.count("camera active hona chahye!"), 1u);
    EXPECT_EQ(log.count("Enemy"), 1u);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(HitBody, AnyStoreGun, ::testing::Values(0, 1, 2, 3, 4));

class UnknownGun : public HitsGameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(UnknownGun, KeepsTheScenesHitCountAndASecondHitWithinAFifthOfASecondDoesNotCount) {
    prefs.setInt("GunEquipped", GetParam());
    load("Range");
    run(0.05f);
    // This reference is good until the killing third shot; after that the soldier is checked by
    // name.
    Hit_Body& soldier = rootBody("SoldierB");
    ASSERT_EQ(soldier.hitCounter, 2);

    fireAt("SoldierB", "Body");
    ASSERT_TRUE(stepUntil([&] { return soldier.hitCounter == 1; }));
    EXPECT_FALSE(soldier.allowHit);
    EXPECT_TRUE(object("SoldierB").getComponent<Animation>()->IsPlaying("HitFromFront"));
    EXPECT_EQ(count("SoldierDead(Clone)"), 0) << "wounded, not dead";

    fireAt("SoldierB", "Body"); // lands about 0.07 s after the first
    run(0.1f);
    // Both hits are logged although one is ignored, so the log shows that the second bullet did
    // arrive and that the pause, not a miss, kept the counter at 1.
    EXPECT_EQ(log.count("InSide body hit of : SoldierB"), 2u);
    EXPECT_EQ(soldier.hitCounter, 1);
    EXPECT_EQ(count("SoldierDead(Clone)"), 0);

    // Together with the run above this makes 0.2 s since the first hit, enough for allowHit to
    // come back. The counter stands at 1, so the next body hit kills.
    run(0.1f);
    EXPECT_TRUE(soldier.allowHit);
    fireAt("SoldierB", "Body");
    ASSERT_TRUE(stepUntil([&] { return count("SoldierDead(Clone)") == 1; }));
    EXPECT_FALSE(world.find("SoldierB"));
}

INSTANTIATE_TEST_SUITE_P(HitBody, UnknownGun, ::testing::Values(-1, 5, 12));

// The bullets are fired in the order first, second, and the first one decides the kind of death:
// Head then Body makes one banner, Body then Head makes none.
struct SameFrameCase {
    const char* name;
    const char* first;
    const char* second;
    int banners; // head-shot banners made
};

class SameFrame : public HitsGameFixture, public ::testing::WithParamInterface<SameFrameCase> {};

TEST_P(SameFrame, ASecondBulletOnAnEnemyKilledInThatFrameDoesNothingMore) {
    const SameFrameCase c = GetParam();
    // No gun is stored here, and BodyTwice needs one body hit to be enough. If two were needed,
    // the second bullet would fall into the pause after the first and no dead soldier would
    // appear.
    load("Range");
    run(0.05f);
    // Both faces are 19.8 units away, so both bullets arrive in the same frame.
    fireAt("SoldierB", c.first);
    fireAt("SoldierB", c.second);
    run(0.2f);
    EXPECT_EQ(count("SoldierDead(Clone)"), 1);
    EXPECT_EQ(count("HeadShotBanner(Clone)"), c.banners);
    EXPECT_EQ(count("Bullet(Clone)"), 0) << "both ended on the parts";
    // The camera message belongs to a kill by a body hit, so it is expected once without a banner
    // and not at all with one.
    EXPECT_EQ(log.count("camera active hona chahye!"), c.banners ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(HitBody, SameFrame,
                         ::testing::Values(SameFrameCase{"HeadThenBody", "Head", "Body", 1},
                                           SameFrameCase{"BodyThenHead", "Body", "Head", 0},
                                           SameFrameCase{"BodyTwice", "Body", "Body", 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(HitBodyTest, TwoBulletsOnAHelicoptersRocketPodInOneFrameMakeOneWreck) {
    load("Range");
    run(0.05f);
    fireAt("Chopper", "RocketPod");
    fireAt("Chopper", "RocketPod");
    run(0.2f);
    EXPECT_EQ(count("Wreck(Clone)"), 1);
    EXPECT_FALSE(world.find("Chopper"));
    // Both bullets are logged as rocket hits, which proves that the second one struck too and
    // still made no second wreck.
    EXPECT_EQ(log.count("HeliRocket"), 2u);
}

// In rows with a replacement the 0 in hitCounterAfter is a filler: the test returns before reading
// it, since the figure and its counter are gone.
struct OutcomeCase {
    const char* figure;
    const char* partName;
    const char* replacement; // null: the figure stays
    int hitCounterAfter;     // when it stays
};

class Outcome : public HitsGameFixture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcome, FollowsTheStruckPartsTag) {
    const OutcomeCase c = GetParam();
    prefs.setInt("GunEquipped", 9); // every figure keeps its scene count of body hits
    load("Range");
    run(0.05f);
    world.time().fixedDeltaTime = 0.005f; // as the bullet camera leaves it
    // Read before the shot, because a replaced figure can no longer be asked for its position.
    const glm::vec3 at = object(c.figure).transform().position();
    fireAt(c.figure, c.partName);
    run(0.2f);
    // A struck civilian puts the physics step back to 0.02; the other figures must leave the 0.005
    // set above alone.
    const bool civilian = std::string(c.figure) == "Villager";
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, civilian ? 0.02f : 0.005f);
    // All three replacements are counted, so a wrong extra one fails as well as a missing one. The
    // null test comes first because a std::string must not be compared with a null pointer.
    for (const char* name : {"SoldierDead(Clone)", "CivilianBody(Clone)", "Wreck(Clone)"})
        EXPECT_EQ(count(name), c.replacement && std::string(name) == c.replacement ? 1 : 0) << name;
    if (c.replacement) {
        EXPECT_FALSE(world.find(c.figure));
        EXPECT_TRUE(near(object(c.replacement).transform().position(), at, 1e-5f));
        return;
    }
    EXPECT_EQ(rootBody(c.figure).hitCounter, c.hitCounterAfter);
}

INSTANTIATE_TEST_SUITE_P(HitBody, Outcome,
                         ::testing::Values(OutcomeCase{"Dog", "Body", "SoldierDead(Clone)", 0},
                                           OutcomeCase{"Hound", "Head", nullptr, 1},
                                           OutcomeCase{"Scarecrow", "Body", nullptr, 2},
                                           OutcomeCase{"Villager", "Head", "CivilianBody(Clone)", 0},
                                           OutcomeCase{"Chopper", "RocketPod", "Wreck(Clone)", 0}),
                         [](const auto& test) { return std::string(test.param.figure); });

TEST_F(HitBodyTest, AHitLeavesTheReceiversBloodTheDecaySprayAndOneSound) {
    prefs.setString("SoundOn", "True");
    prefs.setInt("GunEquipped", 9);
    load("Range");
    run(0.05f);
    fireAt("SoldierB", "Body");
    run(0.1f);
    // The near face of the body, 0.2 in front of the figures' line at z = 20. The blood faces back
    // along the shot, while the spray points onward and down.
    const glm::vec3 point{10, 1, 19.8f};
    EXPECT_TRUE(near(object("BloodFx(Clone)").transform().position(), point, 1e-3f));
    EXPECT_TRUE(near(object("BloodFx(Clone)").transform().forward(), {0, 0, -1}, 1e-4f));
    EXPECT_TRUE(near(object("BloodSpray(Clone)").transform().position(), point, 1e-3f));
    EXPECT_TRUE(near(object("BloodSpray(Clone)").transform().forward(), glm::normalize(glm::vec3(0, -0.5f, 1)), 1e-4f));
    // Either clip will do, but the two together must have played once.
    int sounds = 0;
    for (const PlayRecord& r : dynamic_cast<NullAudioBackend&>(AudioSystem::of(world).backend()).played())
        if (r.clip == "flesh" || r.clip == "thud") ++sounds;
    EXPECT_EQ(sounds, 1);
    // The hit fell within the 0.1 s already run, so 2 s more outlasts the spray but not the 7 s of
    // the impact effect.
    run(2.0f);
    EXPECT_FALSE(world.find("BloodSpray(Clone)")) << "gone after its DecayDuration of 2 s";
    EXPECT_TRUE(world.find("BloodFx(Clone)")) << "impact effects stay 7 s";
}

class Lock : public HitsGameFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(Lock, FreesThePrisonerAndWinsOnlyWhenNoEnemyIsLeft) {
    const bool enemyLeft = GetParam();
    load("Prison");
    // The guard is switched off before the first frame, not destroyed, so an inactive enemy must
    // count as none left.
    if (!enemyLeft) object("Guard").setActive(false);
    run(0.05f);
    fire({0, 1, 0}, {0, 1, 10});
    // Stops on the very frame of the hit, which is why the lock can still be found below and one
    // further step has to remove it.
    ASSERT_TRUE(stepUntil([&] { return log.contains("lock hit"); }));
    EXPECT_TRUE(PrisonerAI::lockBroken);
    EXPECT_EQ(GameController::isMissionComplete, !enemyLeft);
    EXPECT_EQ(log.count("Lock"), 1u);
    EXPECT_TRUE(world.find("Lock")) << "goes 0.01 s later";
    world.step(frame);
    EXPECT_FALSE(world.find("Lock"));
}

INSTANTIATE_TEST_SUITE_P(HitBody, Lock, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "EnemyLeft" : "NoEnemyLeft"; });

} // namespace
} // namespace vellorin::hits_test
