/*
 * Takes one SDL event at a time, converts its coordinates, button or key, and passes it to the
 * matching call on DesktopControls. feedEvent handles mouse, keyboard and touch itself and hands
 * the other types to feedPad, whose answer becomes its own. True means the event was of an input
 * type, even if it was then dropped, so the caller need not look at it again. Nothing is
 * remembered here between events: SDL keeps the open controllers and is asked for one by instance
 * id when it leaves.
 */
#include "app/SdlEventFeed.h"

#include <algorithm>
#include <array>
#include <utility>

#include <SDL_gamecontroller.h>
#include <SDL_touch.h>

#include "app/DesktopControls.h"

namespace vellorin {
namespace {

// Drawable pixels per window point: 2560 over 1280 gives 2. A window size of zero or less gives 1,
// which avoids a division by zero.
float scaleOf(int drawable, int window) { return window > 0 ? static_cast<float>(drawable) / static_cast<float>(window) : 1.0f; }

// Searched in order by keyFromScancode after the letters and digits, which it works out by offset.
// The array size must match the number of entries: a spare slot would be zero-filled and map the
// unknown scancode to key code 0.
constexpr std::array<std::pair<SDL_Scancode, KeyCode>, 13> namedKeys{{
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_AC_BACK, KeyCode::Escape}, // a device's back button is the back key too
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
}};

// SDL counts left, middle, right, while the controls get left, right, middle, so the numbers
// cannot just be shifted by one. A button without a place here gives -1, which feedEvent drops.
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

// The same touch also arrives as finger events, so letting its mouse copy through would count one
// tap twice.
bool mouseFromTouch(Uint32 which) { return which == SDL_TOUCH_MOUSEID; }

constexpr float axisRange = 32767.0f;

// A controller plugged in (or there at start): opened here, known to the controls by its instance id.
void padArrived(int deviceIndex, DesktopControls& controls) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    const char* name = SDL_GameControllerName(pad);
    // The instance id, not the device index, is what later button, axis and removal events carry.
    // SDL may have no name for a controller, hence the fallback.
    controls.padAdded(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)), name ? name : "game controller");
}

void padLeft(SDL_JoystickID id, DesktopControls& controls) {
    controls.padRemoved(id);
    // The lookup gives null for a controller that is not open, and then there is nothing to close.
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(id)) SDL_GameControllerClose(pad);
}

bool feedPad(const SDL_Event& event, DesktopControls& controls) {
    switch (event.type) {
    // For an arrival `which` is a device index, but for a removal it is an instance id, so the two
    // helpers take different kinds of number.
    case SDL_CONTROLLERDEVICEADDED: padArrived(event.cdevice.which, controls); return true;
    case SDL_CONTROLLERDEVICEREMOVED: padLeft(event.cdevice.which, controls); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Buttons past the engine's list are ignored but still count as handled. The cast needs
        // PadButton to number its buttons as SDL does; PadAxis below has the same need.
        if (event.cbutton.button < static_cast<Uint8>(PadButton::Count))
            controls.padButton(event.cbutton.which, static_cast<PadButton>(event.cbutton.button),
                               event.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis < static_cast<Uint8>(PadAxis::Count))
            controls.padAxis(event.caxis.which, static_cast<PadAxis>(event.caxis.axis),
                             static_cast<float>(event.caxis.value) / axisRange);
        return true;
    default: return false;
    }
}

} // namespace

// Pixel centres: a point on the top row of the window is half a pixel below the drawable's top edge.
glm::vec2 PointerSpace::fromWindow(float x, float y) const {
    const float sx = scaleOf(drawable.x, window.x), sy = scaleOf(drawable.y, window.y);
    // With a window 100 points high and a drawable of 200 pixels, y = 0 gives 200 - 0.5 * 2 = 199
    // and y = 99 gives 200 - 99.5 * 2 = 1.
    return {(x + 0.5f) * sx, static_cast<float>(drawable.y) - (y + 0.5f) * sy};
}

glm::vec2 PointerSpace::movedFromWindow(float dx, float dy) const {
    // No half pixel here: it cancels out in the difference of two positions.
    return {dx * scaleOf(drawable.x, window.x), -dy * scaleOf(drawable.y, window.y)};
}

glm::vec2 PointerSpace::fromTouch(float x, float y) const {
    // In an 800 by 600 drawable, the touch (0.25, 0.25) lands at (200, 450).
    return {x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y)};
}

std::optional<KeyCode> keyFromScancode(SDL_Scancode code) {
    // SDL's letter scancodes are consecutive, so C is A plus 2. KeyCode must keep its letters in
    // an unbroken run too, and likewise Alpha1 to Alpha9.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    // SDL places 0 after 9, so it cannot share the offset used for 1 to 9.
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
            controls.mouseMove(space.fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                               space.movedFromWindow(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)));
        return true;
    case SDL_MOUSEWHEEL: {
        if (mouseFromTouch(event.wheel.which)) return true;
        // A flipped wheel reports its values with the opposite sign; turning them back gives the
        // controls one direction whatever the system's scroll setting.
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
    default: return feedPad(event, controls);
    }
}

} // namespace vellorin
