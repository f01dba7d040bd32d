// Keeps the HUD canvas and the mission controller switched off while the bullet camera exists, so the HUD is
// out of the picture and no victory or defeat is decided until the player's view is back. A second bullet
// camera that starts while the first still watches its kill finds them hidden already: it takes them over
// from the first, and only the last of the two to go shows them again.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class CanvasHideOnAcCam : public Component {
public:
    static void describe(Describe<CanvasHideOnAcCam>& d);

    void OnEnable() override;
    void OnDestroy() override;

private:
    using Remembered = Ref<GameObject> CanvasHideOnAcCam::*;

    // Hides the object of that name; when none is active now, the one remembered from an earlier time, or
    // else the one another hider still keeps hidden.
    void hide(const char* name, Remembered remembered);
    // The other hiders that have hidden something and stay beyond this frame.
    std::vector<CanvasHideOnAcCam*> othersStaying() const;
    void handOver(CanvasHideOnAcCam& to) const;
    static void reshow(const Ref<GameObject>& remembered);

    bool hiding_ = false;
    Ref<GameObject> canvas_, gameController_;
};

} // namespace vellorin
