// A raw input event as the window (or a script) delivers it: what the Input service turns into a frame's
// state, and what recordings and scripts store. Points are screen pixels, origin bottom left.
#pragma once

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace vellorin {

struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseButton, MouseMove, Scroll, Key };

    Kind kind = Kind::MouseMove;
    int id = 0;        // finger of a touch, button of the mouse (0 left, 1 right, 2 middle)
    bool down = false; // mouse buttons and keys
    KeyCode key = KeyCode::None;
    glm::vec2 point{0.0f};
    float amount = 0.0f; // scroll, in wheel notches

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

} // namespace vellorin
