// The command centre ("Level7") as shipped: the siren after the first shot, the gunships that take off then and
// hover at their firing spots, hurting the player, a gunship shot down into a wreck that counts as a kill, the commander
// who runs for his helicopter and loses the mission by getting away (unless he is shot first), and hits that
// take a tenth of the health bar.
#include "scenario/CampaignSceneWorld.h"

#include <glm/geometric.hpp>

#include "core/OnscreenBlood.h"
#include "enemies/EnemyHeliAI.h"
#include "enemies/FlyHeliAtPath.h"
#include "enemies/StartHeli.h"
#include "engine/audio/AudioSource.h"
#include "engine/kit/PathMover.h"

namespace vellorin::testing {
namespace {

constexpr int enemies = 12; // nine soldiers, two gunships, the escape helicopter

class Level7SceneTest : public CampaignSceneWorld {
protected:
    std::vector<GameObject*> gunships() {
        std::vector<GameObject*> found;
        for (EnemyHeliAI* ai : all<EnemyHeliAI>()) found.push_back(&ai->gameObject());
        return found;
    }
    // Shoots this part of an object (a body or an airframe, never a head: no slow motion).
    void shoot(GameObject& root, const char* tag) {
        GameObject* part = partTagged(root, tag);
        ASSERT_NE(part, nullptr) << root.name() << " has no " << tag;
        aimAt(middleOf(*part));
        tapFire();
    }
};

TEST_F(Level7SceneTest, TheSirenSoundsASecondAfterTheFirstShotAndIsGoneAfterTwoPlays) {
    begin("Level7");
    EXPECT_EQ(world.countWithTag("EnemyRoot"), enemies);
    AudioSource& siren = *object("Siren").getComponent<AudioSource>();
    run(3.0f);
    EXPECT_FALSE(siren.enabled());
    FPSInputController::firstFire = true;
    run(0.9f);
    EXPECT_FALSE(siren.enabled());
    run(0.3f);
    EXPECT_TRUE(siren.enabled());
    EXPECT_GT(runUntil([&] { return !world.find("Siren"); }, 8.0f), 4.0f) << "two plays of the siren";
}

TEST_F(Level7SceneTest, TheGunshipsTakeOffAtTheFirstShotAndEachReachesAFiringSpotWhereItHurts) {
    begin("Level7");
    const auto ships = gunships();
    ASSERT_EQ(ships.size(), 2u);
    for (GameObject* ship : ships) {
        EXPECT_EQ(ship->name(), "Commanche");
        EXPECT_FALSE(ship->getComponent<PathMover>()->enabled()) << "waiting for the first shot";
    }
    GameObject& rotor = anyObject(world, "MainRotor");
    const glm::quat before = rotor.transform().localRotation();
    shoot(object("BaseCommander"), "Enemy"); // the first shot, and no escape to end the mission early
    for (GameObject* ship : ships) EXPECT_TRUE(ship->getComponent<PathMover>()->enabled());
    run(0.5f);
    EXPECT_NE(rotor.transform().localRotation(), before) << "the rotor spins in flight";

    std::vector<bool> fired(ships.size(), false);
    const float all = runUntil([&] {
        for (std::size_t i = 0; i < ships.size(); ++i)
            if (ships[i]->getComponent<EnemyHeliAI>()->healthDecreaser->activeSelf()) fired[i] = true;
        return fired[0] && fired[1];
    }, 60.0f);
    EXPECT_GT(all, 5.0f) << "both gunships came to a firing spot and opened fire";
    run(1.0f);
    for (GameObject* ship : ships) {
        auto* mover = ship->getComponent<PathMover>();
        EXPECT_TRUE(mover->isStopped()) << "each hovers at its third waypoint for good ";
    }
    EXPECT_LT(health(), 1.0f);
    EXPECT_FALSE(GameController::isGameOver);
}

TEST_F(Level7SceneTest, AGunshipShotDownFallsAsABurningWreckAndCountsAKill) {
    begin("Level7");
    GameObject& ship = *gunships().front();
    shoot(ship, "HeliRocket");
    ASSERT_GT(runUntil([&] { return world.countWithTag("EnemyRoot") == enemies - 1; }, 2.0f), 0.0f) << "shot down";
    GameObject* wreck = world.find("HeliWreck(Clone)");
    ASSERT_NE(wreck, nullptr);
    EXPECT_GT(wreck->transform().position().y, 15.0f) << "made where the gunship was";
    EXPECT_GT(runUntil([&] { return controller().enemyKilled == 1; }, 6.0f), 3.5f) << "the wreck counts 4 s later";
    run(3.0f);
    EXPECT_LT(wreck->transform().position().y, 4.0f) << "and falls to the ground";
}

TEST_F(Level7SceneTest, TheCommanderRunsForHisHelicopterAndItsEscapeLosesTheMission) {
    begin("Level7");
    GameObject& heli = object("EscapeHeli");
    FPSInputController::firstFire = true; // the alarm, as the sentry would raise it
    ASSERT_GT(runUntil([&] { return !world.find("BaseCommander"); }, 8.0f), 0.0f) << "he boarded";
    EXPECT_TRUE(anyObject(world, "Rotors").getComponent<StartHeli>()->enabled()) << "the rotors start";
    ASSERT_GT(runUntil([&] { return heli.getComponent<FlyHeliAtPath>()->enabled(); }, 2.5f), 1.5f) << "2 s later it lifts off";
    ASSERT_GT(runUntil([] { return GameController::isGameOver; }, 25.0f), 0.0f) << heli.transform().position().z;
    EXPECT_TRUE(GameController::isMissionFailedUnKilled);
    EXPECT_TRUE(heli.getComponent<FlyHeliAtPath>()->moveTrue) << "it flew forward once it faced its marker";
    EXPECT_GT(health(), 0.0f) << "it got away before the garrison had killed the sniper";
    run(1.0f);
    EXPECT_TRUE(shown("HeliShowingCamera"));
    EXPECT_FALSE(shown("RewardedPanel")) << "no second chance after an escape";
    play("at 0 tap \"Continue Button\"\n");
    ASSERT_GT(runUntil([&] { return shown("MissionFailedMenu"); }, 2.0f), 0.0f);
    EXPECT_TRUE(recorded("Mission7Failed"));
}

TEST_F(Level7SceneTest, ShootingTheCommanderFirstKeepsHisHelicopterOnItsPad) {
    begin("Level7");
    GameObject& heli = object("EscapeHeli");
    const glm::vec3 parked = heli.transform().position();
    shoot(object("BaseCommander"), "Enemy");
    ASSERT_GT(runUntil([&] { return !world.find("BaseCommander"); }, 2.0f), 0.0f);
    run(25.0f);
    EXPECT_FALSE(heli.getComponent<FlyHeliAtPath>()->enabled());
    EXPECT_LT(glm::distance(heli.transform().position(), parked), 0.01f);
    EXPECT_FALSE(GameController::isMissionFailedUnKilled);
}

TEST_F(Level7SceneTest, EveryHitTakesATenthOfTheHealthBar) {
    begin("Level7");
    const auto overlays = all<OnscreenBlood>();
    ASSERT_GE(overlays.size(), 6u);
    for (const OnscreenBlood* overlay : overlays) {
        if (overlay->gameObject().name() == "OnScreenBloodEffectTank") continue; // the rocket's overlay empties the bar
        EXPECT_FLOAT_EQ(overlay->HealthSubtractFactor, 0.1f) << overlay->gameObject().name();
    }
}

} // namespace
} // namespace vellorin::testing
