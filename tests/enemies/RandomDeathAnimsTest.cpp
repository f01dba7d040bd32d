// Dead bodies: a held death clip, the blood pool under the body, and the kill counted 4 s later.
#include <gtest/gtest.h>

#include <memory>

#include "core/GameController.h"
#include "enemies/RandomDeathAnims.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

using vellorin::testing::frame;

// Builds dead bodies in code and checks what they do over time: play a chosen death clip, move the
// blood and report a kill to the game controller. Each body gets its clips and score flag before
// the first frame is stepped, and from then on the test does nothing but pass time and read the
// count or the positions. The controller component is disabled, so the count changes through the
// bodies alone.
class RandomDeathAnimsTest : public ::testing::Test {
protected:
    RandomDeathAnimsTest() {
        registerGameTypes(TypeRegistry::global());
        setUpWorld(world, VELLORIN_TEST_FIXTURES "/content");
        world.setPrefs(&prefs);
        GameObject& hub = world.createObject("GameController");
        controller = &hub.addComponent<GameController>();
        controller->setEnabled(false); // only its kill count is wanted here
    }
    // Makes a clip that has a name and a length of one second, which is all the tests need to tell
    // which clip plays and whether it outlasts its end.
    ClipRef clip(const std::string& name) {
        auto made = std::make_shared<AnimationClip>();
        made->name = name;
        made->length = 1.0f;
        return ClipRef{made};
    }
    RandomDeathAnims& body(bool addScore) {
        GameObject& dead = world.createObject("SoldierDead(Clone)");
        auto& animation = dead.addComponent<Animation>();
        auto& death = dead.addComponent<RandomDeathAnims>();
        death.deathAnims = {clip("DeathForward"), clip("DeathBack")};
        // Clips have to be added to the animation as well as to the death list, because playback
        // looks them up by name there.
        for (const ClipRef& c : death.deathAnims) animation.AddClip(c.clip);
        death.AddScore = addScore;
        return death;
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest whole frame, so a quotient just under a whole number
        // does not lose one.
        for (int i = 0; i < static_cast<int>(seconds / frame + 0.5f); ++i) world.step(frame);
    }

    // Declared before the world, which holds its address, so it is destroyed after the world.
    Prefs prefs = Prefs::inMemory();
    World world;
    GameController* controller = nullptr;
};

// The checks at 3.9 s and 4.1 s bracket the four seconds, and five more seconds show that the
// count does not repeat.
TEST_F(RandomDeathAnimsTest, AKillCountsFourSecondsAfterTheBodyIsMadeAndOnlyOnce) {
    body(true);
    run(3.9f);
    EXPECT_EQ(controller->enemyKilled, 0);
    run(0.2f);
    EXPECT_EQ(controller->enemyKilled, 1);
    run(5.0f);
    EXPECT_EQ(controller->enemyKilled, 1);
}

TEST_F(RandomDeathAnimsTest, AKillDueWhileTheControllerIsSwitchedOffCountsOnceItIsBack) {
    controller->gameObject().setActive(true);
    // Set by hand so that the controller can still be found while its object is inactive. The
    // static outlives this test's world, so it is cleared at the end.
    GameController::instance = Ref<GameController>(controller);
    body(true);
    run(3.0f);
    controller->gameObject().setActive(false); // the bullet camera rides from 3 s to 6 s
    // The kill falls due at 4 s, within the 3 s to 6 s the controller is off. It must be kept
    // rather than dropped, and is counted within 0.6 s of the return.
    run(3.0f);
    EXPECT_EQ(controller->enemyKilled, 0);
    controller->gameObject().setActive(true);
    run(0.6f);
    EXPECT_EQ(controller->enemyKilled, 1);
    run(3.0f);
    EXPECT_EQ(controller->enemyKilled, 1) << "counted once";
    GameController::instance = {};
}

TEST_F(RandomDeathAnimsTest, ABodyMadeWithoutScoreNeverCounts) {
    body(false);
    run(5.0f);
    EXPECT_EQ(controller->enemyKilled, 0);
}

TEST_F(RandomDeathAnimsTest, TheChosenClipHoldsItsLastFrameAndTheBloodMovesUnderIt) {
    RandomDeathAnims& death = body(true);
    GameObject& pool = world.createObject("BloodPool");
    GameObject& mark0 = world.createObject("Mark0");
    GameObject& mark1 = world.createObject("Mark1");
    // The two marks differ from each other and from the origin, so the pool's final position tells
    // which one was used.
    mark0.transform().setPosition({1.0f, 0.0f, 0.0f});
    mark1.transform().setPosition({0.0f, 0.0f, -1.0f});
    death.bloodSpreadGO = Ref<GameObject>(&pool);
    death.bloodSpreadPos0 = Ref<GameObject>(&mark0);
    death.bloodSpreadPos1 = Ref<GameObject>(&mark1);
    // Three times the clip's length, so a clip that simply ran out would no longer be playing.
    run(3.0f);
    auto* animation = death.getComponent<Animation>();
    const std::string chosen = death.deathAnims[static_cast<std::size_t>(death.RandomStaticAnim)].name();
    EXPECT_TRUE(animation->IsPlaying(chosen)) << "held, still playing long after its length";
    // One random index selects both the clip and the mark: 0 goes with the first of each and 1
    // with the second, so the blood fits the way the body fell.
    const glm::vec3 expected = death.RandomStaticAnim == 0 ? mark0.transform().position() : mark1.transform().position();
    EXPECT_EQ(pool.transform().position(), expected);
}

} // namespace
} // namespace vellorin
