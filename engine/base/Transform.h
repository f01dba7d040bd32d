// Position, rotation and scale of an object, relative to its parent, with world values derived on demand.
// Axes: +X right, +Y up, +Z forward. Rotations are unit quaternions; Euler angles are degrees applied
// Z, then X, then Y, so a positive yaw turns forward (+Z) toward right (+X) and a positive pitch looks down.
#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace vellorin {

class GameObject;

glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& rotation);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& position);
    void setLocalRotation(const glm::quat& rotation);
    void setLocalScale(const glm::vec3& scale);
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(const glm::vec3& position);
    void setRotation(const glm::quat& rotation);
    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    // The product of the scales up the hierarchy; exact only without rotated, non-uniformly scaled parents.
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;

    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }
    // Rotates about the object's own axes by Euler degrees.
    void rotate(const glm::vec3& degrees) { setLocalRotation(localRotation_ * quatFromEuler(degrees)); }
    // Turns forward toward the target, keeping `worldUp` as up as far as possible.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* find(std::string_view childName) const;
    // With keepWorldPose the object stays where it is on screen; otherwise its local values are kept.
    void setParent(Transform* newParent, bool keepWorldPose = true);
    void detach() { setParent(nullptr, true); }
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();

private:
    friend class GameObject; // unlinks itself from parent and children when destroyed
    void markDirty();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
};

} // namespace vellorin
