// The base hit receiver: root look-up, health damage, impact sounds and the decay effect.
#include "engine/kit/HitReceiver.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/base/World.h"
#include "engine/kit/FlyingBullet.h"
#include "engine/kit/KitRules.h"
#include "engine/kit/KitSpawn.h"
#include "engine/kit/RagdollHealth.h"
#include "engine/physics/RaycastHit.h"

namespace vellorin {

void HitReceiver::describe(Describe<HitReceiver>& d) {
    d.field<&HitReceiver::ParticleHit>("ParticleHit")
     .field<&HitReceiver::RootObject>("RootObject")
     .field<&HitReceiver::DecayFX>("DecayFX")
     .field<&HitReceiver::DecayDuration>("DecayDuration")
     .field<&HitReceiver::Sounds>("Sounds");
}

GameObject& HitReceiver::root() const {
    if (RootObject) return *RootObject;
    return transform().root().gameObject();
}

void HitReceiver::AddAudio(const glm::vec3& point) {
    if (Sounds.empty() || !KitRules::current().soundOn(world())) return;
    // The pick indexes Sounds directly, so this relies on range leaving out its upper bound: 3
    // sounds need a pick of 0, 1 or 2.
    const int pick = world().random().range(0, static_cast<int>(Sounds.size()));
    AudioSource::PlayClipAtPoint(world(), Sounds[static_cast<std::size_t>(pick)], point);
}

void HitReceiver::OnHit(const RaycastHit& hit, FlyingBullet& bullet) {
    damageRoot(bullet);
    AddAudio(hit.point);
    spawnDecay(hit, bullet);
}

void HitReceiver::damageRoot(const FlyingBullet& bullet) {
    // Health is looked for on the root only, not on the struck limb. The push is the bullet's
    // direction scaled by HitForce.
    if (auto* health = root().getComponent<RagdollHealth>())
        health->ApplyDamage(bullet.Damage, bullet.direction() * static_cast<float>(bullet.HitForce),
                            world().random().range(0, 2));
}

void HitReceiver::spawnDecay(const RaycastHit& hit, const FlyingBullet& bullet) {
    if (!DecayFX) return;
    // For a level flight along (0, 0, 1) this gives (0, -0.5, 1), about 27 degrees below the
    // horizontal; lookRotation normalizes it.
    const glm::vec3 facing = bullet.direction() - 0.5f * glm::vec3(0, 1, 0);
    // spawnTemplate keeps a clone forever when its life span is negative, so a DecayDuration of -1
    // is raised to 0 and the effect still gets removed.
    spawnTemplate(world(), DecayFX, hit.point, lookRotation(facing), std::max(0.0f, DecayDuration));
}

} // namespace vellorin
