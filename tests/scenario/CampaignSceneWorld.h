// A shipped mission scene (content/) run headless for what that mission adds to the common rules: it starts
// as a returning player would (the first-play help done, armour 0, the first gun, sound on), past the briefing
// through its skip button. Shots go through the fixture's finger helpers (MissionWorld).
#pragma once

#include <string>
#include <vector>

#include "scenario/MissionWorld.h"

#include "engine/physics/BoxCollider.h"

namespace vellorin::testing {

class CampaignSceneWorld : public MissionWorld {
protected:
    CampaignSceneWorld() : MissionWorld(VELLORIN_CONTENT_DIR) {}

    void begin(const std::string& scene) {
        startReturning(0, scene);
        skipBriefing();
    }

    // Every component of this type in the scene, on active objects or not.
    template <class C>
    std::vector<C*> all() {
        std::vector<C*> found;
        for (const auto& o : world.objects())
            for (const auto& c : o->components())
                if (auto* typed = dynamic_cast<C*>(c.get())) found.push_back(typed);
        return found;
    }

    // The first part under `root` carrying this tag.
    static GameObject* partTagged(GameObject& root, const std::string& tag) {
        if (root.compareTag(tag)) return &root;
        for (Transform* child : root.transform().children())
            if (GameObject* found = partTagged(child->gameObject(), tag)) return found;
        return nullptr;
    }
    // The middle of a part's box collider, or its origin.
    static glm::vec3 middleOf(GameObject& part) {
        if (const auto* box = part.getComponent<BoxCollider>()) return part.transform().transformPoint(box->center);
        return part.transform().position();
    }
};

} // namespace vellorin::testing
