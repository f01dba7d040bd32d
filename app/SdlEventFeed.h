// Turns SDL's input events into the desktop controls' calls: window points into drawable pixels with the origin
// at the bottom left, touch positions from the window's 0..1 range, SDL keys into the engine's key codes.
// Key repeats are dropped (a held key is one press), as are mouse events SDL makes up from touches.
// Game controllers are opened as they arrive and closed as they leave.
#pragma once

#include <optional>

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace vellorin {

class DesktopControls;

// Where pointer positions land: the window in points (what mouse events use) and the drawable in pixels.
struct PointerSpace {
    glm::ivec2 window{1, 1};
    glm::ivec2 drawable{1, 1};

    glm::vec2 fromWindow(float x, float y) const;
    // A movement in window points as drawable pixels, up positive.
    glm::vec2 movedFromWindow(float dx, float dy) const;
    glm::vec2 fromTouch(float x, float y) const;
};

std::optional<KeyCode> keyFromScancode(SDL_Scancode code);

// False for events that are not input (window events, quitting): the caller handles those.
bool feedEvent(const SDL_Event& event, const PointerSpace& space, DesktopControls& controls);

} // namespace vellorin
