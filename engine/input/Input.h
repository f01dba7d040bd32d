// The frame's input: touches, mouse, keys, axes and named buttons, sampled once at the top of each frame
// from the raw events the window, a script or a test queued since the last frame.
//
// Events that would hide each other inside one frame (a finger lifted in the frame it touched down, a key
// pressed and released between two frames) are not merged: the rest of the queue waits for the next frame,
// so every press is seen for at least one frame and the order of events is kept.
//
// With simulateMouseWithTouches (the default, as on a phone) the first finger down also drives mouse
// button 0 and the mouse position, so pointer code and the immediate GUI work by touch alone.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/Service.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace vellorin {

class Input;

// Something that takes part in sampling: scripts feed events, recorders watch them.
class InputHook {
public:
    virtual ~InputHook() = default;
    // Before the frame's events are read: queue what is due this frame.
    virtual void beforeSample(World&, Input&) {}
    // Each event as it enters the frame's sampling (events held over from the previous frame are not repeated).
    virtual void sampled(World&, const InputEvent&) {}
};

class Input : public Service {
public:
    static constexpr int mouseButtonCount = 5;

    // A press, move or release of one pointer, for the canvas UI: touches by finger id, the real mouse's
    // left button as id -1 (mouse events simulated from touches are not repeated here).
    struct PointerEvent {
        enum class Type { Down, Move, Up, Cancel };
        Type type;
        int pointerId;
        glm::vec2 position; // screen pixels, origin bottom left
    };
    // One event of the immediate GUI: each gets its own GUI pass. Mouse events include those simulated
    // from touches; drags are merged to one per run of moves.
    struct GuiEvent {
        enum class Type { MouseDown, MouseUp, MouseDrag, KeyDown, KeyUp };
        Type type;
        int button = 0;
        KeyCode key = KeyCode::None;
        glm::vec2 position{0.0f}; // screen pixels, origin bottom left
    };
    // Finds a named thing's screen point, in pixels (origin bottom left). The UI installs the one for its
    // elements; the one for objects in the 3D view is asked only when no UI element has the name.
    using ElementLocator = std::function<std::optional<glm::vec2>(std::string_view name)>;

    static Input& of(World& world);
    Input();

    // Raw events, queued for the next sample.
    void touchDown(int finger, glm::vec2 point) { push({InputEvent::Kind::TouchDown, finger, false, {}, point}); }
    void touchMove(int finger, glm::vec2 point) { push({InputEvent::Kind::TouchMove, finger, false, {}, point}); }
    void touchUp(int finger, glm::vec2 point) { push({InputEvent::Kind::TouchUp, finger, false, {}, point}); }
    void touchCancel(int finger) { push({InputEvent::Kind::TouchCancel, finger}); }
    void mouseButton(int button, bool down, glm::vec2 point) {
        push({InputEvent::Kind::MouseButton, button, down, {}, point});
    }
    void mouseMove(glm::vec2 point) { push({InputEvent::Kind::MouseMove, 0, false, {}, point}); }
    void scroll(float amount) { push({InputEvent::Kind::Scroll, 0, false, {}, {}, amount}); }
    void key(KeyCode code, bool down) { push({InputEvent::Kind::Key, 0, down, code}); }
    void push(const InputEvent& event) { incoming_.push_back(event); }

    // Touches of this frame, in the order the fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;

    bool GetMouseButton(int button) const { return mouseFlag(held_, button); }
    bool GetMouseButtonDown(int button) const { return mouseFlag(pressed_, button); }
    bool GetMouseButtonUp(int button) const { return mouseFlag(released_, button); }
    glm::vec3 mousePosition() const { return {mouse_.x, mouse_.y, 0.0f}; }

    bool GetKey(KeyCode code) const { return keys_[index(code)].held; }
    bool GetKeyDown(KeyCode code) const { return keys_[index(code)].pressed; }
    bool GetKeyUp(KeyCode code) const { return keys_[index(code)].released; }

    // "Mouse X", "Mouse Y" (pixels moved this frame × 0.1), "Mouse ScrollWheel" (notches this frame),
    // "Horizontal" (A/D, arrows), "Vertical" (W/S, arrows); unsmoothed, so GetAxisRaw reads the same.
    float GetAxis(std::string_view axis) const;
    float GetAxisRaw(std::string_view axis) const { return GetAxis(axis); }

    // Named buttons: "Fire1" is the left mouse button or left Control until mapped otherwise.
    void setButton(const std::string& name, std::vector<KeyCode> keys, std::vector<int> mouseButtons);
    // A device the engine does not read itself (a game controller, the mouse while it aims) holds or lets go of
    // a named button directly; called while the frame samples (from a hook), it counts for this frame.
    void holdButton(std::string_view name, bool held);
    struct HeldButton {
        bool held = false, pressed = false, released = false;
    };
    // What such a device did to the named button this frame; nothing (and no complaint) when none ever held it.
    HeldButton heldButton(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    bool simulateMouseWithTouches = true;

    // Direct aim this frame, in pixels of drag (right and up positive): what the desktop's captured mouse and
    // a game controller's stick turn the view by. Added while the frame samples (from a hook).
    void addAim(glm::vec2 pixels) { aim_ += pixels; }
    glm::vec2 aimDelta() const { return aim_; }

    // The game controllers plugged in now, by name.
    std::vector<std::string> gamepads;

    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    const std::vector<GuiEvent>& guiEvents() const { return guiEvents_; }

    void addHook(InputHook& hook) { hooks_.push_back(&hook); }
    void removeHook(InputHook& hook);
    void setElementLocator(ElementLocator locator) { locator_ = std::move(locator); }
    void setViewLocator(ElementLocator locator) { viewLocator_ = std::move(locator); }
    std::optional<glm::vec2> locateElement(std::string_view name) const;

    void sampleInput(World& world) override;

private:
    struct KeyState {
        bool held = false, pressed = false, released = false;
    };
    struct TouchState {
        Touch touch;
        double lastChange = 0.0; // real time of the last frame it moved, went down or ended
        bool changedThisFrame = false;
    };
    struct ButtonMap {
        std::vector<KeyCode> keys;
        std::vector<int> mouseButtons;
    };
    struct LastTap {
        double time = -1e9;
        glm::vec2 position{0.0f};
        int count = 0;
    };
    using MouseFlags = std::array<bool, mouseButtonCount>;

    static std::size_t index(KeyCode code);
    static bool mouseFlag(const MouseFlags& flags, int button);

    void beginFrame();
    // False when the event must wait for the next frame.
    bool apply(const InputEvent& event, double now);
    bool applyTouchDown(const InputEvent& event, double now);
    bool applyTouchMove(const InputEvent& event);
    bool applyTouchEnd(const InputEvent& event, double now, TouchPhase phase);
    bool applyMouseButton(int button, bool down, glm::vec2 point, bool simulated);
    void moveMouse(glm::vec2 point, bool simulated);
    bool applyKey(KeyCode code, bool down);
    TouchState* findTouch(int finger);
    bool buttonState(std::string_view name, bool (Input::*keyTest)(KeyCode) const,
                     bool (Input::*mouseTest)(int) const, bool HeldButton::*direct) const;
    void addGuiDrag(glm::vec2 position);

    std::vector<InputEvent> incoming_;
    std::deque<InputEvent> waiting_; // queued events not yet applied, oldest first
    std::vector<TouchState> touchStates_;
    std::vector<Touch> touches_;
    std::vector<int> fingersChanged_; // fingers that began or ended this frame
    LastTap lastTap_;
    int mouseFinger_ = -1; // the finger driving the simulated mouse
    MouseFlags held_{}, pressed_{}, released_{};
    glm::vec2 mouse_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    float scrollDelta_ = 0.0f;
    std::array<KeyState, keyCodeCount> keys_{};
    std::unordered_map<std::string, ButtonMap> buttons_;
    std::unordered_map<std::string, HeldButton> heldButtons_;
    glm::vec2 aim_{0.0f};
    std::vector<PointerEvent> pointerEvents_;
    std::vector<GuiEvent> guiEvents_;
    std::vector<InputHook*> hooks_;
    ElementLocator locator_;
    ElementLocator viewLocator_;
    mutable std::set<std::string, std::less<>> reported_;
};

} // namespace vellorin
