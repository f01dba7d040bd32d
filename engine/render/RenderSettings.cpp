// Scene fields of the ambient, fog and sky settings.
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"

namespace vellorin {

// Carries the scene's ambient, sky and fog fields over to the Environment that camera draws use,
// and keeps the component in its world's RenderSystem list while it is enabled.
void RenderSettings::describe(Describe<RenderSettings>& d) {
    d.field<&RenderSettings::ambientLight>("ambientLight")
     .field<&RenderSettings::skyTopColor>("skyTopColor")
     .field<&RenderSettings::skyHorizonColor>("skyHorizonColor")
     .field<&RenderSettings::fog>("fog")
     .field<&RenderSettings::fogColor>("fogColor")
     .field<&RenderSettings::fogStart>("fogStart")
     .field<&RenderSettings::fogEnd>("fogEnd");
}

Environment RenderSettings::environment() const {
    Environment e{ambientLight, skyTopColor, skyHorizonColor, fog, fogColor, std::max(fogStart, 0.0f), fogEnd};
    // This compares with the start already raised to 0, so fogEnd ends up above it: a start of 50
    // with an end of 20 becomes 50 .. 50.001.
    e.fogEnd = std::max(e.fogEnd, e.fogStart + 0.001f);
    return e;
}

void RenderSettings::OnEnable() { RenderSystem::of(world()).add(*this); }
void RenderSettings::OnDisable() { RenderSystem::of(world()).remove(*this); }

} // namespace vellorin
