// One finger on the screen as the game reads it in a frame. Positions are screen pixels, origin bottom left.
#pragma once

#include <glm/vec2.hpp>

namespace vellorin {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // movement since the previous frame
    float deltaTime = 0.0f;        // real seconds since this touch last changed
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1; // 2 for the second of two quick taps at one spot, and so on
};

} // namespace vellorin
