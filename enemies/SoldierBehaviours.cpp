/*
 * Finds a soldier's components by registered type name, turns a transform by heading alone and
 * steps a timed clip cycle. The cycle keeps no state here: the caller owns the index, and each
 * step schedules the next through the caller's own "NextAnimation", which has to call back in for
 * the cycle to go on.
 */
#include "enemies/SoldierBehaviours.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/base/TypeRegistry.h"
#include "engine/kit/KitSpawn.h"

namespace vellorin {

Component* behaviourOf(const GameObject* soldier, std::string_view typeName) {
    if (!soldier) return nullptr;
    // The name must match exactly, and the first match in component order wins.
    for (const auto& component : soldier->components())
        if (component->type().name == typeName) return component.get();
    return nullptr;
}

bool setBehaviourEnabled(const GameObject* soldier, std::string_view typeName, bool enabled) {
    Component* behaviour = behaviourOf(soldier, typeName);
    if (!behaviour) return false;
    behaviour->setEnabled(enabled);
    return true;
}

void turnHeadingToward(Transform& self, const glm::vec3& target, float factor) {
    const glm::vec3 toward = target - self.position();
    // One NaN or infinite component makes the sum non-finite, so a single test covers all three.
    // The second test drops targets closer than 1e-6 units (1e-12 squared), which give no
    // direction to look in.
    if (!std::isfinite(toward.x + toward.y + toward.z) || glm::dot(toward, toward) < 1e-12f) return;
    const glm::quat turned = glm::slerp(self.rotation(), lookRotation(toward), std::clamp(factor, 0.0f, 1.0f));
    const glm::vec3 euler = eulerFromQuat(turned);
    // Pitch and roll are zeroed after the blend, so a target above or below does not tilt the
    // soldier.
    self.setEulerAngles({0.0f, euler.y, 0.0f});
}

void nextCycleClip(Component& self, const std::vector<ClipRef>& clips, const std::vector<int>& timers, int& index,
                   const char* clipsField) {
    const std::string where = self.type().name + " on \"" + self.gameObject().name() + "\": ";
    if (timers.empty()) {
        Log::error(where + "field \"timers\": no clip time");
        return;
    }
    if (clips.size() < timers.size()) {
        Log::error(where + "field \"" + clipsField + "\": fewer clips than timers");
        return;
    }
    // With 3 timers the steps use 0, 1, 2; the fourth arrives with 3 and goes back to 0. A
    // negative index is also reset.
    if (index < 0 || index >= static_cast<int>(timers.size())) index = 0;
    const auto at = static_cast<std::size_t>(index);
    if (auto* animation = self.getComponent<Animation>()) animation->CrossFade(clips[at].name(), 0.7f);
    self.invoke("NextAnimation", static_cast<float>(std::max(timers[at], 0)));
    index += 1;
}

} // namespace vellorin
