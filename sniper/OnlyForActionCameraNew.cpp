// Each frame the listener follows the camera's switch.
#include "sniper/OnlyForActionCameraNew.h"

#include "engine/audio/AudioListener.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"

namespace vellorin {

void OnlyForActionCameraNew::describe(Describe<OnlyForActionCameraNew>&) {}

void OnlyForActionCameraNew::Update() {
    // Both are looked up each frame, so a component that is added later is picked up without a
    // restart.
    auto* listener = getComponent<AudioListener>();
    const auto* camera = getComponent<Camera>();
    if (listener && camera) {
        listener->setEnabled(camera->enabled());
        return;
    }
    // The flag is never cleared, so the error is logged once per component rather than on every
    // frame.
    if (reported_) return;
    reported_ = true;
    Log::error("OnlyForActionCameraNew on \"" + gameObject().name() + "\": its object needs both a Camera and an " +
               "AudioListener; nothing is tied");
}

} // namespace vellorin
