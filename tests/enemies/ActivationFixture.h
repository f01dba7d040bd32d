// Shared set-up for the wake-up and death tests: a world on the activation fixture content, the first-shot
// flag cleared around each test, and stand-in patrol and assault behaviours that carry the type names the
// soldiers' real behaviours are registered under (kept in a registry of their own, so nothing global changes).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MissionState.h"
#include "enemies/SoldierBehaviours.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipRef.h"
#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "WorldSteps.h"

namespace vellorin::activation_test {

using vellorin::testing::frame;

// Gives tests a world with fresh mission state and a throwaway preference store, plus helpers that
// equip soldiers with behaviours that do nothing. patrolOf and assaultOf look a type up by name in
// the private registry, attach it and set its enabled flag, so a test can watch that flag change
// without any real movement or shooting. Time passes only when a test steps the world, directly or
// through run.
struct PatrolStandIn : Component {
    static void describe(Describe<PatrolStandIn>&) {}
};
struct AssaultStandIn : Component {
    static void describe(Describe<AssaultStandIn>&) {}
};

// Built once, on the first call, by the lambda that is invoked in place. Returning a reference to
// the static keeps the registered types alive for the whole process.
inline TypeRegistry& standIns() {
    static TypeRegistry registry = [] {
        TypeRegistry r;
        r.add<PatrolStandIn>(std::string(patrolBehaviour));
        r.add<AssaultStandIn>(std::string(assaultBehaviour));
        return r;
    }();
    return registry;
}

class ActivationWorld : public ::testing::Test {
protected:
    ActivationWorld() {
        registerGameTypes(TypeRegistry::global());
        setUpWorld(world, VELLORIN_TEST_FIXTURES "/activation");
        world.setPrefs(&prefs);
        MissionState::reset();
    }
    // The mission state outlives the fixture, so it is reset here as well as in the constructor;
    // otherwise one test's flags could reach a test that uses another fixture.
    ~ActivationWorld() override { MissionState::reset(); }

    Component& patrolOf(GameObject& soldier, bool enabled = true) { return add(soldier, patrolBehaviour, enabled); }
    Component& assaultOf(GameObject& soldier, bool enabled = true) { return add(soldier, assaultBehaviour, enabled); }

    static ClipRef clip(const std::string& name, float length = 1.0f) {
        auto made = std::make_shared<AnimationClip>();
        made->name = name;
        made->length = length;
        return ClipRef{made};
    }
    static Animation& animate(GameObject& object, const std::vector<ClipRef>& clips) {
        auto& animation = object.addComponent<Animation>();
        for (const ClipRef& c : clips) animation.AddClip(c.clip);
        return animation;
    }
    void run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole step. A quotient of 5.9999 gives
        // 6 steps, where plain truncation would give 5.
        for (int i = 0; i < static_cast<int>(seconds / frame + 0.5f); ++i) world.step(frame);
    }
    GameObject& named(const std::string& name) {
        GameObject* found = world.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // Declared before world, so it is built first and destroyed last; the world is given its
    // address.
    Prefs prefs = Prefs::inMemory();
    World world;

private:
    static Component& add(GameObject& soldier, std::string_view name, bool enabled) {
        // The name must be one of the two registered in standIns(), since the lookup result is
        // dereferenced directly.
        Component& behaviour = soldier.addComponent(*standIns().find(name));
        behaviour.setEnabled(enabled);
        return behaviour;
    }
};

} // namespace vellorin::activation_test
