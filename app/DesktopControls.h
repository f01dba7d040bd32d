// How a desktop's mouse, keyboard and touch screen drive the game, through the engine's raw input feed:
//   - a real touch is a touch; fingers get small ids, the lowest free one first;
//   - the left mouse button is a finger too (0 when free): pressing, dragging and letting go work the touch
//     areas, the canvas and the GUI the way a finger does; the other buttons are plain mouse buttons;
//   - moving the mouse with no finger down moves the pointer;
//   - keys go through as keys (Escape is the back key; the HUD reads W itself); Space also presses fire, calling
//     the fire-press operation of every enabled component that has one (the weapon kit's input controller);
//   - the wheel scrolls and moves the zoom slider a step per notch.
// Points are screen pixels, origin bottom left. Fire presses and slider steps are made at the next input sampling,
// inside the frame, like a finger on the fire area or the slider would be.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace vellorin {

class World;

class DesktopControls : public InputHook {
public:
    // The HUD's zoom slider, and the operation a press on the fire area makes.
    static constexpr std::string_view zoomSliderName = "Slider";
    static constexpr std::string_view fireOperation = "FirePressed";

    explicit DesktopControls(World& world);
    ~DesktopControls() override;
    DesktopControls(const DesktopControls&) = delete;
    DesktopControls& operator=(const DesktopControls&) = delete;

    // Buttons: 0 left, 1 right, 2 middle.
    void mouseButton(int button, bool down, glm::vec2 point);
    void mouseMove(glm::vec2 point);
    void wheel(float notches);
    void key(KeyCode code, bool down);
    // Touch ids are the system's; they are mapped to small finger numbers.
    void fingerDown(std::int64_t touch, glm::vec2 point);
    void fingerMove(std::int64_t touch, glm::vec2 point);
    void fingerUp(std::int64_t touch, glm::vec2 point);
    // The window lost focus: every finger, button and key held is let go, so nothing stays pressed.
    void releaseAll();

    // The finger a system touch (or the left mouse button) is down as, if it is.
    std::optional<int> fingerOf(std::int64_t touch) const;
    std::optional<int> mouseFinger() const { return fingerOf(mouseOwner); }

    void beforeSample(World& world, Input& input) override;

private:
    static constexpr std::int64_t mouseOwner = INT64_MIN;

    int claim(std::int64_t owner);
    // Returns the part of the notches left for later.
    float stepZoomSlider(float notches);
    void pressFire();

    World& world_;
    Input& input_;
    std::vector<std::optional<std::int64_t>> fingers_; // finger number -> the touch (or the mouse) holding it
    std::set<int> buttonsHeld_;
    std::set<KeyCode> keysHeld_;
    glm::vec2 pointer_{0.0f};
    int firesPending_ = 0;
    float notchesPending_ = 0.0f;
};

} // namespace vellorin
