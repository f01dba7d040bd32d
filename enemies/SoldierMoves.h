// Small pieces the soldier behaviours share: turning to face the player by heading only, arrival at a point,
// the whole-second wait at a patrol or attack point, the gunfire sound with its re-arm gap, and clip starts that respect the
// hit receiver's flinch.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/anim/ClipRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Animation;
class Component;
class GameObject;
class Random;
class Transform;

namespace soldier {

// The clip the hit receiver plays on a non-lethal hit; while it plays the soldier starts no other clip.
inline constexpr std::string_view flinchClip = "HitFromFront";
// The crouched look-around clip that both the walk and the gun treat as crouching.
inline constexpr std::string_view crouchClip = "mp40LookingAroundSquat";

// Turns toward `target` by a 6 × dt share of the way, keeping only the heading so the soldier stays upright.
void turnToward(Transform& self, const glm::vec3& target, float dt);

// How far above or below a point a soldier may stand and still be there: points are placed by hand while the
// agent rides on the navigation surface, and a floor above or below is at least a storey away.
inline constexpr float arrivalHeightTolerance = 1.0f;

// Whether a soldier at `at` has reached `point`: within `radius` in the ground plane (the agent halts just
// inside its stopping distance measured there) and within the height tolerance.
bool reached(const glm::vec3& at, const glm::vec3& point, float radius);

// Whole seconds from `least` up to but not including `most`; `least` itself when the range is empty.
int waitSeconds(Random& random, int least, int most);

bool flinching(const Animation* animation);

// Cross-fades to `clip`, stopping every other clip; an unset clip or a missing player changes nothing.
void crossFade(Animation* animation, const ClipRef& clip, float fade);

void setShown(const Ref<GameObject>& object, bool shown);

// Plays the gunfire once at volume scale 2 when the sound is on and the loop flag allows it, then holds the
// flag down for the clip's length + 0.8 s through the owner's delayed call "startFireAudioLoopTrue".
void gunfire(Component& owner, const AudioClipPtr& fireSound, bool& startFireAudioLoop);

// One error line naming the object and the field, for content that is missing.
void reportMissing(const Component& owner, std::string_view type, std::string_view field, std::string_view what);

} // namespace soldier
} // namespace vellorin
