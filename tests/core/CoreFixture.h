// A headless mission world for the core tests: every engine service started on the core fixture content, the
// game's types registered, saved preferences in memory and the shared mission state cleared, plus stand-ins
// for the player's input controller and the rifle, whose real behaviour lives elsewhere.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldSteps.h"
#include "ads/adsManager.h"
#include "core/GameController.h"
#include "core/MissionState.h"
#include "core/OnscreenBlood.h"
#include "enemies/PrisonerAI.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/AnalyticsSink.h"
#include "engine/kit/FPSInputController.h"
#include "engine/kit/Gun.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"

namespace vellorin::testing {


// The input controller as the mission sees it: something to switch on and off.
class TestInputController : public FPSInputController {
public:
    static void describe(Describe<TestInputController>&) {}
};

// The rifle as the mission sees it: a zoom flag to clear. It registers itself as the rifle in use.
class TestGun : public Gun {
public:
    static void describe(Describe<TestGun>&) {}
    void Awake() override { instance = this; }
};

// A soldier's patrol behaviour as the alarm soldier sees it: a component to switch on and off.
class TestPatrol : public Component {
public:
    static void describe(Describe<TestPatrol>&) {}
};

class CoreWorld : public ::testing::Test {
protected:
    CoreWorld() : prefs(Prefs::inMemory()), scenes(setUpWorld(world, VELLORIN_TEST_FIXTURES "/core")) {
        MissionState::reset();
        registerGameTypes(TypeRegistry::global());
        TypeRegistry::global().add<TestInputController>("TestInputController");
        TypeRegistry::global().add<TestGun>("TestGun");
        TypeRegistry::global().add<TestPatrol>("TestPatrol");
        world.setPrefs(&prefs);
    }
    ~CoreWorld() override { MissionState::reset(); }

    void step() { world.step(frame); }
    void run(float seconds) { runFor(world, seconds); }
    template <class Done>
    float runUntil(Done done, float seconds) {
        return stepUntil(world, done, seconds);
    }

    // The splash scene first, as in the game, so the ad manager is there; then the mission, and its first frame.
    void loadMission(const std::string& scene) {
        scenes.loadNow("Splash");
        scenes.loadNow(scene);
        step();
    }
    GameController& controller() {
        if (!GameController::instance) throw std::runtime_error("no mission controller");
        return *GameController::instance;
    }
    // Removes `count` enemies (all when negative) and counts them as kills, as their dead bodies would.
    void kill(int count = -1) {
        for (GameObject* enemy : world.findAllWithTag("EnemyRoot")) {
            if (count-- == 0) break;
            enemy->destroy();
            ++controller().enemyKilled;
        }
    }
    void setHealth(float scale) {
        glm::vec3 s = controller().healthBar->transform().localScale();
        s.x = scale;
        controller().healthBar->transform().setLocalScale(s);
    }
    float health() { return controller().healthBar->transform().localScale().x; }
    std::vector<std::string> events() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : AnalyticsSink::of(world).events()) names.push_back(e.name);
        return names;
    }
    static bool shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

    GameObject& object(const std::string& name) { return activeObject(world, name); }

    LogCapture log; // the game's debug lines, kept for the tests to read
    Prefs prefs;
    World world;
    SceneManager& scenes;
};

} // namespace vellorin::testing
