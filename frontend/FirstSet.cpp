// Two enemies woken by the trigger volume.
#include "frontend/FirstSet.h"

#include "core/SceneSwitches.h"

namespace vellorin {

void FirstSet::describe(Describe<FirstSet>& d) {
    d.field<&FirstSet::enemy1>("enemy1").field<&FirstSet::enemy2>("enemy2").field<&FirstSet::isTrigger>("isTrigger");
}

void FirstSet::OnTriggerEnter(Collider&) {
    showObject(enemy1, true);
    showObject(enemy2, true);
}

} // namespace vellorin
