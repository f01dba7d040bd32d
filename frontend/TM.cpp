// The map's pan step and its touch listeners.
#include "frontend/TM.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "frontend/TouchHandler.h"

namespace vellorin {
namespace {

// Clamping t keeps a long frame from overshooting the target: lerp(10, 0, 1.5) gives 0, not -5.
float lerp(float from, float to, float t) { return from + (to - from) * glm::clamp(t, 0.0f, 1.0f); }

} // namespace

void TM::describe(Describe<TM>& d) {
    d.field<&TM::upside>("upside")
        .field<&TM::downside>("downside")
        .field<&TM::rightside>("rightside")
        .field<&TM::leftside>("leftside");
}

void TM::Start() {
    // The flag is shared by the whole dispatcher; on a desktop build it makes the mouse drive the
    // listeners added below.
    TouchHandler::stimulateMouseTouches = true;
    TouchHandler& shared = TouchHandler::SharedHandler(world());
    // Each listener is registered with this component as its owner, which is how OnDestroy() finds
    // it again.
    TouchHandler::addListener(shared.onTouchesBegin, *this, [this](int f, glm::vec2 p) { Begin1(f, p); });
    TouchHandler::addListener(shared.onTouchesMoved, *this, [this](int f, glm::vec2 p) { Moved1(f, p); });
    TouchHandler::addListener(shared.onTouchesEnded, *this, [this](int f, glm::vec2 p) { Ended1(f, p); });
    TouchHandler::addListener(shared.onTouchesCancelled, *this, [this](int f, glm::vec2 p) { Cancelled1(f, p); });
    TouchHandler::addListener(shared.onTouchesStationary, *this, [this](int f, glm::vec2 p) { Stationary1(f, p); });
}

void TM::OnDestroy() {
    // Looks at the existing instance instead of calling SharedHandler(), which would create a
    // dispatcher just to remove listeners from it.
    TouchHandler* shared = TouchHandler::handler.get();
    if (!shared) return;
    for (TouchHandler::EventList* list : {&shared->onTouchesBegin, &shared->onTouchesMoved, &shared->onTouchesEnded,
                                          &shared->onTouchesCancelled, &shared->onTouchesStationary})
        TouchHandler::removeListener(*list, *this);
}

// --- listeners ---------------------------------------------------------------------------------------------

void TM::Begin1(int, glm::vec2 position) {
    // A new press drops the remaining momentum, so touching the map stops its glide.
    if (zoom) return;
    Previous = Current = position;
    StartTime = static_cast<float>(world().time().time);
    Mag = {0.0f, 0.0f};
}

void TM::Moved1(int, glm::vec2 position) {
    // Cleared before the early return, so movement cancels a double tap even while panning is
    // suspended or no button is held.
    dt = false;
    // The dispatcher also reports mouse moves with no button down; without the button test,
    // hovering would pan the map.
    if (zoom || !Input::of(world()).GetMouseButton(0)) return;
    Current = position;
    // Adds up the steps: positions 100, 110, 125 add 10 and then 15, which makes 25 if nothing has
    // decayed in between.
    Mag += position - Previous;
    Previous = Current;
}

void TM::Ended1(int, glm::vec2) {
    if (zoom) return;
    // Mag is kept on purpose of the glide: from here on Update() fades it out instead of dropping
    // it.
    FingerUp = true;
    Previous = Current = {0.0f, 0.0f};
}

void TM::Cancelled1(int, glm::vec2) {}

void TM::Stationary1(int, glm::vec2) {}

// --- camera step -------------------------------------------------------------------------------------------

void TM::Update() {
    // Runs before the zoom test, so a pinch suspends panning in the very frame it is noticed.
    watchFingers();
    watchDoubleTap();
    if (zoom) return;
    // FingerUp never goes back, so after the first lift the momentum decays during every later drag too.
    if (FingerUp) {
        // With a frame of 0.02 s, t is 0.06, so a momentum of 100 falls to 94 and then to 88.36.
        const float t = world().time().deltaTime * decayRate;
        Mag.x = lerp(Mag.x, 0.0f, t);
        Mag.y = lerp(Mag.y, 0.0f, t);
    }
    pan();
}

// A pinch only suspends panning until every finger is lifted; it does not move the camera.
void TM::watchFingers() {
    const Input& input = Input::of(world());
    const auto& touches = input.touches();
    if (touches.size() == 2 && touches[0].phase == TouchPhase::Moved && touches[1].phase == TouchPhase::Moved) {
        zoom = true;
        dt = false;
        Mag = {0.0f, 0.0f};
    } else if (touches.empty()) {
        // With one finger still down neither branch applies, so zoom stays set and the remaining
        // finger cannot pan.
        zoom = false;
    }
}

void TM::watchDoubleTap() {
    const Input& input = Input::of(world());
    if (!input.GetMouseButtonDown(0)) return;
    const auto now = static_cast<float>(world().time().time);
    const glm::vec3 pointer = input.mousePosition();
    // Judged before the stored press is replaced below. Presses at 1.0 s and 1.2 s are close
    // enough in time, since 1.2 < 1.3, and must also lie less than 25 pixels apart.
    const bool isDouble = now < _doubleTapTimeD + doubleTapSeconds && glm::distance(pointer, temp) < doubleTapPixels;
    _doubleTapTimeD = now;
    temp = pointer;
    if (isDouble) dt = true;
}

void TM::pan() {
    Camera* camera = Camera::main(world());
    if (!camera) return;
    Transform& eye = camera->transform();
    glm::vec3 p = eye.localPosition();
    const float t = world().time().deltaTime * panRate;
    // The lerp comes down to p.x - Mag.x * t. With Mag.x at 100 and a frame of 0.02 s, t is 0.0005
    // and the camera moves by 0.05.
    if (p.x >= leftside && p.x <= rightside) p.x = lerp(p.x, p.x - Mag.x, t);
    if (p.z >= downside && p.z <= upside) p.z = lerp(p.z, p.z + Mag.y, t);
    // Outside the rectangle the range tests above would fail and the axis would stop responding,
    // so the camera is put back just inside the edge: with rightside at 20, 20.3 becomes 19.99.
    if (p.x > rightside) p.x = rightside - 0.01f;
    if (p.x < leftside) p.x = leftside + 0.01f;
    if (p.z > upside) p.z = upside - 0.01f;
    if (p.z < downside) p.z = downside + 0.01f;
    eye.setLocalPosition(p);
}

} // namespace vellorin
