// Camera ordering, culling against each camera's view, and the frame's calls into the backend.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MotionBlur.h"
#include "engine/render/NightVision.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"

namespace vellorin {
namespace {

// Turns the registered cameras, renderers, lights and settings into backend calls. render() opens
// the frame, sorts the cameras and starts at the last one that paints the whole screen; draw()
// then fills a CameraDraw for each and hands it over. renderCamera() reaches the same draw()
// outside that loop, and endOfFrame() presents. frameOpen_ ties them together: beginFrame goes out
// once, before the first draw, and present only follows an opened frame. The item and light
// buffers are shared and refilled for each draw.
template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
    // Empty references are swept out on each change to a list, and the loops that read the lists
    // skip those still waiting. A component added twice keeps its first place.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r == &item; });
}

CameraEffects effectsOf(const Camera& camera) {
    CameraEffects e;
    if (const auto* nv = camera.getComponent<NightVision>(); nv && nv->enabled()) {
        e.nightVision = true;
        e.nightVisionTint = nv->tint;
        // std::clamp hands a NaN back unchanged because its comparisons are false, so non-finite
        // values are replaced first. An infinite grain therefore becomes 0, not 1.
        e.grain = std::clamp(std::isfinite(nv->grain) ? nv->grain : 0.0f, 0.0f, 1.0f);
        e.brightness = std::max(std::isfinite(nv->brightness) ? nv->brightness : 1.0f, 0.0f);
        e.vignette = std::clamp(std::isfinite(nv->vignette) ? nv->vignette : 0.0f, 0.0f, 1.0f);
    }
    if (const auto* mb = camera.getComponent<MotionBlur>(); mb && mb->enabled()) {
        e.motionBlur = true;
        e.blurAmount = std::clamp(std::isfinite(mb->blurAmount) ? mb->blurAmount : 0.0f, 0.0f, 0.95f);
    }
    return e;
}

// The overlap of two pixel boxes (x, y, width, height); none when they do not overlap.
std::optional<glm::vec4> overlap(const glm::vec4& a, const glm::vec4& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    // Boxes that only share an edge count as apart. For (0, 0, 100, 100) and (60, 20, 100, 50) the
    // overlap runs from 60 to 100 and 20 to 70, giving (60, 20, 40, 50).
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return glm::vec4(x0, y0, x1 - x0, y1 - y0);
}

// The circle of `radiusShare` of the box's shorter side about its middle; none for a share that makes no circle
// (nothing would be drawn at all).
std::optional<glm::vec3> discIn(const glm::vec4& box, float radiusShare) {
    if (!std::isfinite(radiusShare) || radiusShare <= 0.0f) return std::nullopt;
    // A share of 0.5 in an 800 by 400 box at the origin gives centre (400, 200) and radius 200,
    // which just touches the longer sides.
    return glm::vec3(box.x + box.z * 0.5f, box.y + box.w * 0.5f, radiusShare * std::min(box.z, box.w));
}

} // namespace

RenderSystem& RenderSystem::of(World& world) {
    if (auto* existing = world.service<RenderSystem>()) return *existing;
    return world.addService(std::make_unique<RenderSystem>());
}

RenderSystem::RenderSystem() : backend_(std::make_unique<NullRenderBackend>()) {}
RenderSystem::~RenderSystem() = default;

// Null puts the NullRenderBackend back, so backend_ is never null and its callers need no check.
// Clearing frameOpen_ makes the next draw send the new backend its own beginFrame.
void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    frameOpen_ = false;
}

std::vector<Camera*> RenderSystem::drawOrder() const {
    std::vector<Camera*> order;
    for (const Ref<Camera>& c : cameras_)
        if (c && c->isActiveAndEnabled()) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->gameObject().sequence() < b->gameObject().sequence();
    });
    return order;
}

Environment RenderSystem::environment() const {
    // addOnce appends, so the list is in the order of enabling: settings switched off and on again
    // go behind the others.
    for (const Ref<RenderSettings>& s : settings_)
        if (s && s->isActiveAndEnabled()) return s->environment();
    return {};
}

void RenderSystem::openFrame(World& world) {
    // An on-demand draw may come before render(), so whichever draws first opens the frame and the
    // other finds it open.
    if (frameOpen_) return;
    frameOpen_ = true;
    backend_->beginFrame({world.frameCount(), world.screen(), world.time().time, world.time().realtimeSinceStartup});
}

namespace {
// A camera that paints the whole screen before drawing leaves nothing of the cameras drawn before it.
bool coversScreen(const Camera& camera) {
    // Clearing only depth keeps the colours already on the screen, so such a camera hides nothing
    // even at full size.
    if (camera.clearFlags == CameraClearFlags::Depth) return false;
    const glm::vec4 r = camera.pixelRect();
    const Screen& screen = camera.world().screen();
    return r.x <= 0.0f && r.y <= 0.0f && r.x + r.z >= static_cast<float>(screen.width) &&
           r.y + r.w >= static_cast<float>(screen.height);
}
} // namespace

void RenderSystem::render(World& world) {
    openFrame(world);
    const std::vector<Camera*> order = drawOrder();
    // Searches from the last camera back. With full-screen A, partial B, full-screen C and partial
    // D in order, only C and D are drawn; if none covers the screen, first stays 0 and all are
    // drawn. The index is unsigned, so the test comes before the decrement to stop at 0 without
    // wrapping.
    std::size_t first = 0;
    for (std::size_t i = order.size(); i-- > 0;)
        if (coversScreen(*order[i])) {
            first = i;
            break;
        }
    for (std::size_t i = first; i < order.size(); ++i) draw(*order[i], false);
}

void RenderSystem::endOfFrame(World&) {
    if (!frameOpen_) return;
    frameOpen_ = false;
    backend_->present();
}

// Skips drawOrder(), and with it the enabled and active checks, so a camera that is switched off
// can still be drawn this way.
void RenderSystem::renderCamera(Camera& camera) {
    openFrame(camera.world());
    draw(camera, true);
}

void RenderSystem::draw(Camera& camera, bool onDemand) {
    CameraDraw d;
    d.camera = &camera;
    d.cameraName = camera.gameObject().name();
    d.depth = camera.depth;
    d.onDemand = onDemand;
    d.view = camera.worldToCameraMatrix();
    d.projection = camera.projectionMatrix();
    d.position = camera.transform().position();
    d.pixelRect = camera.pixelRect();
    // Meshes beside the shown part are still collected: their shadows may fall into it.
    if (camera.shownArea) {
        d.shownRect = overlap(*camera.shownArea, d.pixelRect);
        if (!d.shownRect) return; // the interface hides all of it
        // The disc is measured on the uncut shownArea, not on shownRect, so its centre and radius
        // stay put when the viewport cuts part of the area away.
        if (camera.shownRadius) d.shownDisc = discIn(*camera.shownArea, *camera.shownRadius);
    }
    d.clearFlags = camera.clearFlags;
    d.backgroundColor = camera.backgroundColor;
    d.effects = effectsOf(camera);
    d.environment = environment();
    collectItems(d.view, d.projection * d.view);
    collectLights();
    // The spans look into the shared buffers, so they are taken after both collect calls, when the
    // vectors no longer grow and move. The next draw refills them.
    d.items = items_;
    d.lights = lightItems_;
    backend_->drawCamera(d);
}

void RenderSystem::collectItems(const glm::mat4& view, const glm::mat4& viewProjection) {
    items_.clear();
    for (const Ref<MeshRenderer>& r : renderers_) {
        if (!r || !r->isActiveAndEnabled()) continue;
        const Mesh* mesh = r->mesh();
        if (!mesh || mesh->indices.empty()) continue;
        const glm::mat4& model = r->transform().localToWorld();
        const Bounds world = mesh->bounds.transformed(model);
        if (world.outsideClip(viewProjection)) continue;
        // Depth is taken at the centre of the world bounds, so overlapping see-through meshes are
        // ordered by their middles, not by their nearest surfaces.
        items_.push_back({r.get(), mesh, &r->material, model, (view * glm::vec4(world.center(), 1.0f)).z});
    }
    // See-through surfaces blend with what is already drawn, so they follow the opaque ones, far
    // to near: depths 3, 9, 5 are drawn as 9, 5, 3. Both steps are stable, so equal items keep
    // their list order and do not swap between frames.
    auto firstSeeThrough = std::stable_partition(items_.begin(), items_.end(),
                                                 [](const DrawItem& i) { return !i.material->transparent(); });
    std::stable_sort(firstSeeThrough, items_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
}

// Lights are not culled against the view. One with a negative or non-finite intensity stays in the
// list with intensity 0.
void RenderSystem::collectLights() {
    lightItems_.clear();
    for (const Ref<Light>& l : lights_)
        if (l && l->isActiveAndEnabled())
            lightItems_.push_back({l->transform().forward(), l->color,
                                   std::max(std::isfinite(l->intensity) ? l->intensity : 0.0f, 0.0f)});
}

void RenderSystem::add(Camera& camera) { addOnce(cameras_, camera); }
void RenderSystem::remove(Camera& camera) { removeFrom(cameras_, camera); }
void RenderSystem::add(MeshRenderer& renderer) { addOnce(renderers_, renderer); }
void RenderSystem::remove(MeshRenderer& renderer) { removeFrom(renderers_, renderer); }
void RenderSystem::add(Light& light) { addOnce(lights_, light); }
void RenderSystem::remove(Light& light) { removeFrom(lights_, light); }
void RenderSystem::add(RenderSettings& settings) { addOnce(settings_, settings); }
void RenderSystem::remove(RenderSettings& settings) { removeFrom(settings_, settings); }

} // namespace vellorin
