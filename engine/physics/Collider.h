// The shape an object occupies in the physics world. A collider follows its object's world pose and scale.
// It belongs to the nearest Rigidbody on its object or above it (the body then moves it), or, with none,
// it is static: it stays where its transform puts it. A trigger only reports what enters it.
//
// Scene values and run-time changes of the fields are picked up at the next physics sync (once per frame
// before the physics steps, and at the frame's first ray cast).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/base/Component.h"

class btCollisionShape;

namespace vellorin {

class Rigidbody;
namespace physics_detail {
struct ColliderSlot;
}

class Collider : public Component {
public:
    static void describe(Describe<Collider>& d);
    ~Collider() override;

    bool isTrigger = false;
    // Off for colliders that are only there to be tapped (the mission map's places): which of them are active
    // depends on the save, and nobody walks there.
    bool walkable = true;

    // The body that moves this collider, if any.
    Rigidbody* attachedRigidbody() const;
    // Solid and with no body: it stays put, so it is ground or a wall for the navigation bake.
    bool isNavGeometry() const { return walkable && !isTrigger && !attachedRigidbody(); }

    void OnEnable() override;
    void OnDisable() override;

    // The values the built shape depends on; a change rebuilds it. Compared bit for bit.
    struct ShapeKey {
        std::array<float, 8> values{};
        std::uintptr_t extra = 0;
    };

protected:
    virtual ShapeKey shapeKey() const = 0;
    // The shape for the object's world scale, centred on the collider's own origin; null when it has none.
    // Bad values are reported here, naming the object and field.
    virtual std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const = 0;
    // Offset of the shape from the object's origin, in the object's unscaled local axes.
    virtual glm::vec3 shapeOffset() const { return glm::vec3(0.0f); }
    // Triangle meshes never become part of a moving body's shape.
    virtual bool isConvex() const { return true; }

    // "BoxCollider on "Crate"", for reports.
    std::string where() const;
    // A length read from content: a bad one (not finite, negative) is reported and replaced.
    float checkedLength(const char* field, float value) const;
    glm::vec3 checkedLengths(const char* field, const glm::vec3& value) const;
    glm::vec3 checkedOffset(const char* field, const glm::vec3& value) const;

private:
    friend class PhysicsScene;
    physics_detail::ColliderSlot* slot_ = nullptr;
};

} // namespace vellorin
