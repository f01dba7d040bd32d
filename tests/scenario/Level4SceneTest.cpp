// The fourth mission (content/scenes/Level4.json), the cadets' training ground, headless: its soldiers' points
// on the walkable surface, the two waves that come running as the camp thins out, the cadets' slower fire, and
// the view the QA bot's play gets back after its bullet cameras.
#include "scenario/MissionWorld.h"
#include "scenario/MissionCheck.h"
#include "scenario/MissionPoints.h"

#include <glm/geometric.hpp>

#include "ReleaseSuite.h"
#include "core/SceneVocabulary.h"
#include "enemies/FiringScript.h"
#include "enemies/MobileAttackEnemyAI.h"
#include "enemies/EnemypetrolAI.h"
#include "engine/kit/FPSInputController.h"
#include "engine/render/Camera.h"
#include "qa/MissionBot.h"
#include "qa/MissionWatch.h"
#include "sniper/Hit_Body.h"

namespace vellorin::testing {
namespace {

class Level4SceneTest : public MissionWorld {
protected:
    Level4SceneTest() : MissionWorld(VELLORIN_CONTENT_DIR) {}
    void begin() {
        startReturning(0, "Level4");
        skipBriefing();
    }
    int bulletCameras() const { return static_cast<int>(world.findAllWithTag(tags::MyActionCam).size()); }
    // An enabled camera that paints the scene itself, not one drawn over it (the HUD's) nor a bullet camera.
    bool sceneCameraOn() {
        for (Camera* camera : Camera::allCameras(world)) {
            const GameObject& object = camera->gameObject();
            if (camera->enabled() && camera->clearFlags != CameraClearFlags::Depth &&
                !object.compareTag(tags::MyActionCam) && !object.compareTag(tags::MyActionCamBlur))
                return true;
        }
        return false;
    }
};

TEST_F(Level4SceneTest, EveryPointASoldierHeadsForLiesOnTheWalkableSurface) {
    begin();
    expectPointsOnTheWalkableSurface(world, 10u);
}

// Kills by the soldiers' own receivers, as the bot's shots would, one at a time.
TEST_F(Level4SceneTest, TwoWavesComeRunningAsTheCampThinsOutAndTheirRunnersAttack) {
    begin();
    const int start = world.countWithTag("EnemyRoot");
    ASSERT_EQ(start, 7) << "the instructor, two cadets, the range cadet, the sit/stand cadet, the sentry, the alarm";
    ASSERT_NE(world.find("First 3 Instantiater"), nullptr);
    EXPECT_EQ(world.find("second 3 Instantiater"), nullptr) << "the second trigger waits for the first";
    const auto kill = [&](const char* name) {
        GameObject* soldier = world.find(name);
        ASSERT_NE(soldier, nullptr) << name;
        soldier->getComponent<Hit_Body>()->HeadShot();
        step();
    };
    FPSInputController::firstFire = true;
    kill("DrillInstructor");
    step();
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 9) << "six left, and the first wave of three";
    EXPECT_EQ(world.find("First 3 Instantiater"), nullptr);
    ASSERT_NE(world.find("second 3 Instantiater"), nullptr);

    // The wave's runners switch to their attack and reach their points; its rifleman runs to his.
    run(2.0f);
    std::vector<GameObject*> runners;
    for (GameObject* soldier : world.findAllWithTag("EnemyRoot"))
        if (soldier->name() == "CadetRunner") runners.push_back(soldier);
    ASSERT_EQ(runners.size(), 2u);
    for (GameObject* runner : runners) {
        const auto* attack = runner->getComponent<MobileAttackEnemyAI>();
        ASSERT_NE(attack, nullptr);
        EXPECT_TRUE(attack->enabled());
        EXPECT_FALSE(runner->getComponent<EnemypetrolAI>()->enabled());
    }
    // Each runner gets to one of his attack points (he moves on from it after a few seconds there).
    const auto atAPoint = [&](GameObject* runner) {
        const auto* attack = runner->getComponent<MobileAttackEnemyAI>();
        const glm::vec3 at = runner->transform().position();
        return std::any_of(attack->attackPoints.begin(), attack->attackPoints.end(), [&](const Ref<GameObject>& p) {
            const glm::vec3 d = p->transform().position() - at;
            return std::hypot(d.x, d.z) <= attack->patrolPointDist + 0.05f;
        });
    };
    for (GameObject* runner : runners)
        EXPECT_GT(runUntil([&] { return atAPoint(runner); }, 30.0f), 0.0f) << describe(*runner);
    GameObject& rifleman = object("CadetRifleman");
    const auto* ai = rifleman.getComponent<EnemypetrolAI>();
    const auto atFirePos = [&] {
        const glm::vec3 d = ai->firePos->transform().position() - rifleman.transform().position();
        return std::hypot(d.x, d.z) <= ai->patrolPointDist + 0.05f;
    };
    EXPECT_GT(runUntil(atFirePos, 30.0f), -0.5f) << describe(rifleman);
    EXPECT_GT(runUntil([&] { return rifleman.getComponent<FiringScript>()->enabled(); }, 5.0f), -0.5f) << "and fires";

    for (const char* name : {"CadetLeft", "CadetRight", "RangeCadet", "Patroller"}) kill(name);
    step();
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 5);
    ASSERT_NE(world.find("second 3 Instantiater"), nullptr) << "five left: not yet";
    kill("AlarmSoldier");
    step();
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 7) << "four left, and the second wave of three";
    EXPECT_EQ(world.find("second 3 Instantiater"), nullptr);
}

// The cadets fire every 3 or 4 s, each drawing his own interval; the sit/stand cadet keeps his 2.5 s.
TEST_F(Level4SceneTest, CadetsFireEveryThreeOrFourSeconds) {
    begin();
    FPSInputController::firstFire = true;
    run(10.0f);
    int guns = 0;
    for (GameObject* soldier : world.findAllWithTag("EnemyRoot")) {
        const auto* gun = soldier->getComponent<FiringScript>();
        ASSERT_NE(gun, nullptr) << soldier->name();
        if (!gun->started()) continue;
        ++guns;
        if (soldier->name() == "SitStandEnemy") EXPECT_FLOAT_EQ(gun->fireRate, 2.5f);
        else EXPECT_TRUE(gun->fireRate == 3.0f || gun->fireRate == 4.0f) << soldier->name() << " " << gun->fireRate;
    }
    EXPECT_GE(guns, 5) << "the alerted camp has its guns out";
}

// The bot fires again while the first kill's camera still watches the body, so two bullet cameras overlap; the
// player's view must come back once the last of them is gone, and never be missing between shots.
TEST_F(Level4SceneTest, OnceTheFirstKillsBulletCameraEndsTheSceneIsDrawnInEveryFrameWithoutOne) {
    VELLORIN_RELEASE_SUITE_ONLY();
    MissionBot::install(world, BotMode::Default, 1);
    start(0, "Level4");
    ASSERT_GT(runUntil([&] { return bulletCameras() > 0; }, 30.0f), 0.0f) << "the bot fired no cinematic bullet";
    ASSERT_GT(runUntil([&] { return bulletCameras() == 0; }, 30.0f), 0.0f) << "the bullet camera never ended";
    const MissionWatch& watch = MissionWatch::of(world);
    int overlapping = 0, blind = 0;
    for (int i = framesIn(40.0f); i > 0 && !watch.decided(); --i) {
        step();
        if (bulletCameras() > 1) ++overlapping;
        if (bulletCameras() == 0 && !sceneCameraOn()) ++blind;
    }
    EXPECT_EQ(blind, 0) << "frames without a bullet camera in which no camera drew the scene";
    EXPECT_GT(overlapping, 0) << "the run no longer has a second bullet camera overlapping the first";
}

} // namespace
} // namespace vellorin::testing
