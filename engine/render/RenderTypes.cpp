// Registration of the drawing components; safe to call more than once.
#include "engine/render/RenderTypes.h"

#include "engine/base/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MotionBlur.h"
#include "engine/render/NightVision.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"

namespace vellorin {

// Ties each drawing component type to its name in the registry. The names are plain strings that
// match the class names here, so renaming a class leaves its registered name as it was, and a new
// component is registered by this call only once it has a line below.
void registerRenderTypes(TypeRegistry& registry) {
    registry.add<Camera>("Camera");
    registry.add<MeshFilter>("MeshFilter");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Terrain>("Terrain");
    registry.add<Light>("Light");
    registry.add<RenderSettings>("RenderSettings");
    registry.add<NightVision>("NightVision");
    registry.add<MotionBlur>("MotionBlur");
    registry.add<ParticleBurst>("ParticleBurst");
}

} // namespace vellorin
