/*
 * Turns anchors, pivots and scales into screen rectangles by carrying a Space from a canvas down
 * to its descendants. canvasSpace makes the first Space and childSpace derives each further one
 * from its parent's. layoutCanvases walks whole trees and emits an entry per enabled graphic,
 * while layoutElement climbs from one object to its canvas and replays the same steps downwards,
 * so both agree for the same canvas.
 */
#include "engine/ui/CanvasLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace vellorin {
namespace {

// An element's own rectangle (pivot at the origin, canvas units) and how its units map to screen pixels.
struct Space {
    Rect local;
    glm::vec2 scale{1.0f};
    // Where the local origin lands in pixels: a local point p is drawn at offset + scale * p.
    glm::vec2 offset{0.0f};

    // Sorts the two mapped corners because a negative scale swaps them: with offset 100 and scale
    // -2, a local range of 0 to 10 lands on 100 and 80, giving x 80 and width 20.
    Rect screen() const {
        const glm::vec2 a = offset + scale * local.position();
        const glm::vec2 b = offset + scale * (local.position() + local.size());
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    float pixelScale() const { return std::abs(scale.y); }
};

Space canvasSpace(const Canvas& canvas, const Screen& screen) {
    const float s = canvas.pixelScale(screen);
    return {Rect(0.0f, 0.0f, static_cast<float>(screen.width) / s, static_cast<float>(screen.height) / s), {s, s}, {}};
}

// The anchors pick a span of the parent, the pivot a point in it. On one axis, a parent from -100
// to 100 with both anchors 0.5, pivot 0.5, sizeDelta 50 and anchoredPosition 10 gives a size of 50
// and a pivot at 10, so the local range is -25 to 25.
Space childSpace(const Space& parent, const GameObject& child) {
    static const RectTransform defaults;
    const RectTransform* rt = child.getComponent<RectTransform>();
    if (!rt) rt = &defaults;
    const glm::vec2 origin = parent.local.position(), span = parent.local.size();
    const glm::vec2 anchorLow = origin + rt->anchorMin * span;
    const glm::vec2 anchorHigh = origin + rt->anchorMax * span;
    // Spread anchors follow the parent's size: anchors 0 and 1 in a span of 200 with sizeDelta -20
    // give 180.
    const glm::vec2 size = (anchorHigh - anchorLow) + rt->sizeDelta;
    const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * rt->pivot + rt->anchoredPosition;
    const glm::vec3& s = child.transform().localScale();
    Space space;
    space.local = Rect(-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y);
    space.scale = parent.scale * glm::vec2(s.x, s.y);
    // The pivot's position takes the parent's scale only, so the element's own scale grows it
    // around its pivot.
    space.offset = parent.offset + parent.scale * pivotAt;
    return space;
}

// An inactive child ends its whole branch, but a disabled graphic is skipped alone and its
// children are still placed. Activity is tested for children only, not for the object the walk
// starts from.
void place(const GameObject& object, const Space& space, std::vector<PlacedGraphic>& out) {
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled())
            out.push_back({g, space.screen(), space.pixelScale()});
    for (const Transform* child : object.transform().children()) {
        const GameObject& next = child->gameObject();
        if (next.activeInHierarchy()) place(next, childSpace(space, next), out);
    }
}

bool drawing(const Canvas* canvas) { return canvas && canvas->isActiveAndEnabled(); }

} // namespace

// The order of the canvases is the drawing order. The walk does not stop at nested canvases, so
// passing an outer canvas together with one inside it would place the inner graphics twice.
std::vector<PlacedGraphic> layoutCanvases(const std::vector<Canvas*>& canvases, const Screen& screen) {
    std::vector<PlacedGraphic> out;
    for (const Canvas* canvas : canvases) place(canvas->gameObject(), canvasSpace(*canvas, screen), out);
    return out;
}

// Climbs to the root and lets each hit replace the one before, so the outermost wins; a disabled
// outer canvas leaves the role to an inner one.
Canvas* canvasOf(const GameObject& object) {
    Canvas* outermost = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject().getComponents<Canvas>())
            if (drawing(c)) outermost = c;
    return outermost;
}

std::optional<Rect> layoutElement(const GameObject& object, const Screen& screen) {
    if (!object.activeInHierarchy()) return std::nullopt;
    const Canvas* canvas = canvasOf(object);
    if (!canvas) return std::nullopt;
    std::vector<const GameObject*> chain;
    // canvasOf found the canvas on this same path, so the climb ends before t runs out. For the
    // canvas's own object the chain stays empty and the result is the full canvas.
    for (const Transform* t = &object.transform(); &t->gameObject() != &canvas->gameObject(); t = t->parent())
        chain.push_back(&t->gameObject());
    Space space = canvasSpace(*canvas, screen);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) space = childSpace(space, **it);
    return space.screen();
}

} // namespace vellorin
