/*
 * Turns drags, stick input and shot kicks into the rotation of a body and its camera and into
 * small steps over the ground. Look() changes the aimed yaw and pitch, while Stun() only queues a
 * kick that Update() feeds into a separate recoil angle and later lets decay. Aim and recoil meet
 * only in viewPitch(), so a settled kick leaves the aim where the player put it. apply() then
 * overwrites the local rotations. Awake() has to come first: it finds the camera and reads the
 * starting angles.
 */
#include "engine/kit/PlayerMotor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/render/Camera.h"

namespace vellorin {
namespace {

constexpr float defaultPitchLimit = 60.0f;

// Euler angles come back as 0 .. 360; the motor works in -180 .. 180.
float signedDegrees(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

} // namespace

void PlayerMotor::describe(Describe<PlayerMotor>& d) {
    d.field<&PlayerMotor::lookSensitivity>("lookSensitivity")
        .field<&PlayerMotor::minimumPitch>("minimumPitch")
        .field<&PlayerMotor::maximumPitch>("maximumPitch")
        .field<&PlayerMotor::moveSpeed>("moveSpeed")
        .field<&PlayerMotor::moveRange>("moveRange")
        .field<&PlayerMotor::kickSpeed>("kickSpeed")
        .field<&PlayerMotor::recoilRecovery>("recoilRecovery")
        .field<&PlayerMotor::maximumRecoil>("maximumRecoil")
        .op<&PlayerMotor::Stun>("Stun");
}

void PlayerMotor::Awake() {
    // The camera rig hangs below the body; pitch goes on the camera's object so the body only turns.
    camera_ = gameObject().getComponentInChildren<Camera>(true);
    if (camera_) {
        pitchPivot_ = Ref<GameObject>(&camera_->gameObject());
        startFieldOfView_ = camera_->fieldOfView;
    } else {
        pitchPivot_ = Ref<GameObject>(&gameObject());
        Log::warning("PlayerMotor on \"" + gameObject().name() + "\": no camera below it; it pitches itself");
    }
    yaw_ = signedDegrees(transform().localEulerAngles().y);
    // A camera tilted up by 10 degrees reads as 350; unsigned, the clamp in Look() would throw it
    // to 60 instead of keeping -10.
    pitch_ = signedDegrees(pitchPivot_->transform().localEulerAngles().x);
    const auto [lo, hi] = pitchLimits();
    if (lo != minimumPitch || hi != maximumPitch)
        Log::error("PlayerMotor on \"" + gameObject().name() +
                   "\": minimumPitch/maximumPitch must be finite with minimum <= maximum; using -60 .. 60");
}

// The first value is never above the second, which std::clamp requires of its bounds.
std::pair<float, float> PlayerMotor::pitchLimits() const {
    if (std::isfinite(minimumPitch) && std::isfinite(maximumPitch) && minimumPitch <= maximumPitch)
        return {minimumPitch, maximumPitch};
    return {-defaultPitchLimit, defaultPitchLimit};
}

float PlayerMotor::viewPitch() const {
    const auto [lo, hi] = pitchLimits();
    // With pitch_ at -50 and recoil_ at 20 the view is held at -60, and it stays there until the
    // recoil falls below 10.
    return std::clamp(pitch_ - recoil_, lo, hi);
}

float PlayerMotor::sensitivityNow() const {
    // A zoomed scope narrows the view; the aim slows with it so the picture moves as much per pixel.
    const float base = finiteOr(lookSensitivity, 0.0f);
    if (!camera_ || !(startFieldOfView_ > 0.0f)) return base;
    // Zoomed from 60 degrees to 15, the factor is 0.25, so 0.15 becomes 0.0375 degrees per pixel.
    // A view wider than at the start turns no faster than the base.
    return base * std::clamp(camera_->fieldOfView / startFieldOfView_, 0.0f, 1.0f);
}

void PlayerMotor::Look(glm::vec2 dragPixels) {
    if (!std::isfinite(dragPixels.x) || !std::isfinite(dragPixels.y)) return;
    const float s = sensitivityNow();
    // Wraps into -180 .. 180, so 170 plus 20 gives -170 and the angle never grows large enough to
    // lose precision.
    yaw_ = std::remainder(yaw_ + dragPixels.x * s, 360.0f);
    pitch_ -= dragPixels.y * s;
    const auto [lo, hi] = pitchLimits();
    pitch_ = std::clamp(pitch_, lo, hi);
    apply();
}

void PlayerMotor::Move(glm::vec2 direction) {
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y)) return;
    // Only longer input is shortened, so a diagonal is no faster than straight ahead and a
    // half-pushed stick still moves at half speed.
    if (glm::length(direction) > 1.0f) direction = glm::normalize(direction);
    const float yawRadians = glm::radians(yaw_);
    const glm::vec3 right{std::cos(yawRadians), 0.0f, -std::sin(yawRadians)};
    const glm::vec3 forward{std::sin(yawRadians), 0.0f, std::cos(yawRadians)};
    const float step = finiteOr(moveSpeed, 0.0f) * world().time().deltaTime;
    glm::vec3 wanted = moved_ + (right * direction.x + forward * direction.y) * step;
    // Only the motor's own moves are held to the range; other movers of the rig keep their offsets.
    const float range = std::max(finiteOr(moveRange, 0.0f), 0.0f);
    // A range of 2 scales an offset of 2.5 by 0.8. The division is reached only with a length
    // above zero, even when the range is 0.
    if (const float length = glm::length(wanted); length > range) wanted *= range / length;
    transform().translate(wanted - moved_);
    moved_ = wanted;
}

void PlayerMotor::Stun(float amount) {
    if (!std::isfinite(amount) || amount <= 0.0f) return;
    // Queued degrees count as well: with a maximum of 20, 12 risen and 5 pending, a kick of 10
    // adds only 3.
    const float room = std::max(finiteOr(maximumRecoil, 0.0f), 0.0f) - recoil_ - pendingKick_;
    pendingKick_ += std::clamp(amount, 0.0f, std::max(room, 0.0f));
}

void PlayerMotor::Update() {
    const float dt = world().time().deltaTime;
    if (pendingKick_ > 0.0f) {
        // The kick comes in whole before the view starts to settle.
        const float rise = std::min(pendingKick_, std::max(finiteOr(kickSpeed, 0.0f), 0.0f) * dt);
        pendingKick_ = rise > 0.0f ? pendingKick_ - rise : 0.0f; // a motor that cannot rise drops the kick
        recoil_ += rise;
    } else if (recoil_ > 0.0f) {
        // Exponential decay depends on the time passed, not on how many frames it was cut into.
        recoil_ *= std::exp(-std::max(finiteOr(recoilRecovery, 0.0f), 0.0f) * dt);
        if (recoil_ < 0.01f) recoil_ = 0.0f;
    }
    apply();
}

void PlayerMotor::apply() {
    if (!pitchPivot_) return;
    if (pitchPivot_.get() == &gameObject()) {
        // Both angles go in one call here, because a second call on the same object would wipe out
        // the first.
        transform().setLocalEulerAngles({viewPitch(), yaw_, 0.0f});
        return;
    }
    transform().setLocalEulerAngles({0.0f, yaw_, 0.0f});
    pitchPivot_->transform().setLocalEulerAngles({viewPitch(), 0.0f, 0.0f});
}

} // namespace vellorin
