#include "app/gl/GlRenderBackend.h"

#include <vector>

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

GlRenderBackend::~GlRenderBackend() = default;

void GlRenderBackend::beginFrame(const FrameInfo& frame) {
    Timing timing(drawingSeconds_);
    info_ = frame;
    layerUsed_ = false;
    const int width = std::max(frame.screen.width, 1), height = std::max(frame.screen.height, 1);
    if (!frame_.resize(width, height) || !layer_.resize(width, height)) {
        if (!reportedError_) Log::error("cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                                        " picture to draw into");
        reportedError_ = true;
        return;
    }
    effects_.forgetUnused(frame.frame);
    // Screen parts no camera covers stay black.
    frame_.bind();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::drawCamera(const CameraDraw& draw) {
    if (!frame_.ready()) return;
    Timing timing(drawingSeconds_);
    GlTarget& target = draw.onDemand ? layer_ : frame_;
    if (draw.onDemand && !layerUsed_) {
        layer_.bind();
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        layerUsed_ = true;
    }
    scene_.draw(draw, target);
    const auto effectsTiming = passTimes_.measure(GlPass::Effects);
    effects_.apply(draw, info_.realTime, info_.frame, target);
}

void GlRenderBackend::present() {
    if (!frame_.ready()) return;
    Timing timing(drawingSeconds_);
    drawInterface();
    if (presenter_) {
        const auto presentTiming = passTimes_.measure(GlPass::Present);
        presenter_(frame_);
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

void GlRenderBackend::drawInterface() {
    const auto timing = passTimes_.measure(GlPass::Interface);
    frame_.bind();
    const UiSystem* ui = world_.service<UiSystem>();
    if (ui) {
        ui_.draw(ui->canvasDrawList(), frame_.width(), frame_.height());
        ui_.draw(ui->guiDrawList(), frame_.width(), frame_.height());
    }
    if (layerUsed_) effects_.composite(layer_, frame_);
    // The canvases of the cameras drawn on demand belong to their layer, over the GUI.
    if (ui) ui_.draw(ui->cameraCanvasDrawList(), frame_.width(), frame_.height());
    ui_.draw(notice_, frame_.width(), frame_.height());
    ui_.draw(counter_, frame_.width(), frame_.height());
}

bool GlRenderBackend::writePng(const std::filesystem::path& file, std::string& error) const {
    if (!frame_.ready() || presented_ == 0) {
        error = "no frame has been drawn";
        return false;
    }
    const int width = frame_.width(), height = frame_.height();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer());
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
