#include "app/gl/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <stb/stb_image_write.h>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/ui/UiSystem.h"

namespace vellorin {

// Adds the time a backend call takes to the drawing total.
class GlRenderBackend::Timing {
public:
    explicit Timing(double& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
    ~Timing() { total_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    Timing(const Timing&) = delete;
    Timing& operator=(const Timing&) = delete;

private:
    double& total_;
    std::chrono::steady_clock::time_point start_;
};

GlRenderBackend::GlRenderBackend(World& world, std::shared_ptr<const TrueTypeFont> font, Presenter presenter)
    : world_(world), scene_(meshes_, textures_, passTimes_), effects_(scene_.coverArray()), ui_(textures_, std::move(font)),
      presenter_(std::move(presenter)) {}

GlRenderBackend::~GlRenderBackend() {
    if (!layerQueries_.empty()) glDeleteQueries(static_cast<GLsizei>(layerQueries_.size()), layerQueries_.data());
}

void GlRenderBackend::setQuality(const GlQuality& quality) {
    quality_ = quality;
    quality_.renderScale = std::clamp(quality.renderScale, GlQuality::smallestScale, 1.0f);
    scene_.setShadowMapSize(std::max(quality.shadowMapSize, 0));
}

void GlRenderBackend::beginFrame(const FrameInfo& frame) {
    Timing timing(drawingSeconds_);
    info_ = frame;
    layerUsed_ = false;
    const int width = std::max(frame.screen.width, 1), height = std::max(frame.screen.height, 1);
    scale_ = frameScale();
    // The frame stays at the screen's size: the interface is drawn sharp over the stretched 3D view.
    frame_ = presenter_ ? &window_ : &offScreen_;
    windowTouched_ = false;
    if (!frame_->resize(width, height) || !layer_.resize(width, height) || (scaled() && !sizeSmall())) {
        if (!reportedError_) Log::error("cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                                        " picture to draw into");
        reportedError_ = true;
        return;
    }
    effects_.forgetUnused(frame.frame);
    scene_.beginFrame(frame.frame);
    sceneCleared_ = false;
    stretched_ = glm::vec4(0.0f);
    hiddenFrame_ = interfaceHid_ && interfaceHidesScreen(frameOverlays());
}

// In a hidden window (screenshots, tests) the picture never depends on how fast the machine is.
float GlRenderBackend::frameScale() {
    if (!quality_.adaptive) return quality_.renderScale;
    if (!presenter_) return 1.0f;
    const auto now = std::chrono::steady_clock::now();
    // A frame drawn smaller for its motion blur tells nothing of what the chosen size costs.
    if (lastBegin_ && !blurredSmall_) adaptive_.frameTook(std::chrono::duration<double>(now - *lastBegin_).count());
    lastBegin_ = now;
    blurredSmall_ = false;
    return adaptive_.scale();
}

bool GlRenderBackend::sizeSmall() {
    const auto part = [this](int side) { return std::max(static_cast<int>(std::lround(side * scale_)), 1); };
    return small_.resize(part(frame_->width()), part(frame_->height()));
}

// Under Auto a view with motion blur (the bullet camera's flight, the frames that cost the most) is drawn at the
// smallest size from its very first frame: the blur leaves no detail to lose, and waiting for slow frames to say
// so would cost those first frames. Only before anything is drawn into the frame.
void GlRenderBackend::shrinkForBlur(const CameraDraw& draw) {
    if (!quality_.adaptive || !presenter_ || !draw.effects.motionBlur || sceneCleared_ ||
        scale_ <= GlAdaptiveScale::lowest)
        return;
    scale_ = GlAdaptiveScale::lowest;
    blurredSmall_ = true;
    if (!sizeSmall() && !reportedError_) {
        Log::error("cannot make the smaller picture to draw the 3D view into");
        reportedError_ = true;
    }
}

// Screen parts no camera covers stay black. At a resolution scale the small picture is stretched over the whole
// frame before the interface, so the frame itself needs no clearing. Done before the first camera draws, or at
// present when no camera did and the interface does not hide the whole frame.
void GlRenderBackend::clearScene() {
    sceneCleared_ = true;
    clearWhole(scaled() ? small_ : *frame_);
}

// The overlay canvases as they will be drawn this frame: laid out now, before the cameras, as nothing moves them
// between the cameras and the interface.
const DrawList& GlRenderBackend::frameOverlays() {
    overlaysNow_.clear();
    if (const UiSystem* ui = world_.service<UiSystem>()) ui->layoutOverlaysInto(overlaysNow_);
    return overlaysNow_;
}

bool GlRenderBackend::interfaceHidesScreen(const DrawList& overlays) {
    return ui_.hides(overlays, {0.0f, 0.0f, static_cast<float>(frame_->width()), static_cast<float>(frame_->height())});
}

void GlRenderBackend::clearWhole(const GlTarget& target) {
    target.bind();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target.width(), target.height());
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Motion blur copies what its camera showed into its history each frame, which out of the window's framebuffer
// costs a full-screen conversion a camera (the bullet camera has two): such a frame is drawn off screen and
// copied to the window once, at the end.
void GlRenderBackend::leaveWindowFor(const CameraDraw& draw) {
    if (frame_ != &window_ || !draw.effects.motionBlur || scaled() ||
        !offScreen_.resize(window_.width(), window_.height()))
        return;
    if (windowTouched_) { // every camera clears the depth it draws with: the colour is all there is to carry
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, window_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, offScreen_.framebuffer());
        glBlitFramebuffer(0, 0, window_.width(), window_.height(), 0, 0, window_.width(), window_.height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        clearWhole(offScreen_);
    }
    frame_ = &offScreen_;
}

void GlRenderBackend::drawCamera(const CameraDraw& draw) {
    if (!frame_->ready() || (scaled() && !small_.ready())) return;
    Timing timing(drawingSeconds_);
    if (draw.onDemand) {
        drawOnDemand(draw);
        return;
    }
    // Behind a full-screen opaque interface a camera is drawn for nothing, unless its motion blur keeps a history.
    if (hiddenFrame_ && !draw.effects.motionBlur) return;
    shrinkForBlur(draw);
    if (scaled() && !small_.ready()) return;
    if (!sceneCleared_) clearScene();
    if (!scaled()) {
        leaveWindowFor(draw);
        drawWithEffects(draw, *frame_);
        windowTouched_ = true;
        return;
    }
    stretched_ = GlLayerArea::merged(stretched_, shownBox(draw));
    CameraDraw small = draw;
    small.pixelRect = glm::round(draw.pixelRect * scale_);
    if (draw.shownRect) small.shownRect = glm::round(*draw.shownRect * scale_);
    // A pixel more round the sight: stretched over the frame, each pixel blends into the next.
    if (draw.shownDisc) small.shownDisc = *draw.shownDisc * scale_ + glm::vec3(0.0f, 0.0f, 1.0f);
    drawWithEffects(small, small_);
}

// In whole pixels: the camera's viewport, cut to the part the interface leaves in sight and the sight's disc.
glm::vec4 GlRenderBackend::shownBox(const CameraDraw& draw) {
    glm::vec4 box = draw.shownRect ? GlLayerArea::overlap(draw.pixelRect, *draw.shownRect) : draw.pixelRect;
    if (draw.shownDisc) {
        const glm::vec3& disc = *draw.shownDisc;
        const float x0 = std::floor(disc.x - disc.z) - 1.0f, y0 = std::floor(disc.y - disc.z) - 1.0f;
        const float x1 = std::ceil(disc.x + disc.z) + 1.0f, y1 = std::ceil(disc.y + disc.z) + 1.0f;
        box = GlLayerArea::overlap(box, {x0, y0, x1 - x0, y1 - y0});
    }
    return glm::round(box);
}

void GlRenderBackend::drawWithEffects(const CameraDraw& draw, const GlTarget& target, const glm::vec4* scissor) {
    const GlTarget& drawn = effects_.sceneTarget(draw, target);
    scene_.draw(draw, drawn, scissor);
    const auto effectsTiming = passTimes_.measure(GlPass::Effects);
    effects_.apply(draw, info_.realTime, info_.frame, drawn, target);
}

// The layer is cleared once a frame, where the last frames drew into it.
void GlRenderBackend::startLayer() {
    layer_.bind();
    const glm::ivec2 size(layer_.width(), layer_.height());
    if (size != layerSize_) layerDirty_ = glm::vec4(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y));
    layerSize_ = size;
    if (!GlLayerArea::empty(layerDirty_)) {
        glScissor(static_cast<GLint>(layerDirty_.x), static_cast<GLint>(layerDirty_.y),
                  static_cast<GLsizei>(layerDirty_.z), static_cast<GLsizei>(layerDirty_.w));
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    layerDirty_ = glm::vec4(0.0f);
    layerParts_.clear();
    layerUsed_ = true;
}

void GlRenderBackend::drawOnDemand(const CameraDraw& draw) {
    if (!layerUsed_) startLayer();
    const glm::vec4 area = GlLayerArea::drawnBy(draw);
    if (GlLayerArea::empty(area)) return;
    layerDirty_ = GlLayerArea::merged(layerDirty_, area);
    // A camera that only draws meshes may show none of them (the HUD camera's near and far planes hold a
    // sliver of the ground it stands in); its part is then not laid over the frame.
    const bool meshesOnly = draw.clearFlags == CameraClearFlags::Depth && !draw.effects.nightVision &&
                            !draw.effects.motionBlur;
    GLuint query = 0;
    if (meshesOnly) {
        const std::size_t counted = static_cast<std::size_t>(std::count_if(
            layerParts_.begin(), layerParts_.end(), [](const auto& part) { return part.second != 0; }));
        if (counted == layerQueries_.size()) glGenQueries(1, &layerQueries_.emplace_back());
        query = layerQueries_[counted];
    }
    layerParts_.emplace_back(area, query);
    scene_.countSamplesInto(query);
    drawWithEffects(draw, layer_, &area);
    scene_.countSamplesInto(0);
}

void GlRenderBackend::present() {
    if (!frame_->ready()) return;
    Timing timing(drawingSeconds_);
    const UiSystem* ui = world_.service<UiSystem>();
    interfaceHid_ = ui && interfaceHidesScreen(ui->canvasDrawList());
    if (!sceneCleared_ && !interfaceHid_) clearScene();
    if (scaled() && small_.ready() && !interfaceHid_) stretchSmall();
    drawInterface();
    if (presenter_) {
        const auto presentTiming = passTimes_.measure(GlPass::Present);
        if (frame_ != &window_) copyToWindow();
        if (keepNext_) keepFrame();
        presenter_();
    }
    if (finishEachFrame_) glFinish();
    ++presented_;
    // Let go of pictures and meshes nobody draws any more now and then, not every frame.
    if (presented_ % 120 == 0) {
        meshes_.collect();
        textures_.collect();
    }
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !reportedError_) {
        Log::error("OpenGL reported error " + std::to_string(error) + " while drawing frame " + std::to_string(info_.frame));
        reportedError_ = true;
    }
}

// Only the part of the frame the cameras showed is stretched over (through the scope, the sight's square); the
// rest is left black.
void GlRenderBackend::stretchSmall() {
    const auto timing = passTimes_.measure(GlPass::Effects);
    const glm::vec4 whole(0.0f, 0.0f, static_cast<float>(frame_->width()), static_cast<float>(frame_->height()));
    const glm::vec4 area = GlLayerArea::overlap(stretched_, whole);
    frame_->bind();
    glDisable(GL_SCISSOR_TEST);
    if (area != whole) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (GlLayerArea::empty(area)) return;
    glScissor(static_cast<GLint>(area.x), static_cast<GLint>(area.y), static_cast<GLsizei>(area.z),
              static_cast<GLsizei>(area.w));
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, small_.framebuffer());
    glBlitFramebuffer(0, 0, small_.width(), small_.height(), 0, 0, frame_->width(), frame_->height(),
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glDisable(GL_SCISSOR_TEST);
}

// One drawing of every list, so an opaque item hides what is under it in any list before; the on-demand layer
// goes between the GUI and the canvases of its cameras.
void GlRenderBackend::drawInterface() {
    const auto timing = passTimes_.measure(GlPass::Interface);
    frame_->bind();
    const UiSystem* ui = world_.service<UiSystem>();
    const DrawList none;
    const DrawList cameraCanvases = ui ? ui->cameraCanvasDrawList() : DrawList{};
    const DrawList* lists[] = {ui ? &ui->canvasDrawList() : &none, ui ? &ui->guiDrawList() : &none, &cameraCanvases,
                               &notice_, &counter_};
    constexpr std::size_t underLayer = 1; // the GUI's list
    ui_.draw(lists, frame_->width(), frame_->height(), [this](std::size_t list) {
        if (list != underLayer || !layerUsed_) return;
        const glm::vec4 shown = shownLayerArea();
        if (!GlLayerArea::empty(shown)) effects_.composite(layer_, *frame_, shown);
        frame_->bind();
    });
}

glm::vec4 GlRenderBackend::shownLayerArea() const {
    glm::vec4 shown(0.0f);
    for (const auto& [area, query] : layerParts_) {
        GLuint drew = 1;
        if (query) glGetQueryObjectuiv(query, GL_QUERY_RESULT, &drew);
        if (drew) shown = GlLayerArea::merged(shown, area);
    }
    return shown;
}

void GlRenderBackend::copyToWindow() {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window_.framebuffer());
    glBlitFramebuffer(0, 0, frame_->width(), frame_->height(), 0, 0, window_.width(), window_.height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlRenderBackend::keepFrame() {
    keepNext_ = false;
    if (!shownCopy_.resize(window_.width(), window_.height())) return;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, window_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shownCopy_.framebuffer());
    glBlitFramebuffer(0, 0, window_.width(), window_.height(), 0, 0, window_.width(), window_.height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    keptShown_ = true;
}

const GlTarget* GlRenderBackend::lastFrame() const {
    if (presenter_) return keptShown_ && shownCopy_.ready() ? &shownCopy_ : nullptr;
    return presented_ > 0 && offScreen_.ready() ? &offScreen_ : nullptr;
}

bool GlRenderBackend::writePng(const std::filesystem::path& file, std::string& error) const {
    const GlTarget* last = presenter_ ? nullptr : lastFrame();
    if (!last) {
        error = presenter_ ? "the frames go to the window; a screenshot is taken with a hidden one"
                           : "no frame has been drawn";
        return false;
    }
    const int width = last->width(), height = last->height();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, last->framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The picture is opaque however its alpha was left by blending.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    stbi_flip_vertically_on_write(1); // GL reads the bottom row first
    const bool written = stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
    stbi_flip_vertically_on_write(0);
    if (!written) error = "cannot write '" + file.string() + "'";
    return written;
}

} // namespace vellorin
