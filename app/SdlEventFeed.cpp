#include "app/SdlEventFeed.h"

#include <algorithm>
#include <array>
#include <utility>

#include <SDL_touch.h>

#include "app/DesktopControls.h"

namespace vellorin {
namespace {

float scaleOf(int drawable, int window) { return window > 0 ? static_cast<float>(drawable) / static_cast<float>(window) : 1.0f; }

constexpr std::array<std::pair<SDL_Scancode, KeyCode>, 12> namedKeys{{
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_AC_BACK, KeyCode::Escape}, // a device's back button is the back key too
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
}};

int mouseButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

bool mouseFromTouch(Uint32 which) { return which == SDL_TOUCH_MOUSEID; }

} // namespace

// Pixel centres: a point on the top row of the window is half a pixel below the drawable's top edge.
glm::vec2 PointerSpace::fromWindow(float x, float y) const {
    const float sx = scaleOf(drawable.x, window.x), sy = scaleOf(drawable.y, window.y);
    return {(x + 0.5f) * sx, static_cast<float>(drawable.y) - (y + 0.5f) * sy};
}

glm::vec2 PointerSpace::fromTouch(float x, float y) const {
    return {x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y)};
}

std::optional<KeyCode> keyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    if (code == SDL_SCANCODE_0) return KeyCode::Alpha0;
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    const auto it = std::find_if(namedKeys.begin(), namedKeys.end(), [code](const auto& entry) { return entry.first == code; });
    if (it == namedKeys.end()) return std::nullopt;
    return it->second;
}

bool feedEvent(const SDL_Event& event, const PointerSpace& space, DesktopControls& controls) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = mouseButtonOf(event.button.button);
        if (mouseFromTouch(event.button.which) || button < 0) return true;
        const glm::vec2 at = space.fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        controls.mouseButton(button, event.type == SDL_MOUSEBUTTONDOWN, at);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (!mouseFromTouch(event.motion.which))
            controls.mouseMove(space.fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        return true;
    case SDL_MOUSEWHEEL: {
        if (mouseFromTouch(event.wheel.which)) return true;
        const float notches = event.wheel.preciseY * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        controls.wheel(notches);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat) return true;
        if (const auto code = keyFromScancode(event.key.keysym.scancode)) controls.key(*code, event.type == SDL_KEYDOWN);
        return true;
    case SDL_FINGERDOWN: controls.fingerDown(event.tfinger.fingerId, space.fromTouch(event.tfinger.x, event.tfinger.y)); return true;
    case SDL_FINGERMOTION: controls.fingerMove(event.tfinger.fingerId, space.fromTouch(event.tfinger.x, event.tfinger.y)); return true;
    case SDL_FINGERUP: controls.fingerUp(event.tfinger.fingerId, space.fromTouch(event.tfinger.x, event.tfinger.y)); return true;
    default: return false;
    }
}

} // namespace vellorin
