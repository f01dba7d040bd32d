// What the wake-up and hand-over components share: a soldier's patrol and assault behaviours reached by their
// type names (they are switched on and off, never called), the heading-only turn a soldier makes toward what
// he faces, and the timed cycle of idle or speech clips that lasts until the first shot.
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/ClipRef.h"

namespace vellorin {

class Component;
class GameObject;
class Transform;

inline constexpr std::string_view patrolBehaviour = "EnemypetrolAI";
inline constexpr std::string_view assaultBehaviour = "MobileAttackEnemyAI";

// The first component of `soldier` registered under `typeName`; null when there is none (or no soldier).
Component* behaviourOf(const GameObject* soldier, std::string_view typeName);
// Switches that behaviour if the soldier has it; false when he has none.
bool setBehaviourEnabled(const GameObject* soldier, std::string_view typeName, bool enabled);

// Rotates toward looking at `target` by the fraction `factor` of the way, then keeps only the heading.
void turnHeadingToward(Transform& self, const glm::vec3& target, float factor);

// One step of a clip cycle: wraps `index` on the number of timers, cross-fades to clips[index] over 0.7 s,
// asks `self` to call "NextAnimation" again after timers[index] seconds and moves `index` on.
// Bad lists (no timers, fewer clips than timers) are logged naming `self`'s object and end the cycle.
void nextCycleClip(Component& self, const std::vector<ClipRef>& clips, const std::vector<int>& timers, int& index,
                   const char* clipsField);

} // namespace vellorin
