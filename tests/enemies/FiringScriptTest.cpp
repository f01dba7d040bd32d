// The soldier's gun: the 2 s hold, fire rates by mission and by name, bullets pushed off the muzzle with the
// mission's force, the muzzle's aim (exact in "Level2", up to a unit off elsewhere) and the holds on crouch
// and flinch.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "enemies/EnemypetrolAI.h"
#include "enemies/FiringScript.h"
#include "enemies/SoldierFixture.h"
#include "engine/physics/Rigidbody.h"

namespace vellorin::testing {
namespace {

// Runs the gun on its own: gunOn() spawns a soldier, turns off the behaviour that would otherwise
// switch the gun, and enables it by hand. The shared soldier and gun members then refer to that
// soldier, and shotsOver() and aimOffset() read through them, so load() and gunOn() come first.
// shotsOver() steps the world and turns each new bullet into a time on the game clock, while
// aimOffset() only measures where the muzzle points at that moment.
class FiringScriptTest : public SoldierWorld {
protected:
    // A gun switched on by hand on a soldier whose behaviour is off, 20 units north of the player.
    FiringScript& gunOn(const std::string& name = "Soldier(Clone)") {
        soldier = &spawn("Soldier", {0, 0, -10});
        // Renamed before the gun's first frame, because the fire rate depends on the name.
        soldier->setName(name);
        soldier->getComponent<EnemypetrolAI>()->setEnabled(false);
        gun = soldier->getComponent<FiringScript>();
        gun->setEnabled(true);
        return *gun;
    }
    // Game-clock times of the shots fired within `seconds`.
    std::vector<double> shotsOver(float seconds) {
        std::vector<double> times;
        // Starts from the current bullet, so a shot made before the call is not counted again.
        const GameObject* last = gun->bulletCloneMade.get();
        for (int i = 0; i < static_cast<int>(std::lround(seconds / frame)); ++i) {
            step();
            // A shot shows as a different bullet object. Two shots in one frame would count as
            // one, but the rates tested here are two seconds or slower.
            if (gun->bulletCloneMade.get() != last) times.push_back(world.time().time);
            last = gun->bulletCloneMade.get();
        }
        return times;
    }
    // Where the muzzle's line of aim crosses the player's plane, relative to the player.
    glm::vec3 aimOffset() {
        const Transform& muzzle = gun->bulletFiredPos->transform();
        const glm::vec3 player = object("Player").transform().position();
        // Steps along the aim until z matches the player's. With the player 20 units away toward
        // negative z and a forward z of -1, t is -20 / -1 = 20. The muzzle must not point
        // sideways, as a forward z of zero has no crossing.
        const float t = (player.z - muzzle.position().z) / muzzle.forward().z;
        return muzzle.position() + muzzle.forward() * t - player;
    }

    GameObject* soldier = nullptr;
    FiringScript* gun = nullptr;
};

TEST_F(FiringScriptTest, NoShotUntilTwoSecondsAfterTheGunFirstRuns) {
    load();
    run(3.0f); // the game clock is past the default next shot
    gunOn();
    const std::vector<double> shots = shotsOver(4.0f);
    ASSERT_FALSE(shots.empty());
    // The gun was switched on at 3 s, so its two second hold ends at 5 s. A hold counted from the
    // start of the game would let it fire at once.
    EXPECT_GE(shots.front(), 5.0 - frame);
    EXPECT_LE(shots.front(), 5.0 + 4 * frame);
}

struct RateCase {
    const char* scene;
    const char* name;
    // Whole tenths make the lookup exact, which comparing floats would not be: a rate of 2.5
    // becomes 25.
    std::set<int> tenthsAllowed; // fire rate in tenths of a second
};

class FireRate : public FiringScriptTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FireRate, ShotsComeAtTheMissionsRate) {
    load(GetParam().scene);
    FiringScript& g = gunOn(GetParam().name);
    // Long enough for the slowest rate: after the two second hold, a shot every 4 s falls at about
    // 2, 6, 10, 14 and 18 s.
    const std::vector<double> shots = shotsOver(20.0f);
    ASSERT_GE(shots.size(), 3u);
    EXPECT_TRUE(GetParam().tenthsAllowed.count(static_cast<int>(std::lround(g.fireRate * 10)))) << g.fireRate;
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], g.fireRate, 1.5 * frame);
}

// "SitStandEnemy" expects 2.5 s in both scenes, so the name overrides the mission's rate.
INSTANTIATE_TEST_SUITE_P(Missions, FireRate,
                         ::testing::Values(RateCase{"Range", "Soldier(Clone)", {20}}, RateCase{"Level1", "Guard", {20}},
                                           RateCase{"Level4", "Guard", {30, 40}},
                                           RateCase{"Level4", "SitStandEnemy", {25}},
                                           RateCase{"Range", "SitStandEnemy", {25}}),
                         [](const auto& param) {
                             std::string name = std::string(param.param.scene) + "_" + param.param.name;
                             // Parentheses are not allowed in GoogleTest names, so
                             // "Soldier(Clone)" becomes "SoldierClone".
                             std::erase_if(name, [](char c) { return c == '(' || c == ')'; });
                             return name;
                         });

TEST_F(FiringScriptTest, LevelFourDrawsBothWholeRatesAcrossSoldiers) {
    load("Level4");
    std::set<float> rates;
    std::vector<FiringScript*> guns;
    for (int i = 0; i < 12; ++i) guns.push_back(&gunOn("Guard"));
    // The rates are read after the guns have run a frame, and twelve guns make it very likely that
    // both values turn up.
    step();
    for (FiringScript* g : guns) rates.insert(g->fireRate);
    EXPECT_EQ(rates, (std::set<float>{3.0f, 4.0f}));
}

class PushForce : public FiringScriptTest, public ::testing::WithParamInterface<std::pair<const char*, float>> {};

TEST_P(PushForce, TheBulletGetsOneForcePushAlongTheMuzzle) {
    load(GetParam().first);
    gunOn();
    // The hold ends at 2 s and the next shot is at least two seconds further on, so this window
    // holds exactly one.
    const std::vector<double> shots = shotsOver(2.2f);
    ASSERT_EQ(shots.size(), 1u);
    const glm::vec3 toPlayer = object("Player").transform().position() - gun->bulletFiredPos->transform().position();
    run(0.2f);
    auto* body = gun->bulletCloneMade->getComponent<Rigidbody>();
    const glm::vec3 v = body->velocity();
    // A force applied for a single physics step changes speed by force times step over mass. With
    // a 0.02 s step and a mass of 1, a force of 8000 would give 160 units a second; a push
    // repeated over several steps would far exceed the tolerance.
    EXPECT_NEAR(glm::length(v), GetParam().second * world.time().fixedDeltaTime / body->mass, 1.0f);
    EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(toPlayer)), 0.99f) << "toward the player, up to a unit off";
}

INSTANTIATE_TEST_SUITE_P(Missions, PushForce,
                         ::testing::Values(std::pair{"Range", 8000.0f}, std::pair{"Level1", 3000.0f},
                                           std::pair{"Level2", 8000.0f}),
                         [](const auto& param) { return std::string(param.param.first); });

TEST_F(FiringScriptTest, InLevelTwoTheMuzzleLooksStraightAtThePlayer) {
    load("Level2");
    gunOn();
    for (int i = 0; i < 60; ++i) {
        step();
        EXPECT_LT(glm::length(aimOffset()), 1e-3f);
    }
}

TEST_F(FiringScriptTest, ElsewhereTheAimIsUpToAUnitLowAndToNegativeX) {
    load("Range");
    gunOn();
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 120; ++i) {
        step();
        const glm::vec3 off = aimOffset();
        const std::pair<int, int> cell{static_cast<int>(std::lround(off.x)), static_cast<int>(std::lround(off.y))};
        // Rounding alone would hide a fractional offset, so the raw value must also lie on the
        // whole number.
        EXPECT_NEAR(off.x, cell.first, 1e-3f);
        EXPECT_NEAR(off.y, cell.second, 1e-3f);
        seen.insert(cell);
    }
    // All four combinations have to appear, which shows that the two axes are drawn independently
    // of each other.
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{-1, -1}, {-1, 0}, {0, -1}, {0, 0}}));
}

class HeldBy : public FiringScriptTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HeldBy, TheGunHoldsFireWhileTheClipPlays) {
    load();
    gunOn();
    run(1.0f);
    auto* animation = soldier->getComponent<Animation>();
    animation->Play(GetParam());
    // Looped so that the clip outlasts the five seconds watched, which run well past the end of
    // the gun's two second hold.
    if (AnimationState* s = animation->state(GetParam())) s->wrapMode = WrapMode::Loop;
    EXPECT_TRUE(shotsOver(5.0f).empty());
    animation->Stop();
    // The held shot is overdue, so it comes as soon as the clip stops, and the next is a full fire
    // rate away.
    EXPECT_EQ(shotsOver(0.5f).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Clips, HeldBy, ::testing::Values("mp40LookingAroundSquat", "HitFromFront"));

} // namespace
} // namespace vellorin::testing
