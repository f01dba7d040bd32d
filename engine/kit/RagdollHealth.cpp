// Hit points and the three ways a figure dies: a death clip, a ragdoll, or a plain topple.
#include "engine/kit/RagdollHealth.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/base/Finite.h"
#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/physics/Rigidbody.h"

namespace vellorin {

namespace {

template <class T, class F>
void forEachInHierarchy(GameObject& object, F&& visit) {
    for (T* found : object.getComponents<T>()) visit(*found);
    for (Transform* child : object.transform().children()) forEachInHierarchy<T>(child->gameObject(), visit);
}

} // namespace

void RagdollHealth::describe(Describe<RagdollHealth>& d) {
    d.field<&RagdollHealth::HP>("HP")
     .field<&RagdollHealth::DeadAnimations>("DeadAnimations")
     .field<&RagdollHealth::ToppleTime>("ToppleTime");
}

void RagdollHealth::ApplyDamage(int damage, const glm::vec3& velocity, int deadIndex) {
    if (dead_) return;
    HP -= std::max(0, damage);
    if (HP <= 0) {
        HP = 0;
        die(finite(velocity) ? velocity : glm::vec3(0.0f), deadIndex);
    }
}

void RagdollHealth::die(const glm::vec3& velocity, int deadIndex) {
    dead_ = true;
    if (playDeathClip(deadIndex)) return;
    if (!goLimp(velocity)) startTopple(velocity);
}

bool RagdollHealth::playDeathClip(int deadIndex) {
    if (deadIndex < 0 || deadIndex >= static_cast<int>(DeadAnimations.size())) return false;
    auto* animation = gameObject().getComponentInChildren<Animation>();
    return animation && animation->Play(DeadAnimations[static_cast<std::size_t>(deadIndex)]);
}

bool RagdollHealth::goLimp(const glm::vec3& velocity) {
    bool any = false;
    forEachInHierarchy<Rigidbody>(gameObject(), [&](Rigidbody& body) {
        any = true;
        body.isKinematic = false;
        body.AddForce(velocity, ForceMode::VelocityChange);
    });
    // A playing clip would pose the limbs over the simulation.
    if (any) forEachInHierarchy<Animation>(gameObject(), [](Animation& a) { a.setEnabled(false); });
    return any;
}

void RagdollHealth::startTopple(const glm::vec3& velocity) {
    glm::vec3 away(velocity.x, 0.0f, velocity.z);
    if (glm::length(away) < 1e-6f) away = -transform().forward() * glm::vec3(1, 0, 1);
    if (glm::length(away) < 1e-6f) away = glm::vec3(0, 0, -1);
    // Turning about up × away brings the figure's up onto the direction of the shot.
    const glm::vec3 axis = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::normalize(away)));
    standing_ = transform().rotation();
    fallen_ = glm::angleAxis(glm::radians(90.0f), axis) * standing_;
    toppled_ = 0.0f;
    toppling_ = true;
}

void RagdollHealth::Update() {
    if (!toppling_) return;
    toppled_ += world().time().deltaTime;
    const float t = ToppleTime > 0.0f ? std::clamp(toppled_ / ToppleTime, 0.0f, 1.0f) : 1.0f;
    // Slow at first, then faster, as a falling body does.
    transform().setRotation(glm::slerp(standing_, fallen_, t * t));
    if (t >= 1.0f) toppling_ = false;
}

} // namespace vellorin
