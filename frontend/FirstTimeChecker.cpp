// First play: show the checker briefly, or go at once once the help is done.
#include "frontend/FirstTimeChecker.h"

#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "engine/base/World.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {
namespace {

constexpr float shownSeconds = 2.0f;

} // namespace

void FirstTimeChecker::describe(Describe<FirstTimeChecker>& d) {
    d.field<&FirstTimeChecker::checker>("checker").op<&FirstTimeChecker::DestroyMe>("DestroyMe");
}

// Only whether the key exists counts, whatever it holds.
void FirstTimeChecker::Start() {
    if (world().prefs().hasKey(prefkeys::FirstTime)) return DestroyMe();
    showObject(checker, true);
    invoke("DestroyMe", shownSeconds);
}

void FirstTimeChecker::DestroyMe() { gameObject().destroy(); }

} // namespace vellorin
