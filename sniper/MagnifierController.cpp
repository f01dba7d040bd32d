// Opens the magnifier with the current picture and closes it again.
#include "sniper/MagnifierController.h"

#include "core/SceneSwitches.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/ui/Image.h"

namespace vellorin {

void MagnifierController::describe(Describe<MagnifierController>& d) {
    d.field<&MagnifierController::LevelImage>("LevelImage")
        .field<&MagnifierController::MagnifierScreen>("MagnifierScreen")
        .field<&MagnifierController::magnifierBackupPlane>("magnifierBackupPlane")
        .field<&MagnifierController::fakeCross>("fakeCross")
        .field<&MagnifierController::blurSheetGO>("blurSheetGO")
        .op<&MagnifierController::MagnifierClicked>("MagnifierClicked")
        .op<&MagnifierController::MagnifierCrossClicked>("MagnifierCrossClicked");
}

// A missing image is logged but does not keep the panel shut. When both are unset, the message
// names LevelImage.
void MagnifierController::MagnifierClicked() {
    // The sprite is copied at each opening, so a new picture in LevelImage shows the next time the
    // panel is opened, not while it is already up.
    if (LevelImage && MagnifierScreen) MagnifierScreen->sprite = LevelImage->sprite;
    else
        Log::error("MagnifierController on \"" + gameObject().name() + "\": " +
                   (LevelImage ? "MagnifierScreen" : "LevelImage") + " is not set; the picture is not copied");
    showPanel(true);
}

// The copied sprite stays on the screen image and is overwritten at the next opening.
void MagnifierController::MagnifierCrossClicked() { showPanel(false); }

void MagnifierController::showPanel(bool visible) {
    // The screen is held as an Image, so its owning object is switched, and only after the
    // reference is checked.
    if (MagnifierScreen) showObject(Ref<GameObject>(&MagnifierScreen->gameObject()), visible);
    for (const Ref<GameObject>& part : {magnifierBackupPlane, fakeCross, blurSheetGO}) showObject(part, visible);
}

} // namespace vellorin
