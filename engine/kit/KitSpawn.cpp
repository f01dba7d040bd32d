// Cloning templates at a pose and turning rotations toward a direction, for impacts and replacements.
#include "engine/kit/KitSpawn.h"

#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/base/World.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

namespace {
// A pose entry of a template's root: three numbers, or absent.
glm::vec3 vectorOr(const nlohmann::json& entry, const char* key, const glm::vec3& fallback) {
    const auto it = entry.find(key);
    // All or nothing: [1, 2] or [1, "x", 3] yields the whole fallback, never a partly read vector.
    if (it == entry.end() || !it->is_array() || it->size() != 3) return fallback;
    for (const auto& n : *it)
        if (!n.is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Keeps normalize away from zero, nearly zero, infinite and NaN vectors, whose result would spoil
// a rotation.
bool usableDirection(const glm::vec3& v) {
    const float length = glm::length(v);
    return std::isfinite(length) && length > 1e-6f;
}
} // namespace

GameObject* spawnTemplate(World& world, const TemplateRef& ref, const glm::vec3& position, const glm::quat& rotation,
                          float lifeSeconds) {
    if (!ref) return nullptr;
    GameObject* clone = SceneManager::of(world).templates().instantiate(world, ref, position, rotation);
    // A life span of 0 still schedules removal; only a negative one leaves the clone in place.
    if (clone && lifeSeconds >= 0.0f) clone->destroy(lifeSeconds);
    return clone;
}

GameObject* spawnTemplateAtOwnPose(World& world, const TemplateRef& ref) {
    if (!ref) return nullptr;
    TemplateLibrary& templates = SceneManager::of(world).templates();
    // These zeros stand when the document has no root object, or when its entry is absent or
    // malformed.
    glm::vec3 position(0.0f), degrees(0.0f);
    try {
        const nlohmann::json& document = templates.document(ref.name);
        const auto root = document.find("root");
        if (root != document.end() && root->is_object()) {
            position = vectorOr(*root, "position", position);
            degrees = vectorOr(*root, "rotation", degrees);
        }
    } catch (const ContentError& e) {
        Log::error(std::string("cannot clone template \"") + ref.name + "\": " + e.what());
        return nullptr;
    }
    return templates.instantiate(world, ref, position, quatFromEuler(degrees));
}

glm::quat turnedToFace(const glm::quat& rotation, const glm::vec3& forward) {
    if (!usableDirection(forward)) return rotation;
    const glm::vec3 current = rotation * glm::vec3(0, 0, 1);
    // glm::rotation expects unit vectors. Multiplying on the left applies the turn in world space,
    // after the existing rotation: from identity, a forward of (1, 0, 0) gives a quarter turn
    // about the vertical.
    return glm::normalize(glm::rotation(current, glm::normalize(forward)) * rotation);
}

glm::quat lookRotation(const glm::vec3& forward) {
    if (!usableDirection(forward)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    // World up crossed with forward gives the right axis: (0, 1, 0) and (0, 0, 1) give (1, 0, 0).
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
    // Straight up or down is parallel to world up and the product vanishes, so the z axis stands
    // in for it.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    // The columns are right, up and forward. The up axis needs no normalizing, being the product
    // of two perpendicular unit vectors.
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

} // namespace vellorin
