// Hides "Canvas" and "GameController" when enabled and shows them again when the last hider goes.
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
    hide(objects::Canvas, &CanvasHideOnAcCam::canvas_);
    hide(objects::GameController, &CanvasHideOnAcCam::gameController_);
    hiding_ = true;
}

void CanvasHideOnAcCam::hide(const char* name, Remembered remembered) {
    Ref<GameObject>& mine = this->*remembered;
    if (GameObject* found = world().find(name)) mine = found;
    for (const CanvasHideOnAcCam* other : othersStaying())
        if (!mine) mine = other->*remembered;
    if (mine) mine->setActive(false);
}

std::vector<CanvasHideOnAcCam*> CanvasHideOnAcCam::othersStaying() const {
    std::vector<CanvasHideOnAcCam*> found;
    for (const auto& object : world().objects()) {
        if (object->goingAway()) continue;
        for (auto* other : object->getComponents<CanvasHideOnAcCam>())
            if (other != this && other->hiding_) found.push_back(other);
    }
    return found;
}

// A bullet camera still on keeps the view: the HUD and the controller stay off under it.
void CanvasHideOnAcCam::OnDestroy() {
    Log::debug("in destroy");
    const std::vector<CanvasHideOnAcCam*> others = othersStaying();
    for (CanvasHideOnAcCam* other : others) handOver(*other);
    if (!others.empty()) return;
    reshow(canvas_);
    reshow(gameController_);
}

void CanvasHideOnAcCam::handOver(CanvasHideOnAcCam& to) const {
    if (!to.canvas_) to.canvas_ = canvas_;
    if (!to.gameController_) to.gameController_ = gameController_;
}

// An object on its way out with the rest of the scene is left alone.
void CanvasHideOnAcCam::reshow(const Ref<GameObject>& remembered) {
    if (remembered && !remembered->destroyPending()) remembered->setActive(true);
}

} // namespace vellorin
