// The kit's bullet on the "Surfaces" fixture: impact effects by the struck surface's tag, receivers that
// stop or let it through, pushes on bodies, its life span and bad values.
#include <cmath>

#include "BulletKitFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace vellorin::hits_test {
namespace {

// Lane i of the surfaces scene: a wall at x = 4i whose face toward the shooter is at z = 9.75.
glm::vec3 laneStart(int lane) { return {4.0f * static_cast<float>(lane), 1.0f, 0.0f}; }
// The aim point lies 0.25 behind the face, at the same x and height as the start, so the bullet
// flies straight along z and meets the wall head on.
glm::vec3 laneWall(int lane) { return {4.0f * static_cast<float>(lane), 1.0f, 10.0f}; }

class FlyingBulletTest : public BulletKitFixture {};

// One row per lane: the tag the wall carries, the lane it stands in, and the effect expected
// there.
struct SurfaceCase {
    const char* tag;
    int lane;
    const char* effect; // null: none
};

class SurfaceEffect : public BulletKitFixture, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(SurfaceEffect, IsChosenByTagAtTheHitPointFacingTheNormalForSevenSeconds) {
    const SurfaceCase c = GetParam();
    load("Surfaces");
    BulletSeen seen;
    // The watcher copies the bullet's state into a local, which can still be read after the bullet
    // has been removed.
    fire(laneStart(c.lane), laneWall(c.lane), "Bullet", &seen);
    run(0.1f);
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(seen.lastHitTag, c.tag);
    EXPECT_TRUE(near(seen.position, {laneStart(c.lane).x, 1.0f, 9.75f}, 1e-3f)) << "ends on the face it struck";
    EXPECT_EQ(count("Bullet(Clone)"), 0) << "a solid surface stops it";
    const char* all[] = {"SnowFx(Clone)", "WoodFx(Clone)", "ConcreteFx(Clone)", "RedRockFx(Clone)",
                         "MetalFx(Clone)", "DustFx(Clone)"};
    // Every effect is counted, not only the expected one, so a second or wrong effect on the same
    // hit fails too. On the untagged wall all six must be absent.
    for (const char* name : all)
        EXPECT_EQ(count(name), c.effect && std::string(c.effect) == name ? 1 : 0) << name;
    if (!c.effect) return;
    GameObject* effect = world.find(c.effect);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(near(effect->transform().position(), {laneStart(c.lane).x, 1.0f, 9.75f}, 1e-3f));
    EXPECT_TRUE(near(effect->transform().forward(), {0, 0, -1}, 1e-4f)) << "forward along the surface normal";
    // The effect is checked on both sides of its seven seconds: with the 0.1 s already run it is
    // still there at 6.9 s, and 0.2 s later, at 7.1 s, it is gone.
    run(6.8f);
    EXPECT_TRUE(world.find(c.effect));
    run(0.2f);
    EXPECT_FALSE(world.find(c.effect));
}

INSTANTIATE_TEST_SUITE_P(FlyingBullet, SurfaceEffect,
                         ::testing::Values(SurfaceCase{"Snow", 0, "SnowFx(Clone)"},
                                           SurfaceCase{"Wood", 1, "WoodFx(Clone)"},
                                           SurfaceCase{"Concrete", 2, "ConcreteFx(Clone)"},
                                           SurfaceCase{"RedRock", 3, "RedRockFx(Clone)"},
                                           SurfaceCase{"Metal", 4, "MetalFx(Clone)"},
                                           SurfaceCase{"DirtAndDust", 5, "DustFx(Clone)"},
                                           SurfaceCase{"Untagged", 6, nullptr}),
                         [](const auto& test) { return std::string(test.param.tag); });

TEST_F(FlyingBulletTest, WithoutItsOwnParticleHitABulletLeavesNoSurfaceEffect) {
    load("Surfaces");
    // All seven lanes are fired at in one go, the untagged one included. The bullets must still
    // end on the walls, so the missing effects cannot come from shots that never arrived.
    for (int lane = 0; lane < 7; ++lane) fire(laneStart(lane), laneWall(lane), "PlainBullet");
    run(0.1f);
    EXPECT_EQ(count("PlainBullet(Clone)"), 0);
    for (const char* name : {"SnowFx(Clone)", "WoodFx(Clone)", "ConcreteFx(Clone)", "RedRockFx(Clone)",
                             "MetalFx(Clone)", "DustFx(Clone)"})
        EXPECT_EQ(count(name), 0) << name;
}

TEST_F(FlyingBulletTest, AnImpactEffectStartsFromTheStruckCollidersRotation) {
    load("Surfaces"); // the metal wall is rolled 30 degrees about the line of fire
    fire(laneStart(4), laneWall(4));
    run(0.1f);
    GameObject* effect = world.find("MetalFx(Clone)");
    ASSERT_TRUE(effect);
    EXPECT_TRUE(near(effect->transform().forward(), {0, 0, -1}, 1e-4f));
    // With the roll kept, the up direction has a height of cos 30, about 0.866. An effect turned
    // only to face the normal would have 1 here.
    EXPECT_NEAR(effect->transform().up().y, std::cos(glm::radians(30.0f)), 1e-4f) << "the wall's roll is kept";
}

struct PassCase {
    int passThrough;
    int sparks;           // receivers struck
    const char* lastTag;  // what it ended on
    int backstopEffects;  // the concrete behind both receivers
};

class ReceiverPass : public BulletKitFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(ReceiverPass, AReceiverGivesItsOwnEffectAndTheBulletEndsAfterItsPassThroughs) {
    const PassCase c = GetParam();
    load("Surfaces"); // at x = 40: a metal plate and a wooden sheet, both receivers, then concrete
    BulletSeen seen;
    // Set on the returned bullet before the first step, so the value holds from its first hit on.
    fire({40, 1, 0}, {40, 1, 10}, "Bullet", &seen).PassThrough = c.passThrough;
    run(0.1f);
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(seen.lastHitTag, c.lastTag);
    EXPECT_EQ(count("SparkFx(Clone)"), c.sparks);
    EXPECT_EQ(count("MetalFx(Clone)") + count("WoodFx(Clone)"), 0) << "a receiver's own effect replaces the material's";
    EXPECT_EQ(count("ConcreteFx(Clone)"), c.backstopEffects);
}

// With 0 the bullet stops on the metal plate after one spark. With 1 it goes through the plate and
// stops on the wood, giving two sparks. With 2 it passes both and ends on the concrete. With 5 the
// result is the same, because the concrete is no receiver and stops it whatever passes are left.
INSTANTIATE_TEST_SUITE_P(FlyingBullet, ReceiverPass,
                         ::testing::Values(PassCase{0, 1, "Metal", 0}, PassCase{1, 2, "Wood", 0},
                                           PassCase{2, 2, "Concrete", 1}, PassCase{5, 2, "Concrete", 1}));

TEST_F(FlyingBulletTest, ABulletPushesTheDynamicBodyItStrikes) {
    load("Surfaces"); // a 2 kg crate without gravity at x = 50
    FlyingBullet& bullet = fire({50, 1, 0}, {50, 1, 10});
    // Copied before the run, because the bullet is removed when it strikes and its fields cannot
    // be read afterwards.
    const int force = bullet.HitForce;
    run(0.1f);
    Rigidbody* crate = world.find("Crate")->getComponent<Rigidbody>();
    // The push acts as an impulse: the speed gained is the hit force divided by the crate's 2 kg,
    // along the line of flight.
    EXPECT_TRUE(near(crate->velocity(), {0, 0, static_cast<float>(force) / 2.0f}, 0.05f));
    EXPECT_EQ(count("WoodFx(Clone)"), 1);
}

TEST_F(FlyingBulletTest, ABulletThatStrikesNothingEndsAfterItsLifeTime) {
    load("Surfaces");
    BulletSeen seen;
    FlyingBullet& bullet = fire({0, 1, 0}, {0, 1, -10}, "Bullet", &seen);
    // Both are read now, since the reference is no longer valid once the bullet has ended.
    const float speed = bullet.Speed, life = bullet.LifeTime;
    run(life - 0.1f);
    EXPECT_FALSE(seen.ended);
    // Fired away from the walls, the bullet should have covered speed times time along negative z.
    // The tolerance is the distance it flies in a hundredth of a second.
    EXPECT_NEAR(seen.position.z, -speed * (life - 0.1f), 0.01f * speed);
    // Takes the total to 0.1 s past the life time, so the two checks stand on either side of the
    // end.
    run(0.2f);
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(seen.lastHitTag, "");
    EXPECT_EQ(count("Bullet(Clone)"), 0);
}

TEST_F(FlyingBulletTest, ASwitchedOffBulletWaitsWithoutAgeing) {
    load("Surfaces");
    BulletSeen seen;
    FlyingBullet& bullet = fire(laneStart(2), laneWall(2), "Bullet", &seen);
    // Switched off before the first step, so the bullet has neither moved nor aged when the wait
    // begins.
    bullet.setEnabled(false);
    run(3.0f);
    ASSERT_EQ(count("Bullet(Clone)"), 1);
    EXPECT_TRUE(near(bullet.transform().position(), laneStart(2), 1e-5f));
    bullet.setEnabled(true);
    // Once switched on again it needs its flight to the wall, and striking it shows that the wait
    // did not use up its life.
    run(0.1f);
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(count("ConcreteFx(Clone)"), 1);
}

TEST_F(FlyingBulletTest, ABulletNeverStrikesItsOwnColliders) {
    load("Surfaces");
    FlyingBullet& bullet = fire(laneStart(2), laneWall(2));
    GameObject& nose = world.createObject("Nose");
    nose.transform().setParent(&bullet.transform(), false);
    // One unit ahead on the line of flight, so the bullet would meet this sphere long before the
    // wall if its own children counted as targets.
    nose.transform().setLocalPosition({0, 0, 1});
    nose.addComponent<SphereCollider>().radius = 0.2f;
    run(0.1f);
    EXPECT_EQ(count("ConcreteFx(Clone)"), 1) << "flew on to the wall";
}

TEST_F(FlyingBulletTest, ABulletWithAnUnusableSpeedIsReportedAndRemoved) {
    load("Surfaces");
    // Spoiled after the bullet was spawned and before its first step. The bullet must be reported
    // by field name and removed without flying, hence no effect on the wall.
    fire(laneStart(2), laneWall(2)).Speed = NAN;
    run(0.05f);
    EXPECT_EQ(count("Bullet(Clone)"), 0);
    EXPECT_TRUE(log.contains("FlyingBullet on \"Bullet(Clone)\": field Speed"));
    EXPECT_EQ(count("ConcreteFx(Clone)"), 0);
}

} // namespace
} // namespace vellorin::hits_test
