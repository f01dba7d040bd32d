// A camera: what part of the world is drawn, from where, and into which part of the screen.
// Camera space follows the engine's axes (+X right, +Y up, +Z forward, left-handed); the projection maps
// it to OpenGL clip space (depth -1 near .. 1 far). Screen points are pixels with the origin at the
// bottom left; their z is the distance in front of the camera along its forward axis.
// Every enabled camera on an active object is drawn each frame in increasing `depth`; Render() draws
// one at once (a HUD camera drawn over the scope picture).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"
#include "engine/base/Ray.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

// What a camera does to its screen area before drawing: paint the sky, paint `backgroundColor`, or keep
// the picture and clear only depth (a camera drawn over another). Scene files say "skybox", "color", "depth".
enum class CameraClearFlags { Skybox, SolidColor, Depth };

class Camera : public Component {
public:
    static void describe(Describe<Camera>& d);

    float fieldOfView = 60.0f;     // vertical, degrees, 0 < fov < 180 (perspective)
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units, > 0 (orthographic)
    float nearClipPlane = 0.3f;    // > 0 for perspective
    float farClipPlane = 1000.0f;  // > nearClipPlane
    float depth = 0.0f;            // draw order: lower first, so higher ones end up on top
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport x, y, width, height as fractions of the screen
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // The part of the screen (pixels, x, y from the bottom left, width, height) the interface leaves in sight
    // this frame, set by whatever covers the rest (the scope's black beside its disc): only that part of the
    // viewport is drawn, the rest keeps what was there (black at the frame's start). None: all of it.
    // Not kept in scene files.
    std::optional<glm::vec4> shownArea;
    // Within `shownArea`, the round part the interface leaves in sight (the scope's hole, the rest of the square
    // covered by its opaque picture): the radius as a share of the area's shorter side, the circle centred in
    // it. Set with `shownArea`; none: the whole area. Not kept in scene files.
    std::optional<float> shownRadius;

    // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* main(World& world);
    // Where the main camera shows the origin of the first active object of this name, in screen pixels; none
    // when there is no such object or camera, or the point is behind the camera or off its viewport.
    static std::optional<glm::vec2> locateInView(World& world, std::string_view objectName);
    // Every camera on an active object, enabled or not, in creation order.
    static std::vector<Camera*> allCameras(World& world);

    // Viewport in pixels: x, y (bottom left), width, height; at least one pixel each way.
    glm::vec4 pixelRect() const;
    float aspect() const;
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    // A ray from the near plane through a screen point (pixels, origin bottom left).
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const { return ScreenPointToRay(glm::vec2(screenPoint)); }
    // Screen pixels of a world point, with z its distance in front of the camera (negative: behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
    // The world point at screen pixels (x, y), z units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;

    // Draws this camera now, whether or not it is enabled.
    void Render();
    // Whether Render() drew it during the current frame (canvases it carries are shown only then).
    bool renderedThisFrame() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<std::uint64_t> renderedFrame_;

    struct Lens {
        float fovRadians, size, nearPlane, farPlane;
    };
    // The settings with impossible values replaced, so the matrices never hold NaN or infinity.
    Lens lens() const;
    glm::vec2 toNdc(const glm::vec2& screenPoint) const;
    glm::vec3 cameraToWorld(const glm::vec3& cameraPoint) const;
};

template <>
struct FieldCodec<CameraClearFlags> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, CameraClearFlags& out, FieldContext& ctx);
    static void encode(const CameraClearFlags& in, nlohmann::json& out);
};

} // namespace vellorin
