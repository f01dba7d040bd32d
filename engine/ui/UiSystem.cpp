/*
 * Turns pointer events into presses, drags and releases on Selectables, and turns laid-out
 * graphics into draw lists. Layout works in screen pixels with the origin bottom left, as touches
 * do; toGui flips the result for drawing. Hit tests and drawing both lay the canvases out afresh
 * from the same sorted list, so what is touched follows what is shown. presses_ ties each pointer
 * to the element it went down on, and later events go to that element wherever the pointer has
 * moved. Canvases with a worldCamera get a draw list of their own, placed after the others.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GuiContext.h"
#include "engine/ui/Selectable.h"

namespace vellorin {
namespace {

// The top edge becomes y: on a screen 1080 high, a rectangle at y 100 with height 50 moves to 1080
// - 100 - 50 = 930.
Rect toGui(const Rect& screen, int screenHeight) {
    return {screen.x, static_cast<float>(screenHeight) - screen.y - screen.height, screen.width, screen.height};
}

// The button or slider that takes a touch landing on this object: the nearest one up the hierarchy. One
// that is switched off lets the touch pass up; one that is not interactable swallows it.
Selectable* handlerOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject().getComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s->interactable ? s : nullptr;
    return nullptr;
}

// Looks at the object itself and not up the hierarchy as handlerOf does, so a label on a child of
// a button keeps its own colour. White leaves a colour unchanged.
glm::vec4 tintOf(const GameObject& object) {
    const Selectable* s = object.getComponent<Selectable>();
    return s && s->enabled() ? s->tint() : glm::vec4(1.0f);
}

// The frame drawn around the element a game controller has focused, thick enough to see on any screen.
void appendFocusFrame(DrawList& out, const Rect& r, float pixelScale) {
    // Never thinner than 3 pixels: a scale of 0.5 would give 2 and is raised to 3, while a scale
    // of 2 gives 8.
    const float t = std::max(3.0f, 4.0f * pixelScale);
    // The top and bottom bars run t past both ends to fill the corners; the side bars fit between
    // them, so nothing overlaps.
    const Rect sides[] = {{r.x - t, r.y - t, r.width + 2 * t, t},
                          {r.x - t, r.y + r.height, r.width + 2 * t, t},
                          {r.x - t, r.y, t, r.height},
                          {r.x + r.width, r.y, t, r.height}};
    for (const Rect& side : sides) {
        DrawCommand c;
        c.rect = side;
        c.color = {1.0f, 0.82f, 0.25f, 1.0f};
        c.source = "focus";
        out.push_back(std::move(c));
    }
}

bool focused(const GameObject& object) {
    const Selectable* s = object.getComponent<Selectable>();
    return s && s->focused && s->isActiveAndEnabled();
}

} // namespace

// Creates the world's system on first use; later calls return that same one.
UiSystem& UiSystem::of(World& world) {
    if (auto* existing = world.service<UiSystem>()) return *existing;
    return world.addService(std::make_unique<UiSystem>(world));
}

UiSystem::UiSystem(World& world)
    : world_(world), input_(Input::of(world)), metrics_(std::make_unique<MonospaceFontMetrics>()),
      gui_(std::make_unique<GuiContext>(world, input_, *this)) {
    input_.setElementLocator([this](std::string_view name) { return locate(name); });
}

// The locator captured this, so it must be removed before the system goes, and input_ must still
// exist at this point.
UiSystem::~UiSystem() { input_.setElementLocator(nullptr); }

void UiSystem::addCanvas(Canvas& canvas) {
    // Drops canvases destroyed since the last call. Duplicates are not looked for, so a canvas
    // must be added only once or drawnCanvases would list it twice.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    canvases_.emplace_back(&canvas);
}

const DrawList& UiSystem::guiDrawList() const { return gui_->drawList(); }

// Later commands lie over earlier ones: overlay canvases from the last render, then the immediate
// GUI, then the camera canvases, which are laid out at the time of this call.
DrawList UiSystem::frameDrawList() const {
    DrawList all = canvasList_;
    all.insert(all.end(), guiDrawList().begin(), guiDrawList().end());
    const DrawList over = cameraCanvasDrawList();
    all.insert(all.end(), over.begin(), over.end());
    return all;
}

DrawList UiSystem::cameraCanvasDrawList() const {
    std::vector<Canvas*> shown = drawnCanvases();
    // Leaves out canvases whose camera has not rendered this frame, so the result depends on when
    // in the frame it is asked for.
    std::erase_if(shown, [](const Canvas* c) { return !c->worldCamera || !c->worldCamera->renderedThisFrame(); });
    DrawList out;
    layoutInto(out, shown);
    return out;
}

std::vector<Canvas*> UiSystem::drawnCanvases() const {
    std::vector<Canvas*> list;
    for (const auto& ref : canvases_)
        if (Canvas* c = ref.get(); c && canvasOf(c->gameObject()) == c) list.push_back(c);
    // A stable sort keeps canvases of equal sortingOrder in the order they were added, so their
    // overlap does not flicker between frames.
    std::stable_sort(list.begin(), list.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return list;
}

DrawList UiSystem::layoutCanvasesNow() const {
    DrawList out;
    layoutInto(out, drawnCanvases());
    return out;
}

// Appends to out without clearing it. The reserve is only a first estimate, since one graphic can
// add several commands, as a text of many lines does.
void UiSystem::layoutInto(DrawList& out, const std::vector<Canvas*>& canvases) const {
    const int height = world_.screen().height;
    const std::vector<PlacedGraphic> placed = layoutCanvases(canvases, world_.screen());
    out.reserve(out.size() + placed.size());
    for (const PlacedGraphic& p : placed) {
        GraphicDraw at;
        at.rect = toGui(p.screen, height);
        at.pixelScale = p.pixelScale;
        at.tint = tintOf(p.graphic->gameObject());
        at.metrics = metrics_.get();
        p.graphic->draw(at, out);
        // The frame follows its own graphic directly, so graphics placed later can cover it.
        if (focused(p.graphic->gameObject())) appendFocusFrame(out, at.rect, p.pixelScale);
    }
}

std::optional<Rect> UiSystem::guiRect(const GameObject& object) const {
    auto screen = layoutElement(object, world_.screen());
    if (!screen) return std::nullopt;
    return toGui(*screen, world_.screen().height);
}

// The centre stays in bottom-left screen pixels, without toGui, because it is handed to input_.
std::optional<glm::vec2> UiSystem::locate(std::string_view name) const {
    const GameObject* object = world_.find(name);
    if (!object) return std::nullopt;
    auto screen = layoutElement(*object, world_.screen());
    if (!screen) return std::nullopt;
    return screen->center();
}

std::optional<glm::vec2> UiSystem::textureSize(std::string_view name) const {
    if (!textureSizes_ || name.empty()) return std::nullopt;
    return textureSizes_(name);
}

Selectable* UiSystem::hit(glm::vec2 point) const {
    const std::vector<PlacedGraphic> placed = layoutCanvases(drawnCanvases(), world_.screen());
    // Walks from the topmost graphic down, and the first raycastTarget under the point decides. If
    // handlerOf finds nothing for it the answer is null, so a plain picture in front shields the
    // button behind it.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        if (it->graphic->raycastTarget && it->screen.Contains(point)) return handlerOf(it->graphic->gameObject());
    return nullptr;
}

// Worked out anew for each event, so a drag follows an element that moves. A switched-off element
// has no rectangle and therefore gets no drags.
std::optional<Rect> UiSystem::screenRectOf(const Selectable& target) const {
    if (!target.isActiveAndEnabled()) return std::nullopt;
    return layoutElement(target.gameObject(), world_.screen());
}

// Returns a copy, because erasing the entry invalidates the iterator.
std::optional<UiSystem::Press> UiSystem::release(int pointerId) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
    if (it == presses_.end()) return std::nullopt;
    Press press = *it;
    presses_.erase(it);
    return press;
}

void UiSystem::deliverPointerEvents(World&) {
    using Type = Input::PointerEvent::Type;
    for (const Input::PointerEvent& e : input_.pointerEvents()) {
        if (e.type == Type::Move) {
            // A pointer that went down on nothing has no entry here, so sliding it onto a button
            // does not press the button.
            for (const Press& p : presses_) {
                if (p.pointerId != e.pointerId || !p.target) continue;
                if (auto rect = screenRectOf(*p.target)) p.target->pointerDrag(e.position, *rect);
            }
            continue;
        }
        // Up, Cancel and Down all end the pointer's earlier press, and the entry is removed before
        // the target is told.
        auto press = release(e.pointerId);
        if (press && press->target) {
            if (e.type == Type::Up)
                press->target->pointerUp(e.position, hit(e.position) == press->target.get());
            else
                press->target->pointerCancel(); // a cancel, or a new press of a pointer we never saw lifted
        }
        if (e.type != Type::Down) continue;
        Selectable* target = hit(e.position);
        auto rect = target ? screenRectOf(*target) : std::nullopt;
        if (!rect) continue;
        // Recorded before pointerDown, which can run game code through a slider's event. If that
        // code destroys the element, the Ref notices, while the raw target pointer must not be
        // used afterwards.
        presses_.push_back({e.pointerId, Ref<Selectable>(target)});
        target->pointerDown(e.position, *rect);
    }
}


void UiSystem::layoutOverlaysInto(DrawList& out) const {
    out.clear(); // keeps its storage from frame to frame
    std::vector<Canvas*> overlays = drawnCanvases();
    // Canvases with a camera are left to cameraCanvasDrawList, so none is drawn by both.
    std::erase_if(overlays, [](const Canvas* c) { return static_cast<bool>(c->worldCamera); });
    layoutInto(out, overlays);
}

// The list is kept until the next render, and frameDrawList copies it from there.
void UiSystem::render(World&) { layoutOverlaysInto(canvasList_); }

bool UiSystem::runGuiPasses(World&) {
    gui_->runPasses();
    return true;
}


} // namespace vellorin
