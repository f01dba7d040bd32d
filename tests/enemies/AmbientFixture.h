// Shared set-up for the ambient-effect tests: a world on the ambient fixture content with in-memory
// preferences, and the process-wide first-shot and mission flags cleared around each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/GameController.h"
#include "core/MissionState.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "WorldSteps.h"

namespace vellorin::ambient_test {

using vellorin::testing::frame;

class AmbientWorld : public ::testing::Test {
protected:
    AmbientWorld() {
        registerGameTypes(TypeRegistry::global());
        setUpWorld(world, VELLORIN_TEST_FIXTURES "/ambient");
        world.setPrefs(&prefs);
        MissionState::reset();
    }
    ~AmbientWorld() override { MissionState::reset(); }

    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / frame + 0.5f); ++i) world.step(frame);
    }
    void setSound(bool on) { prefs.setString(prefkeys::SoundOn, on ? prefkeys::True : prefkeys::False); }
    void setMusic(bool on) { prefs.setString(prefkeys::MusicOn, on ? prefkeys::True : prefkeys::False); }
    GameObject& enemy(const std::string& name = "Guard") {
        GameObject& root = world.createObject(name);
        root.setTag("EnemyRoot");
        return root;
    }

    Prefs prefs = Prefs::inMemory();
    World world;
};

} // namespace vellorin::ambient_test
