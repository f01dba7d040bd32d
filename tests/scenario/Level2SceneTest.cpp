// What the convoy mission (content/scenes/Level2.json) adds to the shared mission checks: the three vehicles on
// the valley road stop 1.5 s after the first fire press, the jeep's driver goes and two men get out of it in his
// place, the wheels turn only while their vehicle is carried (the yard's patrol jeep keeps driving), and enemy
// muzzles point straight at the sniper.
#include "scenario/MissionWorld.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "enemies/FiringScript.h"
#include "engine/kit/PathMover.h"

namespace vellorin::testing {
namespace {

class Level2SceneTest : public MissionWorld {
protected:
    Level2SceneTest() : MissionWorld(VELLORIN_CONTENT_DIR) {}

    void begin() {
        startReturning(4, "Level2");
        skipBriefing();
    }
    void fireIntoTheSky() {
        aimAt(object("FPSCamera").transform().position() + glm::vec3(0.0f, 40.0f, 100.0f));
        tapFire();
    }
    std::vector<GameObject*> convoy() { return world.findAllWithTag("HoMover"); }
    // The turn of the vehicle's first wheel about its axle.
    static glm::quat wheel(GameObject& vehicle) {
        for (Transform* part : vehicle.transform().children())
            if (part->gameObject().name() == "Wheel") return part->localRotation();
        ADD_FAILURE() << vehicle.name() << " has no wheel";
        return {};
    }
    static bool turned(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) < 0.9999f; }
};

TEST_F(Level2SceneTest, TheConvoyHaltsOneAndAHalfSecondsAfterTheFirstPressAndTheJeepsDriverGetsOut) {
    begin();
    ASSERT_EQ(convoy().size(), 3u) << "the jeep and two trucks";
    EXPECT_TRUE(world.find("military_jeep_yellow"));
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 7);
    EXPECT_TRUE(world.find("DrivingSoldier"));
    EXPECT_FALSE(world.find("JeepDriver")) << "waits in the jeep until it halts";

    fireIntoTheSky();
    run(1.3f); // the press was at the start of the drag's last frame; the stop is due 1.5 s after it
    for (GameObject* vehicle : convoy()) EXPECT_TRUE(vehicle->getComponent<PathMover>()) << vehicle->name() << " still driving";
    std::vector<glm::vec3> at;
    run(0.4f);
    for (GameObject* vehicle : convoy()) {
        EXPECT_FALSE(vehicle->getComponent<PathMover>()) << vehicle->name() << " lost its mover at the stop";
        at.push_back(vehicle->transform().position());
    }
    EXPECT_FALSE(world.find("DrivingSoldier"));
    run(3.0f);
    const auto halted = convoy();
    for (std::size_t i = 0; i < halted.size(); ++i)
        EXPECT_LT(glm::distance(halted[i]->transform().position(), at[i]), 1e-3f) << halted[i]->name();
    EXPECT_TRUE(world.find("JeepDriver"));
    EXPECT_TRUE(world.find("JeepRadioman"));
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 9) << "the two from the jeep count once they are out";
}

TEST_F(Level2SceneTest, WheelsTurnWhileTheirVehicleIsCarriedAndTheYardJeepKeepsDriving) {
    begin();
    GameObject& truck = object("ConvoyTruck");
    GameObject& patrol = object("PatrolJeep");
    const glm::quat before = wheel(truck);
    step();
    EXPECT_TRUE(turned(wheel(truck), before)) << "the truck's wheels turn while it drives";
    fireIntoTheSky();
    run(2.0f);
    const glm::quat stopped = wheel(truck), yard = wheel(patrol);
    const glm::vec3 patrolAt = patrol.transform().position();
    run(2.0f);
    EXPECT_FALSE(turned(wheel(truck), stopped)) << "a halted truck's wheels stand";
    EXPECT_TRUE(turned(wheel(patrol), yard)) << "the patrol jeep's wheels turn on";
    EXPECT_GT(glm::distance(patrol.transform().position(), patrolAt), 1.0f) << "the first shot changes nothing for it";
}

TEST_F(Level2SceneTest, EveryMuzzlePointsStraightAtTheSniper) {
    begin();
    fireIntoTheSky();
    run(3.0f);
    const glm::vec3 player = object("Player").transform().position();
    int guns = 0;
    for (GameObject* enemy : world.findAllWithTag("EnemyRoot")) {
        const auto* gun = enemy->getComponent<FiringScript>();
        if (!gun || !gun->isActiveAndEnabled() || !gun->bulletFiredPos) continue;
        const Transform& muzzle = gun->bulletFiredPos->transform();
        EXPECT_GT(glm::dot(muzzle.forward(), glm::normalize(player - muzzle.position())), 0.99999f) << enemy->name();
        ++guns;
    }
    EXPECT_GE(guns, 3) << "the static gunners fire where they stand";
}

} // namespace
} // namespace vellorin::testing
