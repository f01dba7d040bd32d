// A real mission scene of content/ run headless, played the way a finger would: the briefing skipped by its
// button, the view turned by drags in the aim area onto a part of a named figure, the fire area tapped.
#pragma once

#include "scenario/MissionWorld.h"

#include <glm/geometric.hpp>

#include "engine/kit/Gun.h"
#include "engine/physics/BoxCollider.h"

namespace vellorin::testing {

class MissionScene : public MissionWorld {
protected:
    MissionScene() : MissionWorld(VELLORIN_CONTENT_DIR) {}

    void begin(const std::string& scene, int armour) { startReturning(armour, scene); }

    float apart(const std::string& a, const std::string& b) {
        return glm::distance(object(a).transform().position(), object(b).transform().position());
    }

    // Where a ray should go to strike this part: the middle of its box, or its origin.
    static glm::vec3 aimPoint(GameObject& part) {
        if (const auto* box = part.getComponent<BoxCollider>()) return part.transform().transformPoint(box->center);
        return part.transform().position();
    }
    static GameObject* partTagged(Transform& under, const std::string& tag) {
        if (under.gameObject().compareTag(tag)) return &under.gameObject();
        for (Transform* child : under.children())
            if (GameObject* found = partTagged(*child, tag)) return found;
        return nullptr;
    }

    // Aims at the first part of `name` tagged `tag` (the figure itself for a one-piece target) and fires;
    // true once the object is gone. The wait runs until a cinematic bullet's camera has handed the view back.
    bool shoot(const std::string& name, const std::string& tag) {
        GameObject* target = world.find(name);
        GameObject* part = target ? partTagged(target->transform(), tag) : nullptr;
        if (!part) return false;
        aimAt(aimPoint(*part));
        tapFire();
        const bool gone = runUntil([&] { return !world.find(name); }, 3.0f) > 0.0f;
        runUntil([&] { return !world.findWithTag("myActionCam"); }, 20.0f);
        runUntil([] { return Gun::instance && !Gun::instance->cycling(); }, 4.0f);
        return gone;
    }
    // A shot into the sky: the first shot of the mission, which alerts everyone and hits nobody.
    void shootAtNothing() {
        aimAt(object("FPSCamera").transform().position() + glm::vec3(0.0f, 30.0f, 60.0f));
        tapFire();
        step();
    }
};

} // namespace vellorin::testing
