/*
 * Holds the process-wide kit settings and lets sounds play only with a key, available preferences
 * and a stored "True".
 */
#include "engine/kit/KitRules.h"

#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {

KitRules& KitRules::current() {
    static KitRules rules;
    return rules;
}

bool KitRules::soundOn(const World& world) const {
    return !soundSwitchKey.empty() && world.hasPrefs() && world.prefs().getString(soundSwitchKey) == "True";
}

} // namespace vellorin
