/*
 * Keeps one gun of a list active and passes the fire and zoom commands to it. Start fills an empty
 * list from the hierarchy, applies the index the component holds, then lets a stored index replace
 * it. SwitchGun brings the objects' active state in line with the index. Shoot and Zoom go through
 * current(), so without a usable gun they do nothing.
 */
#include "engine/kit/GunHanddle.h"

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/Gun.h"
#include "engine/kit/KitRules.h"
#include "engine/prefs/Prefs.h"

namespace vellorin {
namespace {

// Every object below `t` (not `t` itself) that carries a gun, depth first, switched on or off.
void gunsBelow(const Transform& t, std::vector<Ref<GameObject>>& out) {
    for (Transform* child : t.children()) {
        // A branch ends at its first gun: nothing beneath a gun object is searched.
        if (child->gameObject().getComponent<Gun>()) out.emplace_back(&child->gameObject());
        else gunsBelow(*child, out);
    }
}

} // namespace

void GunHanddle::describe(Describe<GunHanddle>& d) {
    d.field<&GunHanddle::guns>("guns")
        .field<&GunHanddle::currentGun>("currentGun")
        .op<&GunHanddle::SwitchGun>("SwitchGun")
        .op<&GunHanddle::Shoot>("Shoot")
        .op<&GunHanddle::Zoom>("Zoom");
}

void GunHanddle::Start() {
    if (guns.empty()) collectGuns();
    // Applied before the stored key is looked at, so one gun is out even when no preference can be
    // read.
    SwitchGun(currentGun);
    // The equipped gun, when the stored index names one of ours.
    const std::string& key = KitRules::current().equippedGunKey;
    if (key.empty() || !world().hasPrefs()) return;
    const int equipped = world().prefs().getInt(key);
    // Tested here so that a stale stored index is passed over without SwitchGun's warning: with 3
    // guns, 2 is taken up and 3 is ignored.
    if (equipped >= 0 && equipped < static_cast<int>(guns.size())) SwitchGun(equipped);
}

void GunHanddle::collectGuns() {
    gunsBelow(transform(), guns);
    if (guns.empty()) Log::warning("GunHanddle on \"" + gameObject().name() + "\": no gun in its list or below it");
}

void GunHanddle::SwitchGun(int index) {
    if (index < 0 || index >= static_cast<int>(guns.size())) {
        Log::warning("GunHanddle on \"" + gameObject().name() + "\": SwitchGun(" + std::to_string(index) +
                     ") with " + std::to_string(guns.size()) + " guns; the gun stays as it is");
        return;
    }
    currentGun = index;
    // Visits the whole list, so guns the scene left active are switched off too. An unset slot is
    // skipped but still counts as an index.
    for (std::size_t i = 0; i < guns.size(); ++i)
        if (guns[i]) guns[i]->setActive(static_cast<int>(i) == index);
}

Gun* GunHanddle::current() const {
    // currentGun is a public field that can change without SwitchGun, so the range is tested again
    // on each use.
    if (currentGun < 0 || currentGun >= static_cast<int>(guns.size()) || !guns[static_cast<std::size_t>(currentGun)])
        return nullptr;
    return guns[static_cast<std::size_t>(currentGun)]->getComponent<Gun>();
}

void GunHanddle::Shoot() {
    if (Gun* gun = current()) gun->Shoot();
}

void GunHanddle::Zoom() {
    if (Gun* gun = current()) gun->Zooming = !gun->Zooming;
}

} // namespace vellorin
