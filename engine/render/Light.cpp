// Lights join the drawing service's list while enabled on an active object.
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace vellorin {

void Light::describe(Describe<Light>& d) { d.field<&Light::color>("color").field<&Light::intensity>("intensity"); }

void Light::OnEnable() { RenderSystem::of(world()).add(*this); }
void Light::OnDisable() { RenderSystem::of(world()).remove(*this); }

} // namespace vellorin
