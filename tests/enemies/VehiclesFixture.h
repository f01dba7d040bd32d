// A headless world on the vehicle fixtures: "Yard" (walkable ground, the player 30 units south with a
// collider, the tank overlay, three patrol points and a patrol jeep) and "Escape" (the escape helicopter,
// its boarding spot, soldier, flight points and forward marker). Mission flags are cleared around each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "WorldSteps.h"
#include "core/GameController.h"
#include "core/MissionState.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"

namespace vellorin::testing {

class VehiclesWorld : public ::testing::Test {
protected:

    VehiclesWorld() : prefs(Prefs::inMemory()), scenes(setUpWorld(world, VELLORIN_TEST_FIXTURES "/vehicles")) {
        MissionState::reset();
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
        prefs.setString(prefkeys::SoundOn, prefkeys::True);
    }
    ~VehiclesWorld() override { MissionState::reset(); }

    void load(const std::string& scene) {
        scenes.loadNow(scene);
        step();
    }
    void step() { world.step(frame); }
    void run(float seconds) { runFor(world, seconds); }
    template <class Done>
    float runUntil(Done done, float seconds) {
        return stepUntil(world, done, seconds);
    }

    // Inactive objects too.
    GameObject& object(const std::string& name) { return anyObject(world, name); }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& o : world.objects())
            if (o->name() == name && o->activeInHierarchy()) ++n;
        return n;
    }
    static float gap(const GameObject& a, const GameObject& b) {
        return glm::distance(a.transform().position(), b.transform().position());
    }
    // Degrees between two directions.
    static float angle(const glm::vec3& a, const glm::vec3& b) {
        return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
    }

    LogCapture log;
    Prefs prefs;
    World world;
    SceneManager& scenes;
};

} // namespace vellorin::testing
