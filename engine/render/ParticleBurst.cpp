// Throwing, flying and fading the pieces of a burst.
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"

namespace vellorin {
namespace {

// A small generator of its own, started from where the burst is, so each burst scatters differently.
class Scatter {
public:
    // Scatters thin boxes in a cone and flies them until they fade. Start seeds a generator from
    // the burst's position, creates the child objects and places them at full size; Update then
    // moves the stored positions and velocities and passes each piece to place, which writes the
    // result to the scene objects. The pieces' own records, not their transforms, hold the state
    // of the flight.
    explicit Scatter(const glm::vec3& at)
        : state_(std::bit_cast<std::uint32_t>(at.x) * 0x9E3779B97F4A7C15ull ^
                 std::bit_cast<std::uint32_t>(at.y) * 0xC2B2AE3D27D4EB4Full ^ std::bit_cast<std::uint32_t>(at.z)) {}
    // 0 .. 1
    float next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // The shift leaves 24 bits, which a float holds exactly, so the result stays below 1.
        return static_cast<float>((z ^ (z >> 31)) >> 40) / static_cast<float>(1u << 24);
    }

private:
    std::uint64_t state_;
};

glm::vec3 anyPerpendicular(const glm::vec3& axis) {
    // An axis close to Y is crossed with X instead, because the cross product of nearly parallel
    // vectors shrinks to nothing and could not be normalized.
    const glm::vec3 other = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(axis, other));
}

} // namespace

void ParticleBurst::describe(Describe<ParticleBurst>& d) {
    d.field<&ParticleBurst::count>("count")
        .field<&ParticleBurst::speed>("speed")
        .field<&ParticleBurst::spread>("spread")
        .field<&ParticleBurst::gravity>("gravity")
        .field<&ParticleBurst::lifetime>("lifetime")
        .field<&ParticleBurst::size>("size")
        .field<&ParticleBurst::stretch>("stretch")
        .field<&ParticleBurst::color>("color");
}

void ParticleBurst::Start() {
    const glm::vec3 origin = transform().position();
    const glm::vec3 ahead = glm::normalize(transform().forward());
    const glm::vec3 side = anyPerpendicular(ahead);
    const glm::vec3 up = glm::cross(ahead, side);
    // One immutable mesh serves all pieces; only their materials and transforms differ.
    const auto box = MeshLibrary::global().find("primitive:box");
    Scatter scatter(origin);
    for (int i = 0; i < count; ++i) {
        // The square root spreads pieces evenly over the cone's cross-section instead of crowding
        // the middle: a draw of 0.25 with a spread of 35 gives 17.5 degrees, not 8.75.
        const float off = glm::radians(spread) * std::sqrt(scatter.next());
        const float round = 6.2831853f * scatter.next();
        const glm::vec3 direction =
            std::cos(off) * ahead + std::sin(off) * (std::cos(round) * side + std::sin(round) * up);
        GameObject& piece = world().createObject(gameObject().name() + "Piece");
        piece.transform().setParent(&transform(), false);
        piece.addComponent<MeshFilter>().mesh = box;
        piece.addComponent<MeshRenderer>().material.color = color;
        // The draws are taken in a fixed order of angle off axis, angle round it, then speed, so
        // the same position gives the same scatter. Adding a draw changes every later piece.
        pieces_.push_back({Ref<GameObject>(&piece), origin, direction * speed * (0.5f + 0.5f * scatter.next())});
        place(pieces_.back(), 1.0f);
    }
}

void ParticleBurst::Update() {
    const float dt = world().time().deltaTime;
    age_ += dt;
    // A lifetime of zero or less counts as already faded and avoids the division. With 0.6
    // seconds, an age of 0.15 gives 0.75.
    const float fade = lifetime > 0.0f ? std::clamp(1.0f - age_ / lifetime, 0.0f, 1.0f) : 0.0f;
    for (Piece& piece : pieces_) {
        // Velocity changes before position, so gravity already bends the flight in the same step.
        piece.velocity.y -= gravity * dt;
        piece.position += piece.velocity * dt;
        place(piece, fade);
    }
}

// A streak lies along its flight and thins and fades with `fade` (1 new, 0 gone).
void ParticleBurst::place(Piece& piece, float fade) const {
    GameObject* object = piece.object.get();
    // A piece may have been destroyed elsewhere; its record stays in the list and is passed over.
    if (!object) return;
    // Faded pieces are switched off, not destroyed, which is what piecesShown counts by.
    object->setActive(fade > 0.0f);
    if (fade <= 0.0f) return;
    const glm::vec3 parentScale = transform().lossyScale();
    // A piece at 3 units a second with stretch 0.08 is 0.24 long; a slow one never gets shorter
    // than its size.
    const float length = std::max(size, glm::length(piece.velocity) * stretch);
    object->transform().setPosition(piece.position);
    object->transform().lookAt(piece.position + piece.velocity);
    // Dividing by the parent's scale cancels it, so sizes hold in world units whatever the burst's
    // own scale.
    object->transform().setLocalScale(glm::vec3(size * fade, size * fade, length) / parentScale);
    // Alpha is worked out from the burst's colour each time, so the fade does not compound from
    // frame to frame.
    if (auto* renderer = object->getComponent<MeshRenderer>()) renderer->material.color.a = color.a * fade;
}

int ParticleBurst::piecesShown() const {
    return static_cast<int>(std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) {
        return p.object && p.object->activeSelf();
    }));
}

} // namespace vellorin
