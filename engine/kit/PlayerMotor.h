// The marksman's body at the vantage point: looking around (yaw on its own object, pitch on the camera below
// it, within pitch limits), small moves about the spot it started on, and the recoil kick of a shot that
// throws the view up and settles back.
#pragma once

#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Camera;

class PlayerMotor : public Component {
public:
    static void describe(Describe<PlayerMotor>& d);

    float lookSensitivity = 0.15f; // degrees per pixel dragged, at the camera's starting field of view
    float minimumPitch = -60.0f;   // degrees; negative looks up
    float maximumPitch = 60.0f;    // degrees; positive looks down
    float moveSpeed = 1.5f;        // units per second at full stick
    float moveRange = 2.0f;        // how far its own moves may take it from where it started, units
    float kickSpeed = 150.0f;      // degrees per second the view rises by while a kick comes in
    float recoilRecovery = 6.0f;   // share of the risen kick that settles per second
    float maximumRecoil = 20.0f;   // degrees the kicks may pile up to

    // Turns the view by a drag in screen pixels (right and up are positive, as touches report them).
    void Look(glm::vec2 dragPixels);
    // Moves along the ground: x to the right, y forward, each -1 .. 1, for this frame's time.
    void Move(glm::vec2 direction);
    // The recoil of a shot: over the next frames the view is kicked up by `amount` degrees, then recovers.
    // The frame of the shot still looks where it was aimed.
    void Stun(float amount);

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    float recoil() const { return recoil_; }           // degrees the view is kicked up now
    float pendingKick() const { return pendingKick_; } // degrees still to come
    // The pitch the camera shows: the aimed pitch less the kick, within the limits.
    float viewPitch() const;

    void Awake() override;
    void Update() override;

private:
    void apply();
    float sensitivityNow() const;
    std::pair<float, float> pitchLimits() const;

    Ref<GameObject> pitchPivot_;
    Ref<Camera> camera_;
    float startFieldOfView_ = 60.0f;
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float recoil_ = 0.0f;
    float pendingKick_ = 0.0f;
    glm::vec3 moved_{0.0f};
};

} // namespace vellorin
