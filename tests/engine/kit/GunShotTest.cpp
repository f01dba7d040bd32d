// What leaves the barrel: the cinematic bullet on about half of the head-aimed shots and never otherwise,
// where each kind of bullet is made, the spread of its direction, the muzzle flash and the recoil.
#include "RifleFixture.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/base/Log.h"

namespace vellorin::testing {
namespace {

// Fires the equipped gun at a chosen aim, steps the world and then finds the bullets by object
// name, since the two kinds differ in the name of their clones. The tests that need many shots
// first call makeRapid(), which takes away recoil, waiting and reloading. The recoil and
// missing-template tests leave the gun as it was loaded, because they check what a normal shot
// does to the view and the store.
class GunShotTest : public RifleFixture {
protected:
    GameObject* muzzleFlash() { return &object("Gun0").transform().find("MuzzleFlash")->gameObject(); }
};

// A gun that can fire every other frame without running dry, or moving the view.
void makeRapid(Gun& g) {
    g.recoil = 0.0f;
    g.fireInterval = 0.0f;
    g.boltTime = 0.0f;
    // Capacity and current load are raised together. 1000 is well above the 200 shots of the
    // longest test here, so no reload comes between shots.
    g.chamberSize = g.chamber = 1000;
}

// Returns matches in the world's own order. The pointers are borrowed from the world, so they are
// good only as long as it keeps those objects.
std::vector<GameObject*> named(World& world, const std::string& name) {
    std::vector<GameObject*> found;
    for (const auto& o : world.objects())
        if (o->name() == name) found.push_back(o.get());
    return found;
}

struct AimCase {
    Aim aim;
    double lowest, highest; // share of cinematic bullets among the shots
};

class AimTest : public RifleFixture, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimTest, CinematicBulletsComeOnlyFromHeadAimAboutHalfOfTheTime) {
    start("Level1", 0, 300);
    aim(GetParam().aim);
    makeRapid(gun());
    constexpr int shots = 200;
    for (int i = 0; i < shots; ++i) {
        gun().Shoot();
        steps(2);
    }
    const int special = count(cinematic);
    // One bullet per shot, of either kind. They are counted only at the end, so this also relies
    // on the first bullets still being in the world after 400 steps.
    EXPECT_EQ(special + count(ordinary), shots);
    const double share = static_cast<double>(special) / shots;
    EXPECT_GE(share, GetParam().lowest);
    EXPECT_LE(share, GetParam().highest);
}

// For 200 shots at an even chance, 100 cinematic bullets are expected with a standard deviation of
// about 7. The limits 0.35 and 0.65 allow 70 to 130, more than four deviations each way, so chance
// hardly ever fails the test. The limits of 0.0 for body and sky let not a single one through.
INSTANTIATE_TEST_SUITE_P(Targets, AimTest,
                         ::testing::Values(AimCase{Aim::Head, 0.35, 0.65}, AimCase{Aim::Body, 0.0, 0.0},
                                           AimCase{Aim::Nothing, 0.0, 0.0}),
                         [](const auto& test) {
                             return test.param.aim == Aim::Head ? "Head" : test.param.aim == Aim::Body ? "Body" : "Sky";
                         });

TEST_F(GunShotTest, TheCinematicBulletLeavesTheBarrelWithTheMuzzleFlash) {
    start("Level1", 0, 300);
    aim(Aim::Head);
    makeRapid(gun());
    const glm::vec3 barrel = object("Gun0").transform().find("Barrel")->position();
    // The second step follows ordinary shots only. Once the cinematic bullet appears the loop ends
    // after a single step, while the bullet is still at the barrel and the flash is lit.
    for (int i = 0; i < 40 && count(cinematic) == 0; ++i) {
        gun().Shoot();
        step();
        if (count(cinematic) == 0) step();
    }
    ASSERT_EQ(count(cinematic), 1);
    GameObject* flash = muzzleFlash();
    EXPECT_TRUE(flash->activeSelf());
    const GameObject* bullet = named(world, cinematic).front();
    EXPECT_LT(glm::distance(bullet->transform().position(), barrel), 1e-4f);
    wait(0.2f);
    EXPECT_FALSE(flash->activeSelf()) << "the flash goes out again";
}

TEST_F(GunShotTest, OrdinaryBulletsStartUnderTheScreenCentreAndNeverShowTheFlash) {
    start("Level1", 0, 300);
    aim(Aim::Body);
    // Worked out before the shot, because this gun keeps its recoil and the camera may have moved
    // afterwards. The depth passed is the near clip plane, so the point lies on that plane under
    // the middle of the screen.
    const glm::vec3 expected = camera().ScreenToWorldPoint(
        {world.screen().width * 0.5f, world.screen().height * 0.5f, camera().nearClipPlane});
    gun().Shoot();
    step();
    ASSERT_EQ(count(ordinary), 1);
    EXPECT_LT(glm::distance(named(world, ordinary).front()->transform().position(), expected), 1e-4f);
    EXPECT_FALSE(muzzleFlash()->activeSelf());
}

class SpreadTest : public RifleFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SpreadTest, BulletsPointAlongTheCameraWithinTheSpread) {
    const int spread = GetParam();
    start("Level1", 0, 300);
    aim(Aim::Nothing);
    makeRapid(gun());
    gun().Spread = spread;
    gun().bulletsPerShot = 3;
    for (int i = 0; i < 30; ++i) {
        gun().Shoot();
        steps(2);
    }
    const auto bullets = named(world, ordinary);
    // 30 shots of 3 bullets each. Aiming at nothing keeps cinematic bullets out, so all 90 carry
    // the ordinary name.
    ASSERT_EQ(bullets.size(), 90u);
    const glm::vec3 forward = camera().transform().forward();
    // The sideways measure below divides x and y by z, which is right only while the camera looks
    // straight along +z.
    ASSERT_LT(glm::distance(forward, glm::vec3(0, 0, 1)), 1e-5f);
    // A direction of forward + (x, y, z) × 0.001 with |x|, |y|, |z| <= Spread points at most this far sideways.
    const float limit = spread * 0.001f / (1.0f - spread * 0.001f) + 1e-5f;
    float widest = 0.0f;
    for (const GameObject* b : bullets) {
        const glm::vec3 d = b->transform().forward();
        ASSERT_GT(d.z, 0.0f);
        // Dividing by z undoes the normalising of the direction. With Spread 40 the limit is 0.04
        // / 0.96, about 0.0417, reached when z is shortened as far as x or y is lengthened.
        const float sideways = std::max(std::abs(d.x / d.z), std::abs(d.y / d.z));
        EXPECT_LE(sideways, limit);
        widest = std::max(widest, sideways);
    }
    // The lower bound catches a gun that ignores Spread, which would pass the limit above. At 40,
    // at least one of the 90 bullets must go more than 0.02 sideways.
    if (spread == 0) EXPECT_LT(widest, 1e-5f);
    else EXPECT_GT(widest, 0.5f * spread * 0.001f) << "the bullets are not spread at all";
}

INSTANTIATE_TEST_SUITE_P(Widths, SpreadTest, ::testing::Values(0, 5, 40));

TEST_F(GunShotTest, AShotAtAHeadIsAimedBeforeTheRecoilMovesTheView) {
    start("Level1", 0, 300);
    aim(Aim::Head);
    gun().Shoot();
    EXPECT_LT(std::abs(camera().transform().forward().y), 1e-5f) << "the view moved in the frame of the shot";
    // Counted before any step, so the bullet is made inside Shoot() itself, while the view is
    // still level. The kick shows only in the frames after it.
    EXPECT_EQ(count(ordinary) + count(cinematic), 1);
    steps(3);
    EXPECT_LT(motor().viewPitch(), -1.0f) << "kicked up (negative pitch looks up)";
    EXPECT_GT(camera().transform().forward().y, 0.01f) << "the camera looks higher";
    wait(2.0f);
    EXPECT_NEAR(motor().viewPitch(), 0.0f, 1e-3f) << "settled back";
}

TEST_F(GunShotTest, AMissingBulletTemplateIsReportedAndTheShotStillCounts) {
    start("Level1", 0, 30);
    gun().DiffBullets.clear();
    LogCapture log;
    gun().Shoot();
    step();
    EXPECT_TRUE(log.contains("Gun on \"Gun0\": DiffBullets entry 0 is not set"));
    EXPECT_EQ(count(ordinary), 0);
    // One of the 30 bullets is used up although nothing flew.
    EXPECT_EQ(storedBullets(), 29);
}

} // namespace
} // namespace vellorin::testing
