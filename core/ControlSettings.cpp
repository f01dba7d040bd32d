/*
 * Turns the eight control actions into button names, labels, preference keys and default keys
 * through one table, and reads and writes the player's choices in the preferences. Loading starts
 * from the defaults and lays the usable stored values over them. The setters are static and write
 * only to the preferences, so a ControlSettings loaded earlier keeps its old values until load()
 * is called again. Binding a key loads the present state first, to find out which action holds
 * that key.
 */
#include "core/ControlSettings.h"

#include <algorithm>
#include <cctype>

#include "core/PrefKeys.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {
namespace {

// `stored` is the part of the preference key after the common prefix. Changing one orphans the
// binding a player has already saved under it.
struct ActionInfo {
    std::string_view button, label, stored;
    KeyCode key;
};

// Indexed by the enum value, so the rows must stay in the order of ControlAction. A swapped pair
// would compile and quietly exchange two actions.
constexpr std::array<ActionInfo, controlActionCount> actions{{
    {"Fire", "Fire", "Fire", KeyCode::Space},
    {"Scope", "Scope on / off", "Scope", KeyCode::F},
    {"Zoom In", "Zoom in", "ZoomIn", KeyCode::E},
    {"Zoom Out", "Zoom out", "ZoomOut", KeyCode::Q},
    {"Move Left", "Move left", "MoveLeft", KeyCode::A},
    {"Move Right", "Move right", "MoveRight", KeyCode::D},
    {"Health Kit", "Health kit", "HealthKit", KeyCode::H},
    {"Pause", "Pause", "Pause", KeyCode::P},
}};

const ActionInfo& info(ControlAction action) { return actions[static_cast<std::size_t>(action)]; }

// A stored percentage out of range (a hand-edited store) is held to the range rather than thrown away.
int sensitivityFrom(const Prefs& prefs, const char* key) {
    if (!prefs.hasKey(key)) return ControlSettings::defaultSensitivity;
    return std::clamp(prefs.getInt(key), ControlSettings::minimumSensitivity, ControlSettings::maximumSensitivity);
}

} // namespace

std::string_view buttonName(ControlAction action) { return info(action).button; }
std::string_view actionLabel(ControlAction action) { return info(action).label; }
std::string bindingKey(ControlAction action) { return prefkeys::KeyPrefix + std::string(info(action).stored); }
KeyCode defaultKey(ControlAction action) { return info(action).key; }

bool bindable(KeyCode code) {
    return code != KeyCode::None && code != KeyCode::Count && code != KeyCode::Escape && code != KeyCode::LeftAlt;
}

// Puts a space before each capital except the first, so "LeftArrow" becomes "Left Arrow". Digit
// keys drop their five-letter "Alpha" prefix: "Alpha1" becomes "1".
std::string keyLabel(KeyCode code) {
    std::string_view name = keyName(code);
    if (name.starts_with("Alpha")) return std::string(name.substr(5));
    std::string label;
    for (char c : name) {
        // The cast matters: isupper is undefined for a negative char.
        if (!label.empty() && std::isupper(static_cast<unsigned char>(c))) label += ' ';
        label += c;
    }
    return label;
}

ControlSettings::ControlSettings() {
    for (int i = 0; i < controlActionCount; ++i) keys_[static_cast<std::size_t>(i)] = defaultKey(static_cast<ControlAction>(i));
}

ControlSettings ControlSettings::load(const Prefs& prefs) {
    ControlSettings s;
    s.aimSensitivity = sensitivityFrom(prefs, prefkeys::AimSensitivity);
    s.scopedAimSensitivity = sensitivityFrom(prefs, prefkeys::AimSensitivityScoped);
    s.invertAim = prefs.getString(prefkeys::InvertAim) == prefkeys::True;
    // An unknown key name, or one that another action already holds, leaves the action on its default.
    std::array<KeyCode, controlActionCount> stored = s.keys_;
    for (int i = 0; i < controlActionCount; ++i) {
        const auto code = keyFromName(prefs.getString(bindingKey(static_cast<ControlAction>(i))));
        if (code && bindable(*code)) stored[static_cast<std::size_t>(i)] = *code;
    }
    // Counts over the full stored set, not the keys accepted so far, so the result does not depend
    // on the order of the actions. A swap passes: Fire on F and Scope on Space each occur once,
    // though each is the other's default.
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (std::count(stored.begin(), stored.end(), stored[i]) == 1) s.keys_[i] = stored[i];
    return s;
}

std::optional<ControlAction> ControlSettings::actionOf(KeyCode code) const {
    const auto it = std::find(keys_.begin(), keys_.end(), code);
    // None is never reported as held, even if an action's slot contains it.
    if (code == KeyCode::None || it == keys_.end()) return std::nullopt;
    return static_cast<ControlAction>(it - keys_.begin());
}

void ControlSettings::setAimSensitivity(Prefs& prefs, bool scoped, int percent) {
    prefs.setInt(scoped ? prefkeys::AimSensitivityScoped : prefkeys::AimSensitivity,
                 std::clamp(percent, minimumSensitivity, maximumSensitivity));
}

void ControlSettings::setInvertAim(Prefs& prefs, bool inverted) {
    prefs.setString(prefkeys::InvertAim, inverted ? prefkeys::True : prefkeys::False);
}

// With the defaults, giving F to Fire first stores Space for Scope, then F for Fire. Giving an
// action the key it already has just writes it again, and a key that is not bindable changes
// nothing.
void ControlSettings::bind(Prefs& prefs, ControlAction action, KeyCode code) {
    if (!bindable(code)) return;
    const ControlSettings now = load(prefs);
    if (const auto holder = now.actionOf(code); holder && *holder != action)
        prefs.setString(bindingKey(*holder), std::string(keyName(now.key(action))));
    prefs.setString(bindingKey(action), std::string(keyName(code)));
}

// Writes the defaults out rather than deleting the entries, so every action has an explicit stored
// key afterwards.
void ControlSettings::resetKeys(Prefs& prefs) {
    for (int i = 0; i < controlActionCount; ++i) {
        const auto action = static_cast<ControlAction>(i);
        prefs.setString(bindingKey(action), std::string(keyName(defaultKey(action))));
    }
}

} // namespace vellorin
