// The fifth mission (content/scenes/Level5.json), the desert exercise, headless: the tank that rolls out on the
// first shot, halts at its third waypoint and kills the sniper with its one rocket unless its commander falls
// first, the crew that dies with him, and the softer hits of this mission.
#include "scenario/MissionWorld.h"
#include "scenario/MissionPoints.h"

#include <glm/geometric.hpp>

#include "core/OnscreenBlood.h"
#include "enemies/ChildEnemyDeathCode.h"
#include "enemies/EnemypetrolAI.h"
#include "enemies/MissionPathMover.h"
#include "enemies/TankTurretRotator.h"
#include "sniper/Hit_Body.h"

namespace vellorin::testing {
namespace {

class Level5SceneTest : public MissionWorld {
protected:
    Level5SceneTest() : MissionWorld(VELLORIN_CONTENT_DIR) {}
    void begin(int armour = 10) {
        startReturning(armour, "Level5");
        skipBriefing();
    }
    GameObject& tank() { return object("MovingTank"); }
    MissionPathMover* mover() { return tank().getComponent<MissionPathMover>(); }
    // A shot into the empty sky: the first fire press wakes the camp and starts the tank.
    void fireIntoTheSky() {
        const glm::vec3 eye = object("FPSCamera").transform().position();
        aimAt(eye + glm::vec3(0.0f, 10.0f, 30.0f));
        tapFire();
    }
    // The armour meter as the tank's overlay sees it; the HUD that shows it goes with the defeat.
    float armour() {
        const auto* overlay = object("OnScreenBloodEffectTank").getComponent<OnscreenBlood>();
        return overlay->ArmourBarWidth->transform().localScale().x;
    }
};

TEST_F(Level5SceneTest, EveryPointASoldierHeadsForLiesOnTheWalkableSurface) {
    begin();
    expectPointsOnTheWalkableSurface(world, 4u);
}

TEST_F(Level5SceneTest, TheTankHaltsAtItsThirdWaypointAndItsRocketEmptiesBothMeters) {
    begin(0);
    // Only the tank's crew is left, unarmed, so the rocket is all that can hurt the sniper.
    for (GameObject* soldier : world.findAllWithTag("EnemyRoot"))
        if (soldier->name() != "TankCommander" && soldier->name() != "TankDriver") soldier->destroy();
    object("TankCommander").getComponent<EnemypetrolAI>()->healthDecreaserGO = {};
    object("DecreaserStarter").destroy();
    step();
    ASSERT_NE(mover(), nullptr);
    EXPECT_FALSE(mover()->enabled()) << "the tank waits for the first shot";
    const glm::vec3 parked = tank().transform().position();
    fireIntoTheSky();
    ASSERT_TRUE(FPSInputController::firstFire);
    run(2.0f);
    EXPECT_TRUE(mover()->enabled());
    EXPECT_GT(glm::distance(tank().transform().position(), parked), 1.0f) << "it rolls";

    auto* turret = tank().getComponent<TankTurretRotator>();
    ASSERT_NE(turret, nullptr);
    const float halted = runUntil([&] { return turret->enabled(); }, 60.0f);
    ASSERT_GT(halted, 0.0f) << "the turret wakes at the third waypoint";
    const glm::vec3 spot = object("RouteFiringSpot").transform().position();
    const glm::vec3 at = tank().transform().position();
    EXPECT_LT(std::hypot(at.x - spot.x, at.z - spot.z), 0.5f);

    const float launched = runUntil([&] { return count("TankRocket(Clone)") > 0; }, 5.0f);
    EXPECT_NEAR(launched, 3.0f, 0.2f) << "one rocket, 3 s after the turret starts tracking";
    ASSERT_GT(runUntil([&] { return health() < 0.01f; }, 6.0f), 0.0f) << "the rocket reaches the sniper";
    EXPECT_LT(armour(), 0.01f);
    EXPECT_TRUE(log.contains("i have hit player"));
    EXPECT_TRUE(object("OnScreenBloodEffectTank").getComponent<OnscreenBlood>()->enabled());
    EXPECT_GT(runUntil([] { return GameController::isGameOver; }, 3.0f), 0.0f);
    run(3.0f);
    EXPECT_LE(count("TankRocket(Clone)"), 0) << "one rocket only";
}

TEST_F(Level5SceneTest, TheCommandersDeathTakesTheDriverAndHaltsTheTankForGood) {
    begin();
    fireIntoTheSky();
    run(3.0f);
    const int enemies = world.countWithTag("EnemyRoot");
    // The rolling commander is the bot's first target; here his own receiver takes the head shot.
    auto* commander = object("TankCommander").getComponent<Hit_Body>();
    ASSERT_NE(commander, nullptr);
    commander->HeadShot();
    run(0.5f);
    EXPECT_EQ(world.find("TankCommander"), nullptr);
    EXPECT_EQ(world.find("TankDriver"), nullptr) << "the driver dies with his commander";
    EXPECT_EQ(world.countWithTag("EnemyRoot"), enemies - 1) << "the driver inside the hull is crew, not a target";
    EXPECT_EQ(tank().getComponent<MissionPathMover>(), nullptr) << "the tank has lost its mover";
    const glm::vec3 stopped = tank().transform().position();
    run(40.0f);
    EXPECT_LT(glm::distance(tank().transform().position(), stopped), 0.01f);
    EXPECT_FALSE(tank().getComponent<TankTurretRotator>()->enabled()) << "the turret never wakes";
    EXPECT_EQ(count("TankRocket(Clone)"), 0);
    EXPECT_FALSE(log.contains("no soldier"));
}

TEST_F(Level5SceneTest, EachHitOfASoldierTakesAnEighthOfTheHealth) {
    begin();
    fireIntoTheSky();
    // The guards' decreasers wake together, so the first blow may be several hits at once.
    ASSERT_GT(runUntil([&] { return health() < 1.0f; }, 30.0f), 0.0f);
    const float hits = (1.0f - health()) / 0.125f;
    EXPECT_GE(hits, 0.999f);
    EXPECT_NEAR(hits, std::round(hits), 1e-3f) << "health " << health();
}

} // namespace
} // namespace vellorin::testing
