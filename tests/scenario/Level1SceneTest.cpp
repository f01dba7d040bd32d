// The real first mission (content/scenes/Level1.json) headless: what play depends on in its layout (six
// soldiers up at the start, each in sight of the rifle from where the sniper stands, patrol and firing points
// on the navigation mesh), the idle player found by the alarm soldier and killed, one kill that counts
// 4 s after the shot and pays at the result, and the typed briefing whose letters never move once typed.
#include "scenario/MissionWorld.h"

#include <glm/geometric.hpp>

#include "core/SpecificGameOverCondition.h"
#include "enemies/EnemypetrolAI.h"
#include "engine/kit/KitSpawn.h"
#include "engine/kit/TouchArea.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "frontend/TyperEffect.h"
#include "sniper/Hit_Body.h"

namespace vellorin::testing {
namespace {

constexpr int coinsPerKill = 30;

class Level1SceneTest : public MissionWorld {
protected:
    Level1SceneTest() : MissionWorld(VELLORIN_CONTENT_DIR) {}

    void begin() { startReturning(0); }

    std::vector<GameObject*> enemies() const { return world.findAllWithTag("EnemyRoot"); }

    // Where a ray should go to strike this part: the middle of its collider.
    static glm::vec3 aimPoint(const GameObject& part) {
        if (const auto* box = part.getComponent<BoxCollider>()) return part.transform().transformPoint(box->center);
        return part.transform().position();
    }
    static void partsTagged(const Transform& under, const std::string& tag, std::vector<GameObject*>& out) {
        for (Transform* child : under.children()) {
            if (child->gameObject().compareTag(tag)) out.push_back(&child->gameObject());
            partsTagged(*child, tag, out);
        }
    }
    // Whether the first thing a ray from the rifle's camera meets on its way to `part` is the same soldier,
    // and the view can pitch that far.
    bool inSight(const GameObject& soldier, const GameObject& part) {
        const glm::vec3 eye = object("FPSCamera").transform().position();
        const glm::vec3 to = aimPoint(part) - eye;
        const float pitch = glm::degrees(std::atan2(-to.y, std::hypot(to.x, to.z)));
        if (pitch < motor().minimumPitch || pitch > motor().maximumPitch) return false;
        const auto hit = PhysicsWorld::of(world).raycast(Ray{eye, glm::normalize(to)}, glm::length(to) + 1.0f);
        return hit && hit->gameObject && hit->gameObject->transform().isChildOf(soldier.transform());
    }
    bool anyInSight(const GameObject& soldier, const std::string& tag) {
        std::vector<GameObject*> parts;
        partsTagged(soldier.transform(), tag, parts);
        for (const GameObject* part : parts)
            if (inSight(soldier, *part)) return true;
        return false;
    }

    static std::string text(const Ref<Text>& t) { return t ? t->text : "<unset>"; }

    // Aims at the soldier's head and fires; true once he is gone. A cinematic bullet slows the game down, so
    // the wait runs until its camera has handed the view back.
    bool headShot(const std::string& name) {
        GameObject* soldier = world.find(name);
        if (!soldier) return false;
        std::vector<GameObject*> head;
        partsTagged(soldier->transform(), "EnemyHead", head);
        if (head.empty()) return false;
        aimAt(head.front()->transform().position());
        tapFire();
        const bool gone = runUntil([&] { return !world.find(name); }, 8.0f) > 0.0f;
        runUntil([&] { return !world.findWithTag("myActionCam") && shown("GameController"); }, 20.0f);
        run(1.3f); // the view settles
        runUntil([] { return Gun::instance && !Gun::instance->cycling(); }, 4.0f); // bolt or reload
        return gone;
    }
    // Waits until the soldier stands still, at most `seconds`.
    void untilStill(const std::string& name, float seconds) {
        runUntil([&] {
            const GameObject* soldier = world.find(name);
            const auto* agent = soldier ? soldier->getComponent<NavMeshAgent>() : nullptr;
            return !agent || glm::length(agent->velocity()) < 0.05f;
        }, seconds);
    }
};

// Through the whole first page, frame by frame as the canvas draws it: every line keeps its place and
// only grows, so no half-typed word ever starts on one line and jumps to the next.
TEST_F(Level1SceneTest, TheTypedBriefingsLettersNeverMoveOnceTyped) {
    begin();
    const auto* typer = world.findObjectOfType<TyperEffect>();
    ASSERT_NE(typer, nullptr);
    ASSERT_TRUE(typer->AllText);
    const std::string source = typer->AllText->gameObject().name();
    std::vector<DrawCommand> before;
    int lineChanges = 0;
    for (int i = 0; i < 60 * 30 && typer->AllText->text != TyperEffect::page1; ++i) {
        step();
        std::vector<DrawCommand> lines;
        for (const DrawCommand& c : UiSystem::of(world).layoutCanvasesNow())
            if (c.source == source && c.kind == DrawCommand::Kind::Text) lines.push_back(c);
        ASSERT_GE(lines.size(), before.size()) << "a line went at \"" << typer->AllText->text << "\"";
        for (std::size_t l = 0; l < before.size(); ++l) {
            EXPECT_EQ(lines[l].rect.x, before[l].rect.x) << "at \"" << typer->AllText->text << "\"";
            EXPECT_EQ(lines[l].rect.y, before[l].rect.y) << "at \"" << typer->AllText->text << "\"";
            ASSERT_TRUE(lines[l].text.starts_with(before[l].text))
                << "\"" << before[l].text << "\" became \"" << lines[l].text << "\"";
        }
        lineChanges += lines.size() > before.size();
        before = std::move(lines);
    }
    EXPECT_EQ(typer->AllText->text, TyperEffect::page1) << "the first page was typed out";
    EXPECT_GE(lineChanges, 3) << "the page runs over several lines";
}

// The touch buttons (fire, aim, moves) are drawn apart from the HUD canvas, which the bullet camera's rig
// hides; they go too while that camera has the view, and come back with the player's view.
TEST_F(Level1SceneTest, TheTouchButtonsHideWhileTheBulletCameraHasTheView) {
    begin();
    skipBriefing();
    auto fireButtons = [&] {
        int n = 0;
        for (const DrawCommand& c : UiSystem::of(world).guiDrawList()) n += c.texture == "hud/fire";
        return n;
    };
    auto buttonsShown = [&] {
        int n = 0;
        for (GameObject* o : {world.find("FireArea"), world.find("AimArea")})
            if (auto* area = o ? o->getComponent<TouchArea>() : nullptr) n += area->buttonShown();
        return n;
    };
    ASSERT_EQ(fireButtons(), 1) << "the fire button is up in play";
    const glm::vec3 eye = object("FPSCamera").transform().position();
    GameObject* rig = spawnTemplate(world, TemplateRef{"AS_Bullet_BlurAC 1"}, eye, glm::quat(1, 0, 0, 0));
    ASSERT_NE(rig, nullptr);
    rig->transform().lookAt(eye + glm::vec3(0, 50, 100)); // into the sky: nothing is struck
    step();
    ASSERT_TRUE(world.findWithTag("myActionCam"));
    EXPECT_FALSE(shown("Canvas")) << "the rig hides the HUD canvas";
    EXPECT_EQ(fireButtons(), 0) << "the fire button stays over the bullet camera's picture";
    EXPECT_EQ(buttonsShown(), 0);
    // A bullet that strikes nothing flies out its life in slow motion before the view comes back.
    ASSERT_GT(runUntil([&] { return !world.findWithTag("myActionCam"); }, 60.0f), 0.0f);
    step();
    EXPECT_EQ(fireButtons(), 1) << "the fire button is back with the player's view";
}

TEST_F(Level1SceneTest, SixSoldiersStandAtTheStartWithTheirRoles) {
    begin();
    EXPECT_EQ(world.countWithTag("EnemyRoot"), level1Soldiers);
    EXPECT_FALSE(shown("GameController")) << "the controller waits for the briefing to end";
    skipBriefing();
    EXPECT_EQ(controller().enemyTotalInThisMission, level1Soldiers);

    int alarm = 0, sitStand = 0, patrolling = 0, guarding = 0;
    for (GameObject* soldier : enemies()) {
        const auto* ai = soldier->getComponent<EnemypetrolAI>();
        ASSERT_NE(ai, nullptr) << soldier->name();
        if (soldier->getComponent<SpecificGameOverCondition>()) ++alarm;
        else if (soldier->name() == "SitStandEnemy") ++sitStand;
        else if (!ai->AllDestinations.empty()) ++patrolling;
        else if (ai->isStaticEnemy) ++guarding;
        if (ai->isStaticEnemy || soldier->name() == "SitStandEnemy") {
            EXPECT_TRUE(ai->healthDecreaserGO) << soldier->name() << " hurts the player once alert";
        }
    }
    EXPECT_EQ(alarm, 1);
    EXPECT_EQ(sitStand, 1);
    EXPECT_EQ(patrolling, 1);
    EXPECT_EQ(guarding, 3) << "two talking, one with his back to the sniper";
    EXPECT_TRUE(world.find("SeePlayerPoint"));
}

TEST_F(Level1SceneTest, EverySoldiersHeadAndBodyAreInSightOfTheRifle) {
    begin();
    skipBriefing();
    const auto all = enemies();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(level1Soldiers));
    for (const GameObject* soldier : all) {
        EXPECT_TRUE(anyInSight(*soldier, "EnemyHead")) << soldier->name() << "'s head";
        EXPECT_TRUE(anyInSight(*soldier, "Enemy")) << soldier->name() << "'s body";
    }
}

TEST_F(Level1SceneTest, PauseAndTheZoomSliderAnswerTouches) {
    begin();
    skipBriefing();
    play("at 0 tap \"Pause Button\"\n");
    run(0.2f);
    EXPECT_TRUE(GameController::isPause);
    EXPECT_TRUE(shown("PauseMenu"));
    play("at 0 tap \"Resume Button\"\n");
    run(0.2f);
    EXPECT_FALSE(GameController::isPause);
    EXPECT_FALSE(shown("PauseMenu"));

    // The slider runs up the left edge over the middle 60 % of the screen, 0 at the bottom and 12 at the top.
    const float h = static_cast<float>(world.screen().height), x = 0.035f * static_cast<float>(world.screen().width);
    std::ostringstream drag;
    drag << "at 0 drag " << x << ' ' << 0.21f * h << " to " << x << ' ' << (0.2f + 0.6f * 8.0f / 12.0f) * h
         << " over 0.3\n";
    play(drag.str());
    run(0.2f);
    EXPECT_TRUE(Gun::gunIsZoomed);
    EXPECT_EQ(Gun::instance->IndexZoom, 8);
    EXPECT_EQ(object("ZoomValueText").getComponent<Text>()->text, "2x");
    EXPECT_FALSE(shown("LeftArrow")) << "no side moves while scoped";
}

TEST_F(Level1SceneTest, TheNavigationMeshCoversEveryPatrolAndFiringPoint) {
    begin();
    std::vector<const GameObject*> points{&object("SeePlayerPoint")};
    for (GameObject* soldier : enemies()) {
        const auto* ai = soldier->getComponent<EnemypetrolAI>();
        ASSERT_NE(ai, nullptr);
        for (const auto& point : ai->AllDestinations) points.push_back(point.get());
        if (ai->firePos) points.push_back(ai->firePos.get());
        points.push_back(soldier);
    }
    ASSERT_GT(points.size(), static_cast<std::size_t>(level1Soldiers + 3));
    NavMeshWorld& nav = NavMeshWorld::of(world);
    for (const GameObject* point : points) {
        ASSERT_NE(point, nullptr);
        const glm::vec3 at = point->transform().position();
        glm::vec3 onMesh{0.0f};
        ASSERT_TRUE(nav.samplePosition(at, 1.0f, onMesh)) << point->name();
        EXPECT_LT(std::hypot(onMesh.x - at.x, onMesh.z - at.z), 0.3f) << point->name();
        EXPECT_LT(std::abs(onMesh.y - at.y), 0.05f) << point->name() << " stands on the walkable surface, not "
                                                    << onMesh.y - at.y << " below it";
    }
}

TEST_F(Level1SceneTest, APlayerWhoNeverFiresIsFoundByTheAlarmSoldierAndKilled) {
    begin(); // no input at all: the briefing runs to its end
    run(34.0f);
    EXPECT_FALSE(FPSInputController::firstFire) << "nobody looks for the sniper in the first 35 s";
    EXPECT_FLOAT_EQ(health(), 1.0f);

    const float found = runUntil([] { return FPSInputController::firstFire; }, 60.0f);
    ASSERT_GT(found, 0.0f) << "the alarm soldier walks to his point, looks round and raises the alarm";
    EXPECT_GT(found, 10.0f) << "after a walk and a look round";
    EXPECT_TRUE(log.contains("m here"));

    ASSERT_GT(runUntil([] { return GameController::isGameOver; }, 60.0f), 0.0f) << "health " << health();
    ASSERT_GT(runUntil([&] { return shown("MissionFailedMenu"); }, 10.0f), 0.0f);
    EXPECT_TRUE(recorded("Mission1Failed"));
    EXPECT_FALSE(recorded("Mission1Completed"));
    EXPECT_EQ(controller().enemyKilled, 0);
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(text(controller().Mfailed_enemyKilledText), " 0/6");
}

TEST_F(Level1SceneTest, ACarefulPlayerWhoShootsHeadsWinsWithTheFirstGunAndArmour) {
    begin();
    skipBriefing();
    // Guards who hurt the player first, then the two who ran to cover, each once he stands still. Each kill
    // is let count before the next shot: a bullet camera that rides while a body counts hides the controller.
    int killed = 0;
    for (const char* name : {"GuardBack", "GuardLeader", "GuardListener", "AlarmSoldier", "SitStandEnemy", "Patroller"}) {
        untilStill(name, 10.0f);
        ASSERT_TRUE(headShot(name)) << name << ", health " << health();
        ++killed;
        ASSERT_GT(runUntil([&] { return controller().enemyKilled == killed; }, 6.0f), -0.5f) << name;
        ASSERT_FALSE(GameController::isGameOver) << "killed by the post after " << killed;
    }
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 0);
    EXPECT_GT(health(), 0.0f);
    ASSERT_GT(runUntil([&] { return shown("MissionCompleteMenu"); }, 10.0f), 0.0f);
    EXPECT_FALSE(GameController::isGameOver);
    EXPECT_EQ(controller().enemyKilled, level1Soldiers);
    EXPECT_EQ(cash(), coinsPerKill * level1Soldiers + 300);
    EXPECT_EQ(prefs.getString(prefkeys::levelClear(1)), prefkeys::cleared);
    EXPECT_TRUE(recorded("Mission1Completed"));
}

TEST_F(Level1SceneTest, OneBodyShotCountsFourSecondsLaterAndPaysAtTheResult) {
    begin();
    skipBriefing();
    GameObject& target = object("GuardBack");
    std::vector<GameObject*> body;
    partsTagged(target.transform(), "Enemy", body);
    ASSERT_FALSE(body.empty());
    aimAt(aimPoint(*body.front())); // a body shot: never the cinematic bullet
    tapFire();
    ASSERT_GT(runUntil([&] { return !world.find("GuardBack"); }, 1.0f), 0.0f) << "the shot killed him";
    EXPECT_EQ(world.countWithTag("EnemyRoot"), level1Soldiers - 1);

    const float counted = runUntil([&] { return controller().enemyKilled == 1; }, 6.0f);
    EXPECT_NEAR(counted, 4.0f, 0.3f) << "the dead body adds the kill 4 s after it fell";
    ASSERT_GT(runUntil([&] { return shown("MissionFailedMenu"); }, 120.0f), 0.0f) << "the alerted post kills him";
    EXPECT_EQ(cash(), coinsPerKill);
    EXPECT_EQ(text(controller().Mfailed_enemyKilledText), " 1/6");
    EXPECT_TRUE(recorded("Mission1Failed"));
}

} // namespace
} // namespace vellorin::testing
