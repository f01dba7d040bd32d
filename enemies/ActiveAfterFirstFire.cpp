/*
 * Polls the shared first-shot flag each frame and acts on the list only once it is up.
 */
#include "enemies/ActiveAfterFirstFire.h"

#include "engine/base/GameObject.h"
#include "engine/kit/FPSInputController.h"

namespace vellorin {

void ActiveAfterFirstFire::describe(Describe<ActiveAfterFirstFire>& d) {
    d.field<&ActiveAfterFirstFire::activeThese>("activeThese");
}

void ActiveAfterFirstFire::Update() {
    if (!FPSInputController::firstFire) return;
    for (const Ref<GameObject>& object : activeThese)
        if (object) object->setActive(true);
    // Later frames stop here, so the removal is scheduled once.
    if (leaving_) return;
    leaving_ = true;
    destroy(2.0f);
}

} // namespace vellorin
