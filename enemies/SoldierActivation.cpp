/*
 * Polls the number of enemies left against a limit chosen by the object's own name, and on
 * reaching it activates the wave and the next trigger before destroying itself.
 */
#include "enemies/SoldierActivation.h"

#include "core/SceneSwitches.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"

namespace vellorin {

namespace {
constexpr const char* firstTrigger = "First 3 Instantiater";
constexpr const char* secondTrigger = "second 3 Instantiater";
} // namespace

void SoldierActivation::describe(Describe<SoldierActivation>& d) {
    d.field<&SoldierActivation::enemiesFirstActivation>("enemiesFirstActivation")
        .field<&SoldierActivation::nextInstantiator>("nextInstantiator");
}

void SoldierActivation::Start() {
    if (enemiesAllowed() < 0)
        Log::warning("SoldierActivation on \"" + gameObject().name() + "\": not a wave trigger name (\"" +
                     firstTrigger + "\" or \"" + secondTrigger + "\"); it never fires");
}

int SoldierActivation::enemiesAllowed() const {
    const std::string& name = gameObject().name();
    if (name == firstTrigger) return 6;
    if (name == secondTrigger) return 4;
    // A count of enemies does not go below 0, so it stays above -1 and Update returns every time.
    return -1;
}

void SoldierActivation::Update() {
    if (fired_ || enemiesLeft(world()) > enemiesAllowed()) return;
    // Set before anything is woken, so a further Update on this object cannot fire the wave twice.
    fired_ = true;
    // Entries that are unset or gone are skipped; the rest of the wave still wakes.
    for (const Ref<GameObject>& enemy : enemiesFirstActivation)
        if (enemy) enemy->setActive(true);
    if (nextInstantiator) nextInstantiator->setActive(true);
    gameObject().destroy();
}

} // namespace vellorin
