// The gun holder on the player: its list of guns, one of them out at a time, and the fire and scope
// commands forwarded to that one. On its first run it takes out the gun the player has equipped.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Gun;

class GunHanddle : public Component {
public:
    static void describe(Describe<GunHanddle>& d);

    std::vector<Ref<GameObject>> guns; // the gun objects by index; empty: every gun below the holder, in order
    int currentGun = 0;                // the gun that is out

    // Activates gun `index` of the list and deactivates the others.
    void SwitchGun(int index);
    // Fires the gun that is out.
    void Shoot();
    // Turns the scope view of the gun that is out on or off.
    void Zoom();

    // The gun that is out, if it is there.
    Gun* current() const;

    void Start() override;

private:
    void collectGuns();
};

} // namespace vellorin
