// The bullet of the bullet-camera kit. It flies along its own forward axis at `Speed`; each frame it casts
// one ray over the stretch it covers and takes every collider on that stretch in order:
//   - a receiver (HitReceiver on the struck object or above it) is called with OnHit and leaves its own
//     ParticleHit; the bullet flies on through `PassThrough` receivers and ends on the next one;
//   - any other solid surface leaves the effect of its material tag and ends the bullet;
//   - a struck dynamic rigid body is pushed along the flight by `HitForce`.
// It also ends once it has flown `LifeTime` seconds. Flight time counts only while the component is
// enabled, so a bullet can wait switched off (the bullet camera enables its own when the shot starts).
// It carries its bullet cameras: the objects below it tagged "myActionCam". When it ends, one still riding
// is left behind in the world; unless the last hit was on a head ("EnemyHead") there is no kill to watch,
// and each camera it carried, riding or already parked, is told to hand the view back at once
// ("CameraRestore").
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"

namespace vellorin {

class Collider;
class HitReceiver;
struct RaycastHit;

// The tag of the cameras that ride on a bullet (the bullet camera).
inline constexpr const char* bulletCameraTag = "myActionCam";

class FlyingBullet : public Component {
public:
    static void describe(Describe<FlyingBullet>& d);

    float Speed = 300.0f;  // units per second of game time
    int Damage = 10;       // handed to the struck figure's health
    int HitForce = 100;    // impulse on a struck body (newton seconds), and the figure's death push
    float LifeTime = 3.0f; // seconds of flight before the bullet ends by itself
    int PassThrough = 0;   // receivers flown through before the bullet ends on the next

    // Impact effects by the struck surface's tag. Without ParticleHit no surface effect appears at all.
    TemplateRef ParticleHit; // "DirtAndDust", and the gate for the rest
    TemplateRef SnowHit;     // "Snow"
    TemplateRef WoodHit;     // "Wood"
    TemplateRef ConcreteHit; // "Concrete"
    TemplateRef RedRockHit;  // "RedRock"
    TemplateRef MetalHit;    // "Metal"

    static constexpr float impactLifeSeconds = 7.0f;

    glm::vec3 direction() const; // the flight: the bullet's forward axis
    bool ended() const { return ended_; }
    // Tag of the last thing struck: the receiver's object, or the surface ("" before any). The bullet camera
    // keeps its close-up when a bullet ends on a head.
    const std::string& lastHitTag() const { return lastHitTag_; }
    // The bullet cameras it set off with, riding on it still or left behind to watch.
    const std::vector<Ref<GameObject>>& cameras() const { return cameras_; }

    void Awake() override;
    void Update() override;

private:
    bool usable() const; // logs the field that is not
    // True when the bullet ends on this hit.
    bool strike(const RaycastHit& hit);
    bool ownCollider(const RaycastHit& hit) const;
    void push(const RaycastHit& hit) const;
    void impactEffect(const RaycastHit& hit, const HitReceiver* receiver) const;
    const TemplateRef* surfaceEffect(const std::string& tag) const;
    void end(const glm::vec3& where);
    void collectCameras();
    void releaseCameras();

    float flown_ = 0.0f;
    int passed_ = 0;
    bool ended_ = false;
    std::string lastHitTag_;
    std::vector<Ref<Collider>> struck_; // each collider is struck once
    std::vector<Ref<GameObject>> cameras_;
};

} // namespace vellorin
