// How a desktop's mouse, keyboard, game controllers and touch screen drive the game, through the engine's raw
// input feed. Two ways of playing meet here:
//   - while a mission plays (the player's controls are up, nothing paused, won, lost or in slow motion) the
//     mouse aims: the window holds it, its movement turns the view (scaled by the aim settings, slower through
//     the scope), the left button fires and the right one takes the scope up or down; holding Left Alt lets go
//     of it so the HUD's on-screen buttons can be clicked;
//   - everywhere else (menus, the pause menu, the result screens) the left button is a finger (0 when free):
//     pressing, dragging and letting go work the canvas, the GUI and the touch areas the way a finger does.
// Keys go through as keys (Escape is the back key); a key bound to an action (ControlSettings) also holds
// that action's named input button. Fire, the scope and the zoom steps act here, on the rifle's fire press and
// the HUD's zoom slider; the side moves, the health kit and pause are read by the game from their buttons.
// The wheel moves the zoom slider a step per notch. Real touches are touches; fingers get small ids.
// A game controller aims with its right stick, fires and scopes with its triggers, steps the zoom with its
// shoulders and moves, heals and pauses with its buttons; in menus it moves a focus between the buttons and
// sliders, A presses the focused button, left and right move a focused slider, and B is the back key.
// Points are screen pixels, origin bottom left. Actions are made at the next input sampling, inside the frame.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "core/ControlSettings.h"
#include "engine/base/Ref.h"
#include "engine/input/Input.h"

namespace vellorin {

class Selectable;
class World;

// A game controller's buttons and axes, in the order SDL numbers them.
enum class PadButton { A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

class DesktopControls : public InputHook {
public:
    // The HUD's zoom slider, and the operation a press on the fire area makes.
    static constexpr std::string_view zoomSliderName = "Slider";
    static constexpr std::string_view fireOperation = "FirePressed";
    // The zoom step the scope comes up at when it has not been used yet in this scene.
    static constexpr float firstScopeStep = 4.0f;
    // Pixels of drag a stick at full tilt turns the view by per second, before acceleration.
    static constexpr float stickSpeed = 900.0f;
    static constexpr float stickDeadZone = 0.2f;
    // Held at full tilt this long, the stick speeds up to stickBoost times as fast over the next half second.
    static constexpr float stickBoostAfter = 0.3f;
    static constexpr float stickBoost = 2.0f;

    explicit DesktopControls(World& world);
    ~DesktopControls() override;
    DesktopControls(const DesktopControls&) = delete;
    DesktopControls& operator=(const DesktopControls&) = delete;

    // Buttons: 0 left, 1 right, 2 middle.
    void mouseButton(int button, bool down, glm::vec2 point);
    // `moved` is the movement in pixels (right and up positive), which is all a held mouse reports.
    void mouseMove(glm::vec2 point, glm::vec2 moved = {0.0f, 0.0f});
    void wheel(float notches);
    void key(KeyCode code, bool down);
    // Touch ids are the system's; they are mapped to small finger numbers.
    void fingerDown(std::int64_t touch, glm::vec2 point);
    void fingerMove(std::int64_t touch, glm::vec2 point);
    void fingerUp(std::int64_t touch, glm::vec2 point);
    // Game controllers by the system's id. Axes are -1 .. 1 (sticks, down positive) or 0 .. 1 (triggers).
    void padAdded(std::int32_t pad, std::string name);
    void padRemoved(std::int32_t pad);
    void padButton(std::int32_t pad, PadButton button, bool down);
    void padAxis(std::int32_t pad, PadAxis axis, float value);
    // The window lost focus: every finger, button, key and pad control held is let go, so nothing stays pressed.
    void releaseAll();

    // The finger a system touch (or the left mouse button) is down as, if it is.
    std::optional<int> fingerOf(std::int64_t touch) const;
    std::optional<int> mouseFinger() const { return fingerOf(mouseOwner); }
    // Whether the mouse aims now (as of the last sampling): the window should hold it and hide the pointer.
    bool mouseAims() const { return aiming_; }
    // The menu button a game controller has focused, if any.
    Selectable* padFocus() const { return focus_.get(); }

    void beforeSample(World& world, Input& input) override;

private:
    static constexpr std::int64_t mouseOwner = INT64_MIN;
    static constexpr std::int64_t padOwner = INT64_MIN + 1;
    enum class Source { Key, Mouse, Pad, Stick };
    struct Pad {
        std::string name;
        std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{};
        std::set<PadButton> held;
        bool leftTrigger = false, rightTrigger = false;
        int stickSide = 0; // -1 left, 1 right: the left stick pushed to a side
        int menuDirection = -1; // the menu direction the left stick points in, -1 none
    };
    struct Change {
        ControlAction action;
        bool down;
    };

    int claim(std::int64_t owner);
    Pad& padOf(std::int32_t pad);
    bool aimingNow() const;
    void hold(ControlAction action, Source source, bool down);
    void applyChanges();
    void act(ControlAction action);
    void toggleScope();
    void stepZoom(float steps);
    // Returns the part of the notches left for later.
    float stepZoomSlider(float notches);
    void pressFire();
    void aimWithSticks(float seconds);
    void padTrigger(Pad& pad, bool right, float value);
    void padStickSide(Pad& pad);
    void padMenuStick(Pad& pad);
    void padPlayButton(PadButton button, bool down);
    void padMenuButton(PadButton button);
    void moveFocus(int direction);
    void pressFocus();
    glm::vec2 aimScale() const;

    World& world_;
    Input& input_;
    ControlSettings settings_;
    std::vector<std::optional<std::int64_t>> fingers_; // finger number -> the touch (or the mouse) holding it
    std::set<int> buttonsHeld_;
    std::set<KeyCode> keysHeld_;
    std::map<KeyCode, ControlAction> keyActions_; // keys held down as actions, by the action they went down as
    std::map<std::int32_t, Pad> pads_;
    std::map<std::pair<ControlAction, Source>, int> holders_; // how many controls of a source hold an action
    std::set<int> mouseActions_;                            // mouse buttons held down as actions, not as clicks
    std::deque<Change> changes_;
    glm::vec2 pointer_{0.0f};
    glm::vec2 aimPending_{0.0f};
    float stickFullFor_ = 0.0f;
    float notchesPending_ = 0.0f;
    float lastScopeStep_ = firstScopeStep;
    bool aiming_ = false;
    bool cursorFreed_ = false;
    std::vector<int> focusMoves_;
    int focusPresses_ = 0;
    Ref<Selectable> focus_;
};

} // namespace vellorin
