// What the drawing service hands to whoever puts pictures on a screen. The OpenGL backend of the desktop
// front implements this; NullRenderBackend records the calls for headless runs and tests.
// One frame: beginFrame, then drawCamera once per camera (scheduled ones in depth order, on-demand ones
// whenever the game asks), then present. Everything handed over is valid only during the call.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/base/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace vellorin {

struct Material;
struct Mesh;
class MeshRenderer;

struct FrameInfo {
    std::uint64_t frame = 0;
    Screen screen;
    double time = 0.0; // game clock
    double realTime = 0.0;
};

// One mesh to draw: its renderer, its data, its look and where it is.
struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    float viewDepth = 0.0f; // distance of its bounds' centre in front of the camera
};

struct LightItem {
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // the way the light travels, unit length
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
};

// The image effects on the camera's object that are switched on, with their settings.
struct CameraEffects {
    bool nightVision = false;
    glm::vec4 nightVisionTint{1.0f};
    float grain = 0.0f;
    float brightness = 1.0f;
    float vignette = 0.0f;
    bool motionBlur = false;
    float blurAmount = 0.0f;
};

struct CameraDraw {
    const Camera* camera = nullptr;
    std::string_view cameraName;
    float depth = 0.0f;
    bool onDemand = false; // asked for by Render() rather than by the frame
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec4 pixelRect{0.0f};
    // The part of `pixelRect` to draw when the interface hides the rest (the camera's `shownArea` cut to its
    // viewport); none: all of it.
    std::optional<glm::vec4> shownRect;
    // The round part of it left in sight (the camera's `shownRadius`): the centre's x and y and the radius, in
    // pixels like `shownRect`; none: all of `shownRect`.
    std::optional<glm::vec3> shownDisc;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    CameraEffects effects;
    Environment environment;
    // Opaque items first in a stable order, then see-through ones from far to near.
    std::span<const DrawItem> items;
    std::span<const LightItem> lights;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void beginFrame(const FrameInfo& frame) = 0;
    virtual void drawCamera(const CameraDraw& draw) = 0;
    virtual void present() = 0;
};

} // namespace vellorin
