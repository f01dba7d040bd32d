// Lays canvas elements out on the screen: from each canvas down its hierarchy, every active element's
// rectangle in screen pixels (origin bottom left), in drawing order.
#pragma once

#include <optional>
#include <vector>

#include "engine/base/Screen.h"
#include "engine/ui/Rect.h"

namespace vellorin {

class Canvas;
class GameObject;
class Graphic;

struct PlacedGraphic {
    Graphic* graphic;
    Rect screen;      // pixels, origin bottom left
    float pixelScale; // pixels per canvas unit, with the scales of the element and its parents
};

// The graphics of the given canvases, each canvas's in hierarchy order (parents before children).
std::vector<PlacedGraphic> layoutCanvases(const std::vector<Canvas*>& canvases, const Screen& screen);

// The canvas drawing an object: the outermost active, enabled canvas among the object and its parents.
Canvas* canvasOf(const GameObject& object);

// An element's rectangle, when it is active and inside a canvas.
std::optional<Rect> layoutElement(const GameObject& object, const Screen& screen);

} // namespace vellorin
