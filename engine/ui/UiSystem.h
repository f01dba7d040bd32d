// The UI of one world: canvases and their elements, and the immediate GUI. Each frame it
//   - hands the frame's touches and clicks to canvas buttons and sliders (with the pointer events),
//   - lays out and collects the canvases' draw list (after the cameras),
//   - runs the GUI passes and collects their draw list (in place of the core's single GUI pass).
// Canvas elements reach it on their own; a world that uses only OnGUI should create it once at start.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/Ref.h"
#include "engine/base/Service.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Rect.h"

namespace vellorin {

class Canvas;
class GameObject;
class GuiContext;
class Input;
class Selectable;

class UiSystem : public Service {
public:
    // The pixel size of a texture by name, when the drawing side knows it.
    using TextureSizes = std::function<std::optional<glm::vec2>(std::string_view name)>;

    static UiSystem& of(World& world);
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void addCanvas(Canvas& canvas);

    // This frame's lists, in drawing order; the GUI is drawn over the canvases, and the canvases of cameras
    // drawn on demand this frame over the GUI (laid out when asked, after the GUI passes have drawn them).
    const DrawList& canvasDrawList() const { return canvasList_; }
    const DrawList& guiDrawList() const;
    DrawList cameraCanvasDrawList() const;
    DrawList frameDrawList() const;
    // Lays the canvases out now, as they stand.
    DrawList layoutCanvasesNow() const;
    // Lays out now what canvasDrawList will hold this frame (the canvases of no camera), into `out`.
    void layoutOverlaysInto(DrawList& out) const;

    // An element's rectangle in pixels, origin top left; none when it is inactive or in no canvas.
    std::optional<Rect> guiRect(const GameObject& object) const;
    // The centre of the named active element, in screen pixels, origin bottom left (input scripts tap it).
    std::optional<glm::vec2> locate(std::string_view name) const;

    void setFontMetrics(std::unique_ptr<FontMetrics> metrics) { metrics_ = std::move(metrics); }
    const FontMetrics& fontMetrics() const { return *metrics_; }
    void setTextureSizes(TextureSizes sizes) { textureSizes_ = std::move(sizes); }
    std::optional<glm::vec2> textureSize(std::string_view name) const;

    void deliverPointerEvents(World& world) override;
    void render(World& world) override;
    bool runGuiPasses(World& world) override;

private:
    struct Press {
        int pointerId;
        Ref<Selectable> target;
    };

    std::vector<Canvas*> drawnCanvases() const;
    void layoutInto(DrawList& out, const std::vector<Canvas*>& canvases) const;
    Selectable* hit(glm::vec2 point) const;
    std::optional<Rect> screenRectOf(const Selectable& target) const;
    std::optional<Press> release(int pointerId);

    World& world_;
    Input& input_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Press> presses_;
    DrawList canvasList_;
    std::unique_ptr<FontMetrics> metrics_;
    TextureSizes textureSizes_;
    std::unique_ptr<GuiContext> gui_;
};

} // namespace vellorin
