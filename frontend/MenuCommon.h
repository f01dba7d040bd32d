// What the two main menus share: the sound and music switches in the saved preferences, the ad manager
// when the run has one, the configured web pages, and the card the level selection opens on.
#pragma once

#include <string>

#include "ads/adsManager.h"
#include "engine/base/Component.h"
#include "engine/base/World.h"

namespace vellorin {

class Prefs;

// The switches as a menu visit starts: an empty (missing) switch is seeded with "True"; then "True" reads
// on and "False" off, while any other stored text leaves the caller's value alone. The store is saved.
void readMenuSwitches(Prefs& prefs, bool& soundOn, bool& musicOn);

// Writes one switch as "True" or "False" and saves at once, so a crash cannot lose it.
void storeMenuSwitch(Prefs& prefs, const char* key, bool on);

// Opens a configured address in the browser; an empty or refused setting is logged with its object and field.
void openConfiguredPage(Component& owner, const std::string& url, const char* field);

// Calls `call` with the run's ad manager; a scene started on its own has none, and then nothing happens.
template <class F>
void withMenuAds(World& world, F&& call) {
    if (adsManager* ads = adsManager::Instance(world)) call(*ads);
}

inline void logMenuEvent(World& world, const char* name) {
    withMenuAds(world, [name](adsManager& ads) { ads.LogEvent(name); });
}

} // namespace vellorin
