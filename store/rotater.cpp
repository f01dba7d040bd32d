// The turntable's spin. One pending end of the fast spin at a time: ends left over from an earlier page
// turn would otherwise cut the next fast spin short.
#include "store/rotater.h"

#include "core/PrefKeys.h"
#include "engine/base/World.h"

namespace vellorin {

void rotater::describe(Describe<rotater>& d) {
    d.field<&rotater::RotationSpeed>("RotationSpeed").op<&rotater::itsfalse>("itsfalse");
}

void rotater::Start() { instance = this; }

void rotater::Update() {
    const float dt = world().time().deltaTime;
    if (!world().hasPrefs() || world().prefs().getInt(prefkeys::RotaterInt) != 1) {
        transform().rotate(RotationSpeed * dt);
        return;
    }
    transform().rotate(fastSpinFactor * RotationSpeed * dt);
    if (!isInvoking("itsfalse")) invoke("itsfalse", fastSpinSeconds);
}

void rotater::itsfalse() {
    if (world().hasPrefs()) world().prefs().setInt(prefkeys::RotaterInt, 0);
}

void rotater::browsed() {
    cancelInvoke("itsfalse");
    invoke("itsfalse", fastSpinSeconds);
}

} // namespace vellorin
