// Camera matrices, screen and world conversions, the main-camera look-up and on-demand drawing.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/render/RenderSystem.h"

namespace vellorin {
namespace {

// Limits applied by lens() to values set after Awake. They keep the divisors of the projection
// away from zero: the tangent of half the angle, the half height, and the distance between the
// near and far planes.
constexpr float minFov = 0.01f, maxFov = 179.0f, minSize = 1e-4f, minNear = 1e-4f, minRange = 1e-3f;

bool finite(float v) { return std::isfinite(v); }

void report(const Camera& camera, const char* field, float value, const char* rule, float replacement) {
    Log::error("Camera on \"" + camera.gameObject().name() + "\": " + field + " " + std::to_string(value) + " " +
               rule + "; using " + std::to_string(replacement));
}

} // namespace

void Camera::describe(Describe<Camera>& d) {
    d.field<&Camera::fieldOfView>("fieldOfView")
     .field<&Camera::orthographic>("orthographic")
     .field<&Camera::orthographicSize>("orthographicSize")
     .field<&Camera::nearClipPlane>("nearClipPlane")
     .field<&Camera::farClipPlane>("farClipPlane")
     .field<&Camera::depth>("depth")
     .field<&Camera::rect>("rect")
     .field<&Camera::clearFlags>("clearFlags")
     .field<&Camera::backgroundColor>("backgroundColor")
     .op<&Camera::Render>("Render");
}

// Scene values are checked once when the camera wakes; later values set by code are only guarded.
void Camera::Awake() {
    // NaN makes both range comparisons false and would pass as valid, so finiteness needs its own
    // test here and in the checks below.
    if (!finite(fieldOfView) || fieldOfView <= 0.0f || fieldOfView >= 180.0f) {
        report(*this, "fieldOfView", fieldOfView, "is outside 0 .. 180 degrees", 60.0f);
        fieldOfView = 60.0f;
    }
    if (!finite(orthographicSize) || orthographicSize <= 0.0f) {
        report(*this, "orthographicSize", orthographicSize, "is not above 0", 5.0f);
        orthographicSize = 5.0f;
    }
    // Orthographic cameras may have a near plane at or behind their own position. This check comes
    // before the far one, which compares with the repaired value: in perspective, near -1 becomes
    // 0.3, and a far plane of 0.2 is then replaced by 1000.3.
    if (!finite(nearClipPlane) || (!orthographic && nearClipPlane <= 0.0f)) {
        report(*this, "nearClipPlane", nearClipPlane, "is not above 0", 0.3f);
        nearClipPlane = 0.3f;
    }
    if (!finite(farClipPlane) || farClipPlane <= nearClipPlane) {
        report(*this, "farClipPlane", farClipPlane, "is not beyond nearClipPlane", nearClipPlane + 1000.0f);
        farClipPlane = nearClipPlane + 1000.0f;
    }
}

// Works on a copy and logs nothing, so the matrices and conversions can call it each time without
// changing the fields. Near is settled before far, which is pushed at least minRange beyond it:
// near 10 with far 5 gives a far plane of 10.001.
Camera::Lens Camera::lens() const {
    Lens l{};
    l.fovRadians = glm::radians(finite(fieldOfView) ? std::clamp(fieldOfView, minFov, maxFov) : 60.0f);
    l.size = finite(orthographicSize) && orthographicSize > minSize ? orthographicSize : minSize;
    l.nearPlane = finite(nearClipPlane) ? nearClipPlane : 0.3f;
    if (!orthographic) l.nearPlane = std::max(l.nearPlane, minNear);
    l.farPlane = finite(farClipPlane) ? std::max(farClipPlane, l.nearPlane + minRange) : l.nearPlane + 1000.0f;
    return l;
}

Camera* Camera::main(World& world) {
    // A tagged object whose cameras are all disabled does not end the search; the next tagged
    // object is tried.
    for (GameObject* object : world.findAllWithTag("MainCamera"))
        for (Camera* camera : object->getComponents<Camera>())
            if (camera->enabled()) return camera;
    return nullptr;
}

std::optional<glm::vec2> Camera::locateInView(World& world, std::string_view objectName) {
    const GameObject* object = world.find(objectName);
    const Camera* camera = main(world);
    if (!object || !camera) return std::nullopt;
    const glm::vec3 p = camera->WorldToScreenPoint(object->transform().position());
    const glm::vec4 r = camera->pixelRect();
    // The left and bottom edges belong to the viewport, the right and top ones do not: with x 0
    // and width 800, a point at 799.5 is inside and one at 800 is outside.
    const bool onViewport = p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w;
    // Depth needs its own test: dividing by a negative depth mirrors a point behind a perspective
    // camera, and it can land inside the viewport.
    if (p.z <= 0.0f || !onViewport) return std::nullopt;
    return glm::vec2(p);
}

std::vector<Camera*> Camera::allCameras(World& world) {
    std::vector<Camera*> found;
    for (const auto& object : world.objects())
        if (object->activeInHierarchy())
            for (Camera* camera : object->getComponents<Camera>()) found.push_back(camera);
    return found;
}

// Clamps the two corners rather than the width, so a viewport hanging over the screen's edge is
// cut off, not shifted. On a screen 800 wide, rect x -0.5 with width 1 gives corners 0 and 0.5,
// hence x 0 and 400 pixels. The one-pixel minimum keeps aspect() and toNdc() from dividing by
// zero.
glm::vec4 Camera::pixelRect() const {
    const Screen& screen = world().screen();
    const float w = static_cast<float>(std::max(screen.width, 1)), h = static_cast<float>(std::max(screen.height, 1));
    auto unit = [](float v, float fallback) { return finite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback; };
    const float x0 = unit(rect.x, 0.0f), y0 = unit(rect.y, 0.0f);
    const float x1 = unit(rect.x + rect.z, 1.0f), y1 = unit(rect.y + rect.w, 1.0f);
    return {x0 * w, y0 * h, std::max((x1 - x0) * w, 1.0f), std::max((y1 - y0) * h, 1.0f)};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    return r.z / r.w;
}

// Built from position and rotation only, so scale on the object does not distort the view.
// cameraToWorld applies the same pose forwards; the two must stay inverses or screen and world
// conversions stop agreeing.
glm::mat4 Camera::worldToCameraMatrix() const {
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    const Lens l = lens();
    const float a = aspect();
    // size is half the height and the aspect widens it: size 5 at aspect 1.6 shows 10 units by 16.
    if (orthographic) return glm::orthoLH_NO(-l.size * a, l.size * a, -l.size, l.size, l.nearPlane, l.farPlane);
    return glm::perspectiveLH_NO(l.fovRadians, a, l.nearPlane, l.farPlane);
}

// Maps the viewport, not the whole screen, to -1 .. 1: with x 400 and width 400, pixel 600 gives
// 0. Points off the viewport are not clamped and come out beyond that range.
glm::vec2 Camera::toNdc(const glm::vec2& screenPoint) const {
    const glm::vec4 r = pixelRect();
    return {(screenPoint.x - r.x) / r.z * 2.0f - 1.0f, (screenPoint.y - r.y) / r.w * 2.0f - 1.0f};
}

glm::vec3 Camera::cameraToWorld(const glm::vec3& cameraPoint) const {
    return transform().position() + transform().rotation() * cameraPoint;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    const Lens l = lens();
    const glm::vec2 ndc = toNdc(screenPoint);
    const float a = aspect();
    if (orthographic) {
        // Orthographic rays are parallel, so the pixel moves the starting point and the direction
        // stays the camera's forward axis.
        const glm::vec3 start{ndc.x * l.size * a, ndc.y * l.size, l.nearPlane};
        return {cameraToWorld(start), transform().forward()};
    }
    const float t = std::tan(l.fovRadians * 0.5f);
    // The depth of 1 lets a multiplication by nearPlane land exactly on the near plane.
    // Normalizing before that would start rays away from the centre short of it, so only the
    // returned direction is normalized.
    const glm::vec3 along{ndc.x * t * a, ndc.y * t, 1.0f};
    return {cameraToWorld(along * l.nearPlane), glm::normalize(transform().rotation() * along)};
}

// Follows the projection by hand so that z stays a plain distance, which ScreenToWorldPoint
// accepts back. With a 90 degree field of view and aspect 1, t is 1, and camera-space (1, 0, 2)
// gives ndc.x 0.5, three quarters of the way across the viewport.
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    const Lens l = lens();
    const glm::vec3 c = glm::vec3(worldToCameraMatrix() * glm::vec4(worldPoint, 1.0f));
    const float a = aspect();
    glm::vec2 ndc;
    if (orthographic) {
        ndc = {c.x / (l.size * a), c.y / l.size};
    } else {
        const float t = std::tan(l.fovRadians * 0.5f);
        // A point in the camera's own plane has no screen position; keep it finite and far out.
        const float z = std::abs(c.z) < 1e-6f ? (c.z < 0.0f ? -1e-6f : 1e-6f) : c.z;
        ndc = {c.x / (z * t * a), c.y / (z * t)};
    }
    const glm::vec4 r = pixelRect();
    return {r.x + (ndc.x + 1.0f) * 0.5f * r.z, r.y + (ndc.y + 1.0f) * 0.5f * r.w, c.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    const Lens l = lens();
    const glm::vec2 ndc = toNdc(glm::vec2(screenPoint));
    const float a = aspect();
    if (orthographic) return cameraToWorld({ndc.x * l.size * a, ndc.y * l.size, screenPoint.z});
    const float t = std::tan(l.fovRadians * 0.5f);
    // Scaling a vector of depth 1 measures z along the forward axis, not along the slanted ray. At
    // z 0, every pixel gives the camera's own position.
    return cameraToWorld(glm::vec3(ndc.x * t * a, ndc.y * t, 1.0f) * screenPoint.z);
}

void Camera::Render() {
    // Stamped before drawing, so renderedThisFrame() already answers true while the render system
    // is working on this camera.
    renderedFrame_ = world().frameCount();
    RenderSystem::of(world()).renderCamera(*this);
}

// An empty optional equals no number, so a camera that Render() has not drawn answers false even
// in frame 0.
bool Camera::renderedThisFrame() const { return renderedFrame_ == world().frameCount(); }

void Camera::OnEnable() { RenderSystem::of(world()).add(*this); }
void Camera::OnDisable() { RenderSystem::of(world()).remove(*this); }

const char* FieldCodec<CameraClearFlags>::typeName() { return "\"skybox\", \"color\" or \"depth\""; }

bool FieldCodec<CameraClearFlags>::decode(const nlohmann::json& value, CameraClearFlags& out, FieldContext& ctx) {
    // A value that is not a string becomes empty text, matches none of the words and ends in the
    // same error as an unknown one. On failure out keeps its value.
    const std::string text = value.is_string() ? value.get<std::string>() : "";
    if (text == "skybox") out = CameraClearFlags::Skybox;
    else if (text == "color") out = CameraClearFlags::SolidColor;
    else if (text == "depth") out = CameraClearFlags::Depth;
    else {
        ctx.fail(std::string("expected ") + typeName());
        return false;
    }
    return true;
}

void FieldCodec<CameraClearFlags>::encode(const CameraClearFlags& in, nlohmann::json& out) {
    out = in == CameraClearFlags::Skybox ? "skybox" : in == CameraClearFlags::SolidColor ? "color" : "depth";
}

} // namespace vellorin
