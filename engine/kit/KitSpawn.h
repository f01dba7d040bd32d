// Small helpers the bullet kit and the game's hit code share: cloning an effect or replacement template at
// a pose, with an optional life span, and turning a rotation so that its forward axis meets a direction.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/base/FieldCodec.h"

namespace vellorin {

class GameObject;
class World;

// A clone of `ref` at the pose, or null (unset reference, or a bad template, which the library logs).
// With a life span (seconds of game time, 0 or more) the clone removes itself when it is over; a negative one
// keeps it.
GameObject* spawnTemplate(World& world, const TemplateRef& ref, const glm::vec3& position, const glm::quat& rotation,
                          float lifeSeconds = -1.0f);

// A clone of `ref` where the template file itself places its root (a banner or overlay made ready to show).
GameObject* spawnTemplateAtOwnPose(World& world, const TemplateRef& ref);

// `rotation` turned by the smallest rotation that brings its forward axis onto `forward`; the roll about
// that axis is kept. A zero or non-finite direction leaves the rotation as it is.
glm::quat turnedToFace(const glm::quat& rotation, const glm::vec3& forward);

// The rotation whose forward is `forward`, with world up kept as up as far as possible.
glm::quat lookRotation(const glm::vec3& forward);

} // namespace vellorin
