// The bullet kit's hit receiver: what a flying bullet calls on an object it strikes. It carries the impact
// effect for that object, the object whose health takes the damage, a decal-like effect left behind and the
// impact sounds. Game receivers derive from it and override OnHit.
//
// A receiver answers for the colliders of its own object and of its children that have no receiver of
// their own, so a limb made of several colliders needs only one.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"

namespace vellorin {

class FlyingBullet;
struct RaycastHit;

class HitReceiver : public Component {
public:
    static void describe(Describe<HitReceiver>& d);

    TemplateRef ParticleHit;     // impact effect made where a bullet strikes this receiver; optional
    Ref<GameObject> RootObject;  // the object the receiver belongs to; unset: the top of this hierarchy
    TemplateRef DecayFX;         // effect left at the hit point, e.g. a blood spray; optional
    float DecayDuration = 5.0f;  // seconds the DecayFX clone lives
    std::vector<AudioClipPtr> Sounds; // one is picked at random for each hit

    // Plays one of Sounds at `point`, when sound is switched on.
    void AddAudio(const glm::vec3& point);

    // Called once for each bullet that strikes this receiver. The kit's own reaction: damage to the
    // root's health, a sound, and the decay effect.
    virtual void OnHit(const RaycastHit& hit, FlyingBullet& bullet);

    GameObject& root() const;

protected:
    // Hands the bullet's damage to a RagdollHealth on the root, if it has one.
    void damageRoot(const FlyingBullet& bullet);
    // DecayFX at the hit point, facing along the flight and a little downward, for DecayDuration seconds.
    void spawnDecay(const RaycastHit& hit, const FlyingBullet& bullet);
};

// Sound effects play only while the stored "SoundOn" reads exactly "True".
bool soundOn(World& world);

} // namespace vellorin
