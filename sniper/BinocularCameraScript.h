// The binocular intro on the mission's intro camera. The intro animation switches this component off and on
// again: every enabling flips `on`, so the scene's own enabling starts the intro (player and HUD hidden, the
// intro music up) and the animation's re-enabling ends it (player, HUD and controller back, the intro
// camera off). The skip ends it at any time.
#pragma once

#include "sniper/BinocularIntroObjects.h"

namespace vellorin {

class BinocularCameraScript : public BinocularIntroObjects {
public:
    static void describe(Describe<BinocularCameraScript>& d);

    bool on = true;

    void OnEnable() override;
    void Start() override;

    void BinocularCanvasOff();

private:
    void introBegins();
    void introEnds();
};

} // namespace vellorin
