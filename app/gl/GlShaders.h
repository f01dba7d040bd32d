// The GLSL 3.30 sources of the desktop renderer's programs.
#pragma once

#include <string_view>

namespace vellorin::shaders {

constexpr int maxLights = 4;

extern const std::string_view meshVertex;
extern const std::string_view meshFragment;
extern const std::string_view depthVertex;
extern const std::string_view depthFragment;
// A triangle that covers the viewport, with uv 0..1 across it; for the sky and the full-picture passes.
extern const std::string_view coverVertex;
// The round sight's disc or what is beside it (GlSightDisc), with uv 0..1 across the viewport.
extern const std::string_view discVertex;
extern const std::string_view skyVertex;
extern const std::string_view skyFragment;
extern const std::string_view effectFragment;
extern const std::string_view uiVertex;
extern const std::string_view uiFragment;

} // namespace vellorin::shaders
