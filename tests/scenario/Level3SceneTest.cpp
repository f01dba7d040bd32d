// What the border village (content/scenes/Level3.json) adds to the shared mission checks: villagers tagged
// "Civilian" walk their rounds, are no enemies, and one shot down leaves a body that counts no kill; the
// binocular briefing types its three messages one after the other.
#include "scenario/MissionWorld.h"

#include "core/SceneVocabulary.h"
#include "engine/kit/PathMover.h"
#include "engine/ui/Text.h"
#include "frontend/TyperEffectLevel3.h"

namespace vellorin::testing {
namespace {

// EnemyRoot count expected both at the start and after a villager has been shot, so a villager
// counted among the soldiers would break it.
constexpr int level3Soldiers = 8;

class Level3SceneTest : public MissionWorld {
protected:
    Level3SceneTest() : MissionWorld(VELLORIN_CONTENT_DIR) {}

    void load() { startReturning(4, "Level3"); }
    void begin() {
        load();
        skipBriefing();
    }
    // Matches by name and activity, so a villager who is destroyed or switched off drops out of
    // the result. The shooting test relies on this when it waits for four to become three.
    std::vector<GameObject*> villagers() {
        std::vector<GameObject*> found;
        for (const auto& o : world.objects())
            if (o->name() == "Villager" && o->activeInHierarchy()) found.push_back(o.get());
        return found;
    }
    // Searches the tagged objects rather than the villager's own children, so a head without the
    // Civilian tag also comes back as null.
    GameObject* headOf(GameObject& villager) {
        for (GameObject* part : world.findAllWithTag(tags::Civilian))
            if (part->transform().isChildOf(villager.transform()) && part->name() == "Head") return part;
        return nullptr;
    }
};

TEST_F(Level3SceneTest, VillagersWalkTheirRoundsAndAreNoEnemies) {
    begin();
    const auto all = villagers();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(world.countWithTag("EnemyRoot"), level3Soldiers);
    std::vector<glm::vec3> from;
    for (GameObject* v : all) {
        EXPECT_FALSE(v->compareTag(tags::EnemyRoot)) << "villagers are not counted for victory";
        EXPECT_NE(headOf(*v), nullptr) << "a villager's head is his to lose";
        from.push_back(v->transform().position());
    }
    // The late starter still has about 2 s left to cover the metre asked for below.
    run(6.0f); // one waits 4 s at his first point
    int walking = 0;
    // Straight-line distance from the starting place, not the length of the path walked.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (glm::distance(all[i]->transform().position(), from[i]) > 1.0f) ++walking;
    EXPECT_EQ(walking, 3) << "three walk their rounds, one stands at the well";
}

TEST_F(Level3SceneTest, AVillagerShotDownLeavesABodyThatCountsNoKillAndPaysNothing) {
    begin();
    GameObject* villager = nullptr;
    // The standing villager has a PathMover too, but an inactive one. Each villager must carry the
    // component, because the pointer is used unchecked. A target that stands still is also where
    // the aim was taken when the bullet arrives.
    for (GameObject* v : villagers())
        if (!v->getComponent<PathMover>()->isActiveAndEnabled()) villager = v; // the one standing at the well
    ASSERT_NE(villager, nullptr);
    GameObject* head = headOf(*villager);
    ASSERT_NE(head, nullptr);
    aimAt(head->transform().position());
    tapFire();
    ASSERT_GT(runUntil([&] { return villagers().size() == 3u; }, 8.0f), 0.0f) << "the shot struck him";
    // Waits for the bullet camera to go and the controller to show again. The result is not
    // checked, so the test goes on after 20 s at the latest.
    runUntil([&] { return !world.findWithTag("myActionCam") && shown("GameController"); }, 20.0f);
    EXPECT_TRUE(world.find("CivilianDead(Clone)")) << "his body lies where he stood";
    // Gives a late kill count or payment time to appear before the zeros are checked.
    run(5.0f);
    EXPECT_EQ(controller().enemyKilled, 0) << "a villager is no kill";
    EXPECT_EQ(world.countWithTag("EnemyRoot"), level3Soldiers);
    EXPECT_EQ(cash(), 0);
}

TEST_F(Level3SceneTest, TheBriefingTypesItsThreeMessagesOneAfterTheOther) {
    load(); // no skip: the briefing runs through the binoculars
    const auto* typer = world.findObjectOfType<TyperEffectLevel3>();
    ASSERT_NE(typer, nullptr);
    // An empty message would match a blank text before anything was typed.
    ASSERT_FALSE(typer->message1.empty());
    // Compares the whole text, so a half-typed message does not match yet.
    const auto showing = [&](const std::string& message) {
        return typer->AllText && typer->AllText->text == message;
    };
    const float first = runUntil([&] { return showing(typer->message1); }, 10.0f);
    ASSERT_GT(first, 0.0f) << "message 1 typed out";
    // Timed from the moment message 1 is complete, so the 1.5 s minimum spans the pause and the
    // typing of message 2.
    const float second = runUntil([&] { return showing(typer->message2); }, 10.0f);
    ASSERT_GT(second, 1.5f) << "message 2 after the pause";
    ASSERT_GT(runUntil([&] { return showing(typer->message3); }, 10.0f), 1.5f) << "then message 3";
    EXPECT_TRUE(shown("BriefingText"));
}

} // namespace
} // namespace vellorin::testing
