// Watches for the camera leaving the bullet and restores the view a fixed time later.
#include "sniper/CameraAfterHitObject.h"

#include "core/SceneVocabulary.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/render/MotionBlur.h"
#include "sniper/myActionCam.h"

namespace vellorin {

void CameraAfterHitObject::describe(Describe<CameraAfterHitObject>& d) {
    d.op<&CameraAfterHitObject::CameraRestoreUrgently>("CameraRestoreUrgently");
}

// Does nothing while the camera still hangs under the bullet. From the first frame under another
// root, blur is switched off every frame, but the restore is requested only once.
void CameraAfterHitObject::Update() {
    if (transform().root().gameObject().name() == objects::CinematicBulletClone) return;
    if (auto* blur = getComponent<MotionBlur>()) blur->setEnabled(false);
    if (requested_) return;
    // Without this flag each later frame would queue another restore.
    requested_ = true;
    invoke("CameraRestoreUrgently", restoreSeconds);
}

// The root is looked up afresh after the delay, so myActionCam must be on whatever root the camera
// has by then.
void CameraAfterHitObject::CameraRestoreUrgently() {
    GameObject& root = transform().root().gameObject();
    if (auto* camera = root.getComponent<myActionCam>()) camera->CameraRestore();
    else Log::error("CameraAfterHitObject on \"" + gameObject().name() + "\": its root \"" + root.name() +
                    "\" has no myActionCam; the view is not restored");
}

} // namespace vellorin
