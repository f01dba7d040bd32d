// A pending hide outlives the deactivation it causes; switching the object on again drops it, so every
// showing lasts the full `timer`, not what was left of the one before.
#include "enemies/SetActiveFalseTimer.h"

#include "engine/base/GameObject.h"

namespace vellorin {

void SetActiveFalseTimer::describe(Describe<SetActiveFalseTimer>& d) {
    d.field<&SetActiveFalseTimer::timer>("timer").op<&SetActiveFalseTimer::SetFalse>("SetFalse");
}

void SetActiveFalseTimer::OnEnable() {
    cancelInvoke("SetFalse");
    invoke("SetFalse", timer);
}

void SetActiveFalseTimer::SetFalse() { gameObject().setActive(false); }

} // namespace vellorin
