/*
 * Follows one finger, or the mouse in its place, from its press inside a screen rectangle until it
 * lifts. The queries pressed(), released(), held(), drag() and direction() first call refresh(),
 * which reads the input once per frame and stores the answers they share. Input positions count up
 * from the bottom of the screen and GUI rectangles count down from the top, so inside() and
 * direction() convert between them.
 */
#include "engine/kit/TouchArea.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/kit/KitRules.h"
#include "engine/render/Camera.h"
#include "engine/ui/GUI.h"

namespace vellorin {
namespace {

bool ended(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

} // namespace

void TouchArea::describe(Describe<TouchArea>& d) {
    d.field<&TouchArea::area>("area")
        .field<&TouchArea::square>("square")
        .field<&TouchArea::buttonTexture>("buttonTexture")
        .field<&TouchArea::guiDepth>("guiDepth");
}

Rect TouchArea::guiRect() const {
    const auto w = static_cast<float>(world().screen().width);
    const auto h = static_cast<float>(world().screen().height);
    const float width = area.width * w;
    // On a 1920 by 1080 screen an area of 0.1 by 0.1 is 192 by 108 pixels, or 192 by 192 when
    // square.
    return {area.x * w, area.y * h, width, square ? width : area.height * h};
}

bool TouchArea::inside(glm::vec2 screenPoint) const {
    // Touches count from the bottom of the screen, the GUI from the top.
    const float guiY = static_cast<float>(world().screen().height) - screenPoint.y;
    return guiRect().Contains(screenPoint.x, guiY);
}

void TouchArea::refresh() {
    // The starting value of seenFrame_ is the largest 64-bit number, so the first query does not
    // mistake itself for a repeat.
    if (seenFrame_ == world().frameCount()) return;
    seenFrame_ = world().frameCount();
    pressed_ = released_ = false;
    drag_ = {0.0f, 0.0f};
    // Following comes before picking up, so when the old finger lifts and a new one lands in the
    // same frame, released and pressed are both true.
    if (tracking_) follow();
    if (!tracking_) pickUp();
}

void TouchArea::follow() {
    const Input& input = Input::of(world());
    if (byMouse_) {
        const glm::vec2 mouse(input.mousePosition());
        // Measured from the position at the last refresh, so mouse movement over frames without a
        // query is included.
        drag_ = mouse - position_;
        position_ = mouse;
        if (!input.GetMouseButton(0)) letGo();
        return;
    }
    const auto& touches = input.touches();
    const auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == finger_; });
    if (it == touches.end()) {
        letGo(); // lifted in a frame nobody asked about
        return;
    }
    drag_ = it->deltaPosition;
    position_ = it->position;
    if (ended(it->phase)) letGo();
}

void TouchArea::letGo() {
    tracking_ = false;
    released_ = true;
}

void TouchArea::pickUp() {
    const Input& input = Input::of(world());
    for (const Touch& t : input.touches()) {
        // A press counts only if a query comes in the frame the finger goes down; a finger that
        // slides in from outside never takes the area.
        if (t.phase != TouchPhase::Began || !inside(t.position)) continue;
        tracking_ = pressed_ = true;
        byMouse_ = false;
        finger_ = t.fingerId;
        position_ = t.position;
        return;
    }
    // The mouse stands in for finger 0 only when no finger is down: touches also drive a simulated mouse.
    if (input.touchCount() > 0 || !input.GetMouseButtonDown(0)) return;
    const glm::vec2 mouse(input.mousePosition());
    if (!inside(mouse)) return;
    tracking_ = pressed_ = byMouse_ = true;
    finger_ = 0;
    position_ = mouse;
}

bool TouchArea::pressed() {
    refresh();
    return pressed_;
}

bool TouchArea::released() {
    refresh();
    return released_;
}

bool TouchArea::held() {
    refresh();
    return tracking_;
}

glm::vec2 TouchArea::drag() {
    refresh();
    return drag_;
}

glm::vec2 TouchArea::direction() {
    refresh();
    if (!tracking_) return {0.0f, 0.0f};
    const Rect r = guiRect();
    // On a screen 1000 high, an area from 800 to 900 in GUI pixels has its centre 150 above the
    // bottom.
    const glm::vec2 centre{r.x + r.width * 0.5f, static_cast<float>(world().screen().height) - (r.y + r.height * 0.5f)};
    // At least one pixel, so an area without size does not divide by zero.
    const glm::vec2 half{std::max(r.width * 0.5f, 1.0f), std::max(r.height * 0.5f, 1.0f)};
    // For an area 200 pixels wide, a finger 50 to the right of the centre gives 0.5, and one 150
    // to the right is held at 1.
    return glm::clamp((position_ - centre) / half, glm::vec2(-1.0f), glm::vec2(1.0f));
}

// Decides about the picture only; refresh() does not ask it, so touches are tracked either way.
bool TouchArea::buttonShown() const {
    if (const auto hidden = KitRules::current().buttonsHidden; hidden && hidden(world())) return false;
    if (GameObject* action = world().find("ActionCamera"))
        if (auto* camera = action->getComponent<Camera>(); camera && camera->enabled()) return false;
    return true;
}

void TouchArea::OnGUI() {
    if (!buttonTexture || !buttonShown()) return;
    GUI::depth = guiDepth;
    Rect r = guiRect();
    if (held()) {
        const glm::vec2 c = r.center();
        // Grows about the centre: 100 pixels starting at 50 become 110 starting at 45. The
        // rectangle that takes touches keeps its size.
        r = {c.x - r.width * pressedScale * 0.5f, c.y - r.height * pressedScale * 0.5f, r.width * pressedScale,
             r.height * pressedScale};
    }
    GUI::DrawTexture(r, buttonTexture);
}

} // namespace vellorin
