// One scoped rifle of the weapon kit: fire interval, bolt-action or semi-automatic cycle, chamber and clip,
// recoil, spread, zoom steps, scope and crosshair.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Gun : public Component {
public:
    static void describe(Describe<Gun>& d);

    static inline Ref<Gun> instance;        // the gun that started last
    static inline bool gunIsZoomed = false; // the scope view is being drawn

    bool Zooming = false; // the scope view is wanted

    void Shoot();
};

} // namespace vellorin
