// A touch or click released over the cancel button closes the dialogue; other 3D buttons are inert.
#include "store/GObuttons.h"

#include "core/SceneVocabulary.h"
#include "engine/base/World.h"
#include "store/StoreController.h"

namespace vellorin {

void GObuttons::describe(Describe<GObuttons>& d) {
    d.needsObjectNamed(objects::StoreController, NeededName::When::Later);
}

void GObuttons::OnMouseUpAsButton() {
    if (gameObject().name() != objects::CancelBtn) return;
    GameObject* controller = world().find(objects::StoreController);
    if (!controller) return;
    if (auto* store = controller->getComponent<StoreController>()) store->cancelClicked();
}

} // namespace vellorin
