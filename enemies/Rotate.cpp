#include "enemies/Rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/base/World.h"

namespace vellorin {

void Rotate::describe(Describe<Rotate>& d) {
    d.field<&Rotate::Target>("Target").field<&Rotate::RotationFactor>("RotationFactor");
}

// The object turns with its orbit, so it keeps facing the same way relative to the pivot.
void Rotate::LateUpdate() {
    if (!Target) return;
    const float degrees = RotationFactor * world().time().deltaTime;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 pivot = Target->transform().position();
    Transform& self = transform();
    self.setPositionAndRotation(pivot + turn * (self.position() - pivot), turn * self.rotation());
}

} // namespace vellorin
