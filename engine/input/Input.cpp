/*
 * Turns queued raw events into the state that the touch, mouse, key and named-button queries read.
 * sampleInput first wipes the marks of the last frame, then lets hooks queue events and hold
 * buttons, and then applies the queue from the front until one of the apply functions answers
 * false; that event and those behind it stay for the next call. Touches pass through the same
 * mouse functions as the real mouse while mouseFinger_ names the finger that drives it. Both
 * routes write the pointer and GUI event lists, in the order the events were applied.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {
namespace {

// Two taps count as one double tap when the second lands this soon and this close to the first.
constexpr double multiTapSeconds = 0.3;
constexpr float multiTapPixels = 25.0f;
constexpr float mouseAxisScale = 0.1f;

bool ended(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

} // namespace

Input& Input::of(World& world) {
    if (auto* existing = world.service<Input>()) return *existing;
    return world.addService(std::make_unique<Input>());
}

Input::Input() { buttons_["Fire1"] = {{KeyCode::LeftControl}, {0}}; }

std::size_t Input::index(KeyCode code) {
    // A code outside the table lands on slot 0, so keys_ is not indexed past its end.
    const auto i = static_cast<std::size_t>(code);
    return i < static_cast<std::size_t>(keyCodeCount) ? i : 0;
}

bool Input::mouseFlag(const MouseFlags& flags, int button) {
    return button >= 0 && button < mouseButtonCount && flags[static_cast<std::size_t>(button)];
}

Touch Input::GetTouch(int index) const {
    if (index >= 0 && index < touchCount()) return touches_[static_cast<std::size_t>(index)];
    if (reported_.insert("GetTouch").second)
        Log::error("GetTouch(" + std::to_string(index) + ") with " + std::to_string(touchCount()) +
                   " touches; check touchCount first");
    return {};
}

float Input::GetAxis(std::string_view axis) const {
    // Opposite directions cancel and doubled keys do not add up: D with RightArrow gives 1, D with
    // A gives 0.
    auto held = [this](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
    if (axis == "Mouse X") return mouseDelta_.x * mouseAxisScale;
    if (axis == "Mouse Y") return mouseDelta_.y * mouseAxisScale;
    if (axis == "Mouse ScrollWheel") return scrollDelta_;
    if (axis == "Horizontal")
        return float(held(KeyCode::D, KeyCode::RightArrow)) - float(held(KeyCode::A, KeyCode::LeftArrow));
    if (axis == "Vertical")
        return float(held(KeyCode::W, KeyCode::UpArrow)) - float(held(KeyCode::S, KeyCode::DownArrow));
    if (reported_.insert("axis:" + std::string(axis)).second)
        Log::error("input axis \"" + std::string(axis) + "\" is not defined");
    return 0.0f;
}

void Input::setButton(const std::string& name, std::vector<KeyCode> keys, std::vector<int> mouseButtons) {
    buttons_[name] = {std::move(keys), std::move(mouseButtons)};
}

void Input::holdButton(std::string_view name, bool held) {
    // Indexing creates the entry even for a release, and from then on buttonState knows the name
    // and does not log it as undefined. Nothing waits for the next frame here, unlike queued
    // events: a hold and a release in one frame leave pressed and released both true and held
    // false.
    HeldButton& state = heldButtons_[std::string(name)];
    if (state.held == held) return;
    state.held = held;
    (held ? state.pressed : state.released) = true;
}

Input::HeldButton Input::heldButton(std::string_view name) const {
    const auto it = heldButtons_.find(std::string(name));
    return it == heldButtons_.end() ? HeldButton{} : it->second;
}

// Serves the three button queries, which differ just in the key test, the mouse test and the
// HeldButton member they hand in. The answer is true when the direct hold or any mapped key or
// mouse button says so; a name known from neither source is logged once and reads false.
bool Input::buttonState(std::string_view name, bool (Input::*keyTest)(KeyCode) const,
                        bool (Input::*mouseTest)(int) const, bool HeldButton::*direct) const {
    const auto held = heldButtons_.find(std::string(name));
    if (held != heldButtons_.end() && held->second.*direct) return true;
    auto it = buttons_.find(std::string(name));
    if (it == buttons_.end()) {
        if (held != heldButtons_.end()) return false;
        if (reported_.insert("button:" + std::string(name)).second)
            Log::error("input button \"" + std::string(name) + "\" is not defined");
        return false;
    }
    const ButtonMap& map = it->second;
    return std::any_of(map.keys.begin(), map.keys.end(), [&](KeyCode k) { return (this->*keyTest)(k); }) ||
           std::any_of(map.mouseButtons.begin(), map.mouseButtons.end(), [&](int b) { return (this->*mouseTest)(b); });
}

bool Input::GetButton(std::string_view name) const {
    return buttonState(name, &Input::GetKey, &Input::GetMouseButton, &HeldButton::held);
}
bool Input::GetButtonDown(std::string_view name) const {
    return buttonState(name, &Input::GetKeyDown, &Input::GetMouseButtonDown, &HeldButton::pressed);
}
bool Input::GetButtonUp(std::string_view name) const {
    return buttonState(name, &Input::GetKeyUp, &Input::GetMouseButtonUp, &HeldButton::released);
}

void Input::removeHook(InputHook& hook) { std::erase(hooks_, &hook); }

std::optional<glm::vec2> Input::locateElement(std::string_view name) const {
    if (locator_)
        if (auto found = locator_(name)) return found;
    if (viewLocator_) return viewLocator_(name);
    return std::nullopt;
}

void Input::sampleInput(World& world) {
    const double now = world.time().realtimeSinceStartup;
    // The wipe comes before the hooks run, because what they add through addAim and holdButton
    // belongs to this frame and would otherwise be lost.
    beginFrame();
    // Hooks may add or remove hooks while they run, so the loops walk a copy; a change to the list
    // takes effect at the next sample.
    const std::vector<InputHook*> hooks = hooks_;
    for (InputHook* hook : hooks) hook->beforeSample(world, *this);
    // Events pushed by beforeSample are part of incoming_ by now and get shown too. A sampled hook
    // must not push events itself: that could reallocate the vector this loop is walking.
    for (const InputEvent& event : incoming_)
        for (InputHook* hook : hooks) hook->sampled(world, event);

    // Only what is applied leaves the queue; the events that wait stay where they are, so a long backlog
    // costs each frame only the events it takes.
    waiting_.insert(waiting_.end(), incoming_.begin(), incoming_.end());
    incoming_.clear();
    while (!waiting_.empty() && apply(waiting_.front(), now)) waiting_.pop_front();

    touches_.clear();
    for (TouchState& state : touchStates_) {
        // Measured against the previous change before lastChange moves on: a finger that moved at
        // 2.00 s and again at 2.05 s reports 0.05, a new one reports 0.
        state.touch.deltaTime = static_cast<float>(now - state.lastChange);
        if (state.changedThisFrame) state.lastChange = now;
        touches_.push_back(state.touch);
    }
}

void Input::beginFrame() {
    pressed_ = {};
    released_ = {};
    for (KeyState& k : keys_) k.pressed = k.released = false;
    for (auto& [name, state] : heldButtons_) state.pressed = state.released = false;
    aim_ = {0.0f, 0.0f};
    mouseDelta_ = {0.0f, 0.0f};
    scrollDelta_ = 0.0f;
    pointerEvents_.clear();
    guiEvents_.clear();
    fingersChanged_.clear();
    // Ended touches have to go before the loop below, which would turn them back into Stationary
    // ones that no longer count as ended.
    std::erase_if(touchStates_, [](const TouchState& s) { return ended(s.touch.phase); });
    for (TouchState& s : touchStates_) {
        s.touch.phase = TouchPhase::Stationary;
        s.touch.deltaPosition = {0.0f, 0.0f};
        s.changedThisFrame = false;
    }
}

bool Input::apply(const InputEvent& event, double now) {
    switch (event.kind) {
    case InputEvent::Kind::TouchDown: return applyTouchDown(event, now);
    case InputEvent::Kind::TouchMove: return applyTouchMove(event);
    case InputEvent::Kind::TouchUp: return applyTouchEnd(event, now, TouchPhase::Ended);
    case InputEvent::Kind::TouchCancel: return applyTouchEnd(event, now, TouchPhase::Canceled);
    case InputEvent::Kind::MouseButton: return applyMouseButton(event.id, event.down, event.point, false);
    case InputEvent::Kind::MouseMove: moveMouse(event.point, false); return true;
    case InputEvent::Kind::Scroll: scrollDelta_ += event.amount; return true;
    case InputEvent::Kind::Key: return applyKey(event.key, event.down);
    }
    return true;
}

Input::TouchState* Input::findTouch(int finger) {
    for (TouchState& s : touchStates_)
        if (s.touch.fingerId == finger && !ended(s.touch.phase)) return &s;
    return nullptr;
}

bool Input::applyTouchDown(const InputEvent& event, double now) {
    const int finger = event.id;
    // A finger begins or ends at most once a frame, so one that lifts and lands again shows its
    // end in this frame and its new start in the next.
    if (std::find(fingersChanged_.begin(), fingersChanged_.end(), finger) != fingersChanged_.end()) return false;
    if (findTouch(finger)) return applyTouchMove(event); // a repeated down is a move of the same finger
    const bool drivesMouse = simulateMouseWithTouches && mouseFinger_ < 0;
    // Tested before anything is stored: the result of the simulated press below is ignored, so a
    // button 0 that has changed this frame must hold back the whole touch.
    if (drivesMouse && (pressed_[0] || released_[0])) return false;

    TouchState s;
    s.touch.fingerId = finger;
    s.touch.position = event.point;
    s.touch.phase = TouchPhase::Began;
    // The gap runs from the last lift to this landing. After a lift at 1.0 s at (100, 100), a
    // landing at 1.2 s at (110, 100) is 0.2 s and 10 pixels away, so a count of 1 becomes 2; at
    // 1.4 s it would start again at 1.
    const bool again =
        now - lastTap_.time <= multiTapSeconds && glm::distance(event.point, lastTap_.position) < multiTapPixels;
    s.touch.tapCount = again ? lastTap_.count + 1 : 1;
    s.lastChange = now;
    s.changedThisFrame = true;
    touchStates_.push_back(s);
    fingersChanged_.push_back(finger);
    pointerEvents_.push_back({PointerEvent::Type::Down, finger, event.point});
    if (drivesMouse) {
        mouseFinger_ = finger;
        mouse_ = event.point; // the pointer jumps to the finger; that is not a mouse movement
        applyMouseButton(0, true, event.point, true);
    }
    return true;
}

bool Input::applyTouchMove(const InputEvent& event) {
    TouchState* s = findTouch(event.id);
    if (!s || s->touch.position == event.point) return true;
    s->touch.deltaPosition += event.point - s->touch.position;
    s->touch.position = event.point;
    // Began outlasts a move in the same frame, or the start of the touch would go unseen.
    if (s->touch.phase != TouchPhase::Began) s->touch.phase = TouchPhase::Moved;
    s->changedThisFrame = true;
    pointerEvents_.push_back({PointerEvent::Type::Move, event.id, event.point});
    if (event.id == mouseFinger_) moveMouse(event.point, true);
    return true;
}

bool Input::applyTouchEnd(const InputEvent& event, double now, TouchPhase phase) {
    const int finger = event.id;
    TouchState* s = findTouch(finger);
    if (!s) return true;
    if (s->touch.phase == TouchPhase::Began) return false; // it went down this frame: lift it next frame
    const bool drivesMouse = finger == mouseFinger_;
    if (drivesMouse && (pressed_[0] || released_[0])) return false;

    // touchCancel queues no point, so a cancelled finger stays where it was last seen.
    if (phase == TouchPhase::Ended && event.point != s->touch.position) {
        s->touch.deltaPosition += event.point - s->touch.position;
        s->touch.position = event.point;
    }
    s->touch.phase = phase;
    s->changedThisFrame = true;
    fingersChanged_.push_back(finger);
    const glm::vec2 at = s->touch.position;
    if (phase == TouchPhase::Ended) {
        lastTap_ = {now, at, s->touch.tapCount};
        pointerEvents_.push_back({PointerEvent::Type::Up, finger, at});
    } else {
        pointerEvents_.push_back({PointerEvent::Type::Cancel, finger, at});
    }
    if (drivesMouse) {
        // The move comes while button 0 is still held, so the last stretch counts as a drag and
        // the release is reported at the lift point.
        moveMouse(at, true);
        applyMouseButton(0, false, at, true);
        mouseFinger_ = -1;
    }
    return true;
}

bool Input::applyMouseButton(int button, bool down, glm::vec2 point, bool simulated) {
    if (button < 0 || button >= mouseButtonCount) return true;
    const auto b = static_cast<std::size_t>(button);
    // A click that arrives whole between two samples thus shows its press in this frame and its
    // release in the next.
    if (pressed_[b] || released_[b]) return false;
    if (held_[b] == down) return true;
    // Moving first keeps the way to a press out of this button's drag, since it does not count as
    // held yet; before a release it still does.
    if (!simulated) moveMouse(point, false);
    held_[b] = down;
    (down ? pressed_ : released_)[b] = true;
    guiEvents_.push_back({down ? GuiEvent::Type::MouseDown : GuiEvent::Type::MouseUp, button, KeyCode::None, mouse_});
    if (!simulated && button == 0)
        pointerEvents_.push_back({down ? PointerEvent::Type::Down : PointerEvent::Type::Up, -1, mouse_});
    return true;
}

void Input::moveMouse(glm::vec2 point, bool simulated) {
    if (point == mouse_) return;
    mouseDelta_ += point - mouse_;
    mouse_ = point;
    if (std::find(held_.begin(), held_.end(), true) != held_.end()) addGuiDrag(point);
    if (!simulated && held_[0]) pointerEvents_.push_back({PointerEvent::Type::Move, -1, point});
}

void Input::addGuiDrag(glm::vec2 position) {
    // Moves to x 10, 20 and 30 in a row leave one drag at 30. A press or release in between ends
    // the run, so the order of GUI events holds.
    if (!guiEvents_.empty() && guiEvents_.back().type == GuiEvent::Type::MouseDrag) {
        guiEvents_.back().position = position;
        return;
    }
    // The lowest held button names the drag. The caller makes sure one is held, otherwise the
    // index would be mouseButtonCount.
    const auto first = std::find(held_.begin(), held_.end(), true);
    guiEvents_.push_back({GuiEvent::Type::MouseDrag, static_cast<int>(first - held_.begin()), KeyCode::None, position});
}

bool Input::applyKey(KeyCode code, bool down) {
    if (code == KeyCode::None) return true;
    KeyState& k = keys_[index(code)];
    // Each key has its own marks, so two different keys can go down in one frame.
    if (k.pressed || k.released) return false;
    if (k.held == down) return true;
    k.held = down;
    (down ? k.pressed : k.released) = true;
    guiEvents_.push_back({down ? GuiEvent::Type::KeyDown : GuiEvent::Type::KeyUp, 0, code, mouse_});
    return true;
}

} // namespace vellorin
