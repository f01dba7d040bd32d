// What the player's bullet does to an enemy, the dog, a civilian, a helicopter or the prison lock.
// An enemy carries one Hit_Body on its root and one on each body-part collider. A part only recognises the
// hit by its own tag and hands the outcome to the root's Hit_Body, which holds the wound state and replaces
// the root by its dead body (or wreck) when it dies. Kills are counted by the dead body, not here.
#pragma once

#include <glm/vec3.hpp>

#include "engine/base/FieldCodec.h"
#include "engine/kit/HitReceiver.h"

namespace vellorin {

class Hit_Body : public HitReceiver {
public:
    static void describe(Describe<Hit_Body>& d);

    TemplateRef deadBodyPrefab;  // dead body, civilian body or helicopter wreck
    Ref<GameObject> deadBody;    // the replacement last made
    glm::vec3 myScale{0.0f};     // the root's local scale, taken when the receiver first runs
    int hitCounter = 1;          // body hits still needed to kill
    bool allowHit = true;        // false for a moment after a counted body hit
    bool thisOneDead = false;    // killed: later hits do nothing
    TemplateRef HeadShotCanvas;  // banner made on a head shot, at the template's own pose; optional

    static constexpr float hitCooldownSeconds = 0.2f;

    void Start() override;
    void OnHit(const RaycastHit& hit, FlyingBullet& bullet) override;

    // Outcomes, run on the root's receiver.
    void ApplyDamage(); // a body hit; also the "ApplyDamage" message, whose argument does not matter
    void HeadShot();
    void CivilianHit();
    void HeliHit();
    void allowHitTrue() { allowHit = true; }

private:
    void aimBulletCamera(const FlyingBullet& bullet) const;
    void dispatch();
    Hit_Body* rootBody() const;
    void breakLock();
    void die();
    // The replacement at the root's pose with myScale; then the root goes.
    GameObject* replaceRoot();
    // Killed already, or on its way out in this frame: a second bullet must not make a second body.
    bool down() const;
};

} // namespace vellorin
