// Shared soldier pieces: heading-only turns, arrival, point waits, gunfire and flinch-aware clip starts.
#include "enemies/SoldierMoves.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/PrefKeys.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/kit/KitSpawn.h"

namespace vellorin::soldier {

void turnToward(Transform& self, const glm::vec3& target, float dt) {
    const glm::vec3 toTarget = target - self.position();
    // Standing on the target leaves no direction to face, so the rotation is kept.
    if (glm::length(toTarget) < 1e-4f) return;
    // At 60 frames per second the share is 6 / 60 = 0.1 of the remaining turn; from a frame of
    // about 0.17 s on it is clamped to 1, so a slow frame cannot overshoot.
    const glm::quat turned = glm::slerp(self.rotation(), lookRotation(toTarget), std::clamp(6.0f * dt, 0.0f, 1.0f));
    self.setEulerAngles({0.0f, eulerFromQuat(turned).y, 0.0f});
}

bool reached(const glm::vec3& at, const glm::vec3& point, float radius) {
    // Height is tested apart from the ground distance: a point 3 units overhead is 0 across, yet
    // it does not count as reached.
    const float across = std::hypot(point.x - at.x, point.z - at.z);
    return across <= radius && std::abs(point.y - at.y) <= arrivalHeightTolerance;
}

int waitSeconds(Random& random, int least, int most) {
    // With 2 and 5 the result is 2, 3 or 4; with 5 and 5, or 5 and 2, it is `least`, and nothing
    // is drawn from the random source.
    return most > least ? random.range(least, most) : least;
}

bool flinching(const Animation* animation) {
    return animation && animation->IsPlaying(flinchClip);
}

void crossFade(Animation* animation, const ClipRef& clip, float fade) {
    if (animation && clip) animation->CrossFade(clip.name(), fade);
}

void setShown(const Ref<GameObject>& object, bool shown) {
    // Calls setActive only on a real change, so callers may ask for the same state every frame.
    if (object && object->activeSelf() != shown) object->setActive(shown);
}

void gunfire(Component& owner, const AudioClipPtr& fireSound, bool& startFireAudioLoop) {
    if (!startFireAudioLoop) return;
    Log::debug("playing audio");
    if (soundOn(owner.world().prefs()) && fireSound) {
        if (auto* source = owner.getComponent<AudioSource>()) source->PlayOneShot(fireSound, 2.0f);
    }
    // The flag drops even when nothing was played, so the muted gun keeps the same rhythm. A 1.2 s
    // clip re-arms after 2.0 s, a missing one after 0.8 s; the owner must answer to
    // "startFireAudioLoopTrue", as nothing here raises the flag again.
    startFireAudioLoop = false;
    owner.invoke("startFireAudioLoopTrue", (fireSound ? fireSound->length() : 0.0f) + 0.8f);
}

void reportMissing(const Component& owner, std::string_view type, std::string_view field, std::string_view what) {
    Log::error(std::string(type) + " on \"" + owner.gameObject().name() + "\": field \"" + std::string(field) +
               "\": " + std::string(what));
}

} // namespace vellorin::soldier
