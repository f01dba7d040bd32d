// Keeps the HUD canvas and the mission controller switched off while the bullet camera exists, so the HUD is
// out of the picture and no victory or defeat is decided until the player's view is back.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class CanvasHideOnAcCam : public Component {
public:
    static void describe(Describe<CanvasHideOnAcCam>& d);

    void OnEnable() override;
    void OnDestroy() override;

private:
    // Hides the object of that name, or the one remembered from an earlier time when none is active now.
    void hide(const char* name, Ref<GameObject>& remembered);
    static void reshow(const Ref<GameObject>& remembered);

    Ref<GameObject> canvas_, gameController_;
};

} // namespace vellorin
