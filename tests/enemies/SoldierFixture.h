// A headless mission ground for the soldier tests: walkable ground, the player 30 units south, three patrol
// points, a firing position and a switched-off health decreaser, in a scene of the chosen name; soldiers are
// made from the fixture templates and set up as a scene would set them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "WorldSteps.h"
#include "core/GameController.h"
#include "core/MissionState.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/GameTypes.h"

namespace vellorin::testing {


class SoldierWorld : public ::testing::Test {
protected:
    SoldierWorld() : prefs(Prefs::inMemory()), scenes(setUpWorld(world, VELLORIN_TEST_FIXTURES "/soldiers")) {
        MissionState::reset();
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
        prefs.setString(prefkeys::SoundOn, prefkeys::True);
    }
    ~SoldierWorld() override { MissionState::reset(); }

    void load(const std::string& scene = "Range") {
        scenes.loadNow(scene);
        step();
    }
    // A soldier from a template at `position`, facing north (+z).
    GameObject& spawn(const std::string& templateName, const glm::vec3& position) {
        GameObject* made = scenes.templates().instantiate(world, TemplateRef{templateName}, position, glm::quat(1, 0, 0, 0));
        if (!made) throw std::runtime_error("no template \"" + templateName + "\"");
        return *made;
    }

    void step() { world.step(frame); }
    void run(float seconds) { runFor(world, seconds); }
    template <class Done>
    float runUntil(Done done, float seconds) {
        return stepUntil(world, done, seconds);
    }

    GameObject& object(const std::string& name) { return activeObject(world, name); }
    // Inactive objects too.
    GameObject& anyObject(const std::string& name) { return testing::anyObject(world, name); }
    Ref<GameObject> point(const std::string& name) { return Ref<GameObject>(&object(name)); }
    float distance(const GameObject& a, const std::string& b) {
        return glm::distance(a.transform().position(), object(b).transform().position());
    }
    int gunfireSounds() {
        int count = 0;
        for (const PlayRecord& r : dynamic_cast<NullAudioBackend&>(AudioSystem::of(world).backend()).played())
            if (r.clip == "gunfire" && r.oneShot && r.volumeScale == 2.0f) ++count;
        return count;
    }
    static bool playing(const GameObject& soldier, const std::string& clip) {
        const auto* animation = soldier.getComponent<Animation>();
        return animation && animation->IsPlaying(clip);
    }
    static void flinch(GameObject& soldier) { soldier.getComponent<Animation>()->Play("HitFromFront"); }

    LogCapture log;
    Prefs prefs;
    World world;
    SceneManager& scenes;
};

} // namespace vellorin::testing
