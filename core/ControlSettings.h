// The player's desktop controls as the saved preferences keep them: how fast the mouse and a game controller's
// stick aim, out of the scope and through it, whether up and down are swapped, and which key does what.
// Each action is also a named input button ("Fire", "Move Left") that the game's components read.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace vellorin {

class Prefs;

enum class ControlAction { Fire, Scope, ZoomIn, ZoomOut, MoveLeft, MoveRight, HealthKit, Pause, Count };

inline constexpr int controlActionCount = static_cast<int>(ControlAction::Count);

// The input button an action holds while it is held.
std::string_view buttonName(ControlAction action);
// What the controls screen calls it.
std::string_view actionLabel(ControlAction action);
// "Fire" -> "KeyFire".
std::string bindingKey(ControlAction action);
KeyCode defaultKey(ControlAction action);
// Escape stays the back key and Left Alt frees the mouse; neither can be given to an action.
bool bindable(KeyCode code);
// How a key is written on screen ("Space", "Left Arrow", "1").
std::string keyLabel(KeyCode code);
// What the player's keys, mouse or game controller did to an action this frame.
inline Input::HeldButton actionState(const Input& input, ControlAction action) { return input.heldButton(buttonName(action)); }

struct ControlSettings {
    static constexpr int defaultSensitivity = 100; // percent
    static constexpr int minimumSensitivity = 20;
    static constexpr int maximumSensitivity = 300;
    static constexpr int sensitivityStep = 10;

    int aimSensitivity = defaultSensitivity;
    int scopedAimSensitivity = defaultSensitivity;
    bool invertAim = false;

    ControlSettings();
    static ControlSettings load(const Prefs& prefs);

    KeyCode key(ControlAction action) const { return keys_[static_cast<std::size_t>(action)]; }
    std::optional<ControlAction> actionOf(KeyCode code) const;

    // Each writes its own key at once.
    static void setAimSensitivity(Prefs& prefs, bool scoped, int percent);
    static void setInvertAim(Prefs& prefs, bool inverted);
    // Gives `code` to `action`; the action that had it takes the action's old key, so no key does two things.
    static void bind(Prefs& prefs, ControlAction action, KeyCode code);
    static void resetKeys(Prefs& prefs);

private:
    std::array<KeyCode, controlActionCount> keys_{};
};

} // namespace vellorin
