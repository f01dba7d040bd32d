// The desktop's drawing backend: OpenGL 3.3 core. Each frame is drawn at the screen's size, straight into the
// window when it is shown, else off screen (screenshots, hidden windows):
//   beginFrame   the frame picture is to be cleared to black (before the first camera draws into it); when the
//                canvases hide the whole screen with an opaque item the frame's cameras are not drawn at all;
//   drawCamera   a camera drawn by the frame goes straight into the picture (or, at a resolution scale below 1,
//                into a smaller picture stretched over it before the interface), its effects applied at once; a camera
//                drawn on demand (the HUD camera the rifle renders from its GUI pass, after the scope) goes to a
//                layer that ends up over the interface;
//   present      the canvases' and the GUI's draw lists go over the picture, then the on-demand layer and the
//                canvases of its cameras; the window then swaps (or the picture is kept for a screenshot).
// The backend holds no game rules: it draws what the drawing service and the UI hand it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/gl/GlAdaptiveScale.h"
#include "app/gl/GlEffects.h"
#include "app/gl/GlLayerArea.h"
#include "app/gl/GlMeshCache.h"
#include "app/gl/GlPassTimes.h"
#include "app/gl/GlQuality.h"
#include "app/gl/GlSceneDrawer.h"
#include "app/gl/GlTarget.h"
#include "app/gl/GlTextureCache.h"
#include "app/gl/GlUiDrawer.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/DrawList.h"

namespace vellorin {

class TrueTypeFont;
class World;

class GlRenderBackend : public RenderBackend {
public:
    // Shows the frame drawn into the window: swaps its buffers.
    using Presenter = std::function<void()>;

    // Needs the GL context current. Throws std::runtime_error when a shader does not build. With a presenter the
    // frames are drawn into the window's framebuffer, which then needs a depth buffer.
    GlRenderBackend(World& world, std::shared_ptr<const TrueTypeFont> font, Presenter presenter);
    ~GlRenderBackend() override;

    void beginFrame(const FrameInfo& frame) override;
    void drawCamera(const CameraDraw& draw) override;
    void present() override;

    // Takes effect from the next frame.
    void setQuality(const GlQuality& quality);
    const GlQuality& quality() const { return quality_; }
    // The share of the frame's width and height the last frame's 3D view was drawn at.
    float sceneScale() const { return scale_; }

    // Extra lines the front shows over everything (a content error at start-up).
    void setNotice(DrawList notice) { notice_ = std::move(notice); }
    // The frame counter in its corner, over everything else.
    void setCounter(DrawList counter) { counter_ = std::move(counter); }
    // Wait for the GPU at the end of each frame, so the drawing time counts its work (benchmarks).
    void setFinishEachFrame(bool finish) { finishEachFrame_ = finish; }
    // The drawing time pass by pass; a window benchmark has it wait for the GPU after each pass.
    GlPassTimes& passTimes() { return passTimes_; }
    // Seconds spent in the backend's calls since it was made.
    double drawingSeconds() const { return drawingSeconds_; }
    std::uint64_t framesPresented() const { return presented_; }
    GlTextureCache& textures() { return textures_; }
    // Keeps a copy of the next frame drawn into the window, to show again while the game is away and draws none
    // (once swapped, what the window's framebuffer holds is undefined).
    void keepNextFrame() { keepNext_ = true; }
    // The last frame drawn off screen, or the copy keepNextFrame asked for; none before either.
    const GlTarget* lastFrame() const;

    // The last presented frame as a PNG file; false with `error` set when there is none or it cannot be written.
    bool writePng(const std::filesystem::path& file, std::string& error) const;

private:
    glm::vec4 shownLayerArea() const;
    class Timing;
    void clearScene();
    const DrawList& frameOverlays();
    bool interfaceHidesScreen(const DrawList& overlays);
    void drawInterface();
    void keepFrame();
    void clearWhole(const GlTarget& target);
    void leaveWindowFor(const CameraDraw& draw);
    void copyToWindow();
    void startLayer();
    void drawOnDemand(const CameraDraw& draw);
    void drawWithEffects(const CameraDraw& draw, const GlTarget& target, const glm::vec4* scissor = nullptr);

    float frameScale();
    bool sizeSmall();
    void shrinkForBlur(const CameraDraw& draw);
    static glm::vec4 shownBox(const CameraDraw& draw);
    void stretchSmall();
    bool scaled() const { return scale_ < 1.0f; }

    World& world_;
    GlPassTimes passTimes_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlSceneDrawer scene_;
    GlEffects effects_;
    GlUiDrawer ui_;
    GlTarget window_{true, GlTarget::Place::Window};
    GlTarget offScreen_{true};
    GlTarget* frame_ = &offScreen_; // this frame's picture: the window's, or off screen
    GlTarget shownCopy_{false};
    GlTarget layer_{true};
    GlTarget small_{true};
    GlQuality quality_;
    GlAdaptiveScale adaptive_;
    float scale_ = 1.0f; // this frame's share of the width and height for the 3D view
    bool blurredSmall_ = false; // this frame's view was drawn smaller for its motion blur
    std::optional<std::chrono::steady_clock::time_point> lastBegin_;
    glm::vec4 stretched_{0.0f}; // the part of the frame this frame's cameras showed at the scale
    Presenter presenter_;
    DrawList notice_;
    DrawList counter_;
    FrameInfo info_;
    bool layerUsed_ = false;
    bool sceneCleared_ = false; // the frame (or the small picture) has been cleared this frame
    bool interfaceHid_ = false; // the last frame's overlay canvases hid the whole screen: worth looking again
    bool hiddenFrame_ = false;  // ... and this frame's do too, so the scheduled cameras are not drawn
    DrawList overlaysNow_;
    glm::vec4 layerDirty_{0.0f};   // the part of the layer drawn into since it was last cleared
    // This frame's on-demand cameras: the part each may cover, and the query telling whether it showed anything
    // there (0: it cleared colour or worked on its picture, so it did).
    std::vector<std::pair<glm::vec4, GLuint>> layerParts_;
    std::vector<GLuint> layerQueries_; // made as more cameras a frame ask for one, kept for the next frames
    glm::ivec2 layerSize_{0, 0};   // a new size is a new picture, to be cleared whole
    bool finishEachFrame_ = false;
    bool windowTouched_ = false; // a camera drew into the window this frame
    bool keepNext_ = false;
    bool keptShown_ = false; // shownCopy_ holds a frame
    bool reportedError_ = false;
    double drawingSeconds_ = 0.0;
    std::uint64_t presented_ = 0;
};

} // namespace vellorin
