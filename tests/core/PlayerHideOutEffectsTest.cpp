// Ambient effects around the hide-out: spawned at the listed spots in the last mission only, at random
// intervals, and ended for good by a pause.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/CoreFixture.h"
#include "core/PlayerHideOutEffects.h"

namespace vellorin::testing {
namespace {

class PlayerHideOutEffectsTest : public CoreWorld {
protected:
    std::vector<GameObject*> smoke() const {
        std::vector<GameObject*> found;
        for (const auto& o : world.objects())
            if (o->name() == "Smoke(Clone)" && o->activeInHierarchy()) found.push_back(o.get());
        return found;
    }
};

TEST_F(PlayerHideOutEffectsTest, LastMissionSpawnsAtTheSpotsEveryOneToTwoSeconds) {
    loadMission("Level9");
    const glm::vec3 a = object("HideOutSpotA").transform().position();
    const glm::vec3 b = object("HideOutSpotB").transform().position();
    const glm::quat rotation = object("HideOutSpotA").transform().rotation();
    run(0.95f);
    EXPECT_TRUE(smoke().empty());
    run(10.0f);
    const auto spawned = smoke();
    EXPECT_GE(spawned.size(), 5u);
    EXPECT_LE(spawned.size(), 11u);
    for (GameObject* effect : spawned) {
        const glm::vec3 at = effect->transform().position();
        EXPECT_TRUE(glm::distance(at, a) < 1e-4f || glm::distance(at, b) < 1e-4f);
        EXPECT_LT(glm::length(effect->transform().rotation() - rotation), 1e-4f) << "every effect turned as the first spot";
    }
}

// The call that meets a pause, a loss or a win asks for no other, so the effects stay over even once the flag
// is down again. The flags are raised alone here: a real pause also stops the clock the call waits on.
TEST_F(PlayerHideOutEffectsTest, ACallThatMeetsAPauseLossOrWinEndsTheEffects) {
    for (bool* flag : {&GameController::isPause, &GameController::isGameOver, &GameController::isMissionComplete}) {
        loadMission("Level9");
        *flag = true;
        run(2.5f);
        *flag = false;
        run(10.0f);
        EXPECT_TRUE(smoke().empty());
    }
}

TEST_F(PlayerHideOutEffectsTest, OtherMissionsNeverSpawn) {
    loadMission("Level1");
    GameObject& spot = world.createObject("Spot");
    auto& effects = world.createObject("HideOutEffects").addComponent<PlayerHideOutEffects>();
    effects.AllEffects = {TemplateRef{"Smoke"}};
    effects.effectPositions = {&spot};
    effects.minTimeInterval = 0.5f;
    effects.maxTimeInterval = 0.5f;
    run(5.0f);
    EXPECT_TRUE(smoke().empty());
}

} // namespace
} // namespace vellorin::testing
