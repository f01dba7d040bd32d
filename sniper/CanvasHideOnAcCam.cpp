// Hides "Canvas" and "GameController" when enabled and shows them again when its object goes.
#include "sniper/CanvasHideOnAcCam.h"

#include "core/SceneVocabulary.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {

void CanvasHideOnAcCam::describe(Describe<CanvasHideOnAcCam>& d) {
    d.needsObjectNamed(objects::Canvas)
        .needsObjectNamed(objects::GameController);
}

void CanvasHideOnAcCam::OnEnable() {
    hide(objects::Canvas, canvas_);
    hide(objects::GameController, gameController_);
}

void CanvasHideOnAcCam::hide(const char* name, Ref<GameObject>& remembered) {
    if (GameObject* found = world().find(name)) remembered = found;
    if (remembered) remembered->setActive(false);
}

void CanvasHideOnAcCam::OnDestroy() {
    Log::debug("in destroy");
    reshow(canvas_);
    reshow(gameController_);
}

// An object on its way out with the rest of the scene is left alone.
void CanvasHideOnAcCam::reshow(const Ref<GameObject>& remembered) {
    if (remembered && !remembered->destroyPending()) remembered->setActive(true);
}

} // namespace vellorin
