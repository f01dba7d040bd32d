// Seeding and reading the menu switches, saving them, and opening the menus' web pages.
#include "frontend/MenuCommon.h"

#include "core/PrefKeys.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {
namespace {

// Keeps the menu switches as the texts "True" and "False" in the preferences and opens configured
// pages. A missing switch is written first and then read back like a stored one, so both cases
// take the same path.
void readSwitch(Prefs& prefs, const char* key, bool& on) {
    if (prefs.getString(key).empty()) prefs.setString(key, prefkeys::True);
    const std::string stored = prefs.getString(key);
    if (stored == prefkeys::True) on = true;
    else if (stored == prefkeys::False) on = false;
}

} // namespace

void readMenuSwitches(Prefs& prefs, bool& soundOn, bool& musicOn) {
    readSwitch(prefs, prefkeys::SoundOn, soundOn);
    readSwitch(prefs, prefkeys::MusicOn, musicOn);
    // One save covers both switches, whether or not either had to be seeded.
    prefs.flush();
}

void storeMenuSwitch(Prefs& prefs, const char* key, bool on) {
    prefs.setString(key, on ? prefkeys::True : prefkeys::False);
    prefs.flush();
}

void openConfiguredPage(Component& owner, const std::string& url, const char* field) {
    // Names the faulty setting for the log: rateUsURL on an object called Canvas reads "Canvas"
    // MenuController.rateUsURL.
    const std::string where = "\"" + owner.gameObject().name() + "\" " + owner.type().name + "." + field;
    if (url.empty()) return Log::error(where + ": no address is set");
    if (!Application::of(owner.world()).OpenURL(url)) Log::error(where + ": \"" + url + "\" was not opened");
}

} // namespace vellorin
