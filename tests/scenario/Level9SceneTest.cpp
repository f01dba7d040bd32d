// The real ninth mission (content/scenes/Level9.json) headless, for what it adds to a mission: our man in his
// cell with the lock hidden; no victory by the guards' deaths alone, only the shot lock wins, with the prisoner
// camera on the cell door while he walks out; an idle sniper never frees him; dust kicks up round the hide. The
// dog, the reinforcement and the hit strength it shares with the eighth are DogMissionsTest.
#include "scenario/MissionScene.h"

#include "ReleaseSuite.h"
#include "enemies/PrisonerAI.h"
#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

namespace vellorin::testing {
namespace {

class Level9SceneTest : public MissionScene {
protected:
    void begin(int armour = 0) { MissionScene::begin("Level9", armour); }

    // Whether he is inside the cell's walls.
    bool inCell() {
        const glm::vec3 p = object("Prisoner").transform().position(), c = anyObject(world, "PrisonCell").transform().position();
        return std::abs(p.x - c.x) < 3.0f && p.z > c.z - 2.3f && p.z < c.z + 2.3f;
    }
    bool doorOpening() { return anyObject(world, "CellDoor").getComponent<Animation>()->IsPlaying("DoorOpening"); }
    // Every guard gone, the reinforcement each death calls up included.
    void removeEveryGuard() {
        for (int quiet = 0; quiet < 3;) {
            const auto left = world.findAllWithTag("EnemyRoot");
            quiet = left.empty() ? quiet + 1 : 0;
            for (GameObject* enemy : left) enemy->destroy();
            step();
        }
    }
};

TEST_F(Level9SceneTest, OurManSitsInHisCellBehindAHiddenLockAmongTenGuardsAndADog) {
    begin();
    skipBriefing();
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 11);
    EXPECT_TRUE(world.find("Dog"));
    EXPECT_FALSE(findAny(world, "GuardHouseReinforcement")->activeSelf());
    ASSERT_TRUE(world.find("Prisoner"));
    EXPECT_TRUE(inCell());
    GameObject& lock = anyObject(world, "Lock");
    EXPECT_FALSE(lock.activeInHierarchy());
    EXPECT_TRUE(lock.compareTag("Lock"));
    EXPECT_EQ(&lock, object("Prisoner").getComponent<PrisonerAI>()->lockGO.get());
    EXPECT_EQ(controller().PrisonerShowingCameraMC.get(), &anyObject(world, "PrisonerCamera"));
    EXPECT_NE(anyObject(world, "BreakLockText").getComponent<Text>()->text.find("lock"), std::string::npos);
    EXPECT_NE(anyObject(world, "PrisonerKilledText").getComponent<Text>()->text.find("dead"), std::string::npos);
}

TEST_F(Level9SceneTest, TheShootingPanicsHimButHeStaysInside) {
    begin();
    skipBriefing();
    shootAtNothing();
    for (int second = 0; second < 6; ++second) {
        run(1.0f);
        EXPECT_TRUE(inCell()) << "after " << second + 1 << " s";
    }
    EXPECT_FALSE(PrisonerAI::lockBroken);
    EXPECT_FALSE(doorOpening());
}

TEST_F(Level9SceneTest, NoVictoryUntilTheLockIsShotThenThePrisonerCameraAndHisWalkOut) {
    begin();
    skipBriefing();
    removeEveryGuard();
    run(8.0f);
    EXPECT_FALSE(GameController::isMissionComplete) << "the guards' deaths alone do not win here";
    EXPECT_FALSE(shown("MissionCompleteMenu"));
    EXPECT_TRUE(shown("BreakLockText"));
    ASSERT_TRUE(shown("Lock"));
    EXPECT_TRUE(inCell());

    ASSERT_TRUE(shoot("Lock", "Lock"));
    EXPECT_TRUE(PrisonerAI::lockBroken);
    EXPECT_TRUE(GameController::isMissionComplete);
    EXPECT_TRUE(shown("PrisonerCamera"));
    EXPECT_TRUE(anyObject(world, "PrisonerCamera").getComponent<Camera>()->isActiveAndEnabled());
    EXPECT_FALSE(shown("Canvas")) << "the HUD makes way for the camera";
    EXPECT_TRUE(doorOpening());
    ASSERT_GT(runUntil([&] { return shown("MissionCompleteMenu"); }, 6.0f), 3.0f) << "4 s after the lock";
    EXPECT_FALSE(inCell()) << "he is on his way out";
    EXPECT_EQ(cash(), 300);
    EXPECT_EQ(prefs.getString(prefkeys::levelClear(9)), prefkeys::cleared);
    EXPECT_TRUE(recorded("Mission9Completed"));
    ASSERT_GT(runUntil([&] { return apart("Prisoner", "RescuePoint") < 0.6f; }, 10.0f), -0.5f);
}

// The guards' whole hunt for a sniper who never moves. Under the sanitizers the won mission above is this
// mission's whole run, and the first mission's idle sniper is a lost one.
TEST_F(Level9SceneTest, AnIdleSniperIsFoundAndKilledAndOurManStaysLockedIn) {
    VELLORIN_RELEASE_SUITE_ONLY();
    begin(); // no input at all
    ASSERT_GT(runUntil([] { return GameController::isGameOver; }, 150.0f), 0.0f) << "health " << health();
    run(1.0f);
    EXPECT_FALSE(PrisonerAI::lockBroken);
    EXPECT_FALSE(shown("Lock")) << "guards are left";
    EXPECT_FALSE(doorOpening());
    EXPECT_TRUE(inCell());
    EXPECT_TRUE(recorded("Mission9Failed"));
}

TEST_F(Level9SceneTest, DustKicksUpRoundTheHideWhileTheFightGoesOn) {
    begin();
    skipBriefing();
    run(14.0f);
    int near = 0, total = 0;
    for (const auto& o : world.objects()) {
        if (o->name() != "HideOutDust(Clone)") continue;
        ++total;
        if (glm::distance(o->transform().position(), object("Player").transform().position()) < 8.0f) ++near;
    }
    EXPECT_GE(total, 2);
    EXPECT_EQ(near, total) << "round the sniper's hide";
}

} // namespace
} // namespace vellorin::testing
