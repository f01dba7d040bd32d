// Boarding of the escape helicopter and its take-off call.
#include "enemies/SoldierReachHeli.h"

#include <glm/geometric.hpp>

#include "enemies/FlyHeliAtPath.h"
#include "enemies/SoldierMoves.h"
#include "enemies/StartHeli.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"

namespace vellorin {

void SoldierReachHeli::describe(Describe<SoldierReachHeli>& d) {
    d.field<&SoldierReachHeli::heliSoldier>("heliSoldier")
        .field<&SoldierReachHeli::Heli>("Heli")
        .field<&SoldierReachHeli::rotator>("rotator")
        .op<&SoldierReachHeli::FlyHeli>("FlyHeli");
}

// The boarded soldier stays close, so this repeats every frame; each repeat changes nothing new.
void SoldierReachHeli::Update() {
    if (!heliSoldier) return;
    // The distance is measured in all three axes, so a difference in height counts too; exactly
    // 0.6 is still out of range.
    if (glm::distance(heliSoldier->transform().position(), transform().position()) >= boardingRange) return;
    heliSoldier->setActive(false);
    // An unset `rotator` and one without a StartHeli take the same branch and give the same
    // report.
    if (StartHeli* rotors = rotator ? rotator->getComponent<StartHeli>() : nullptr) rotors->setEnabled(true);
    else reportOnce(NoRotor, "rotator", "no StartHeli there; the rotors stay still");
    // Take-off is requested even when the rotors could not be started, so a missing rotor does not
    // ground the helicopter.
    invoke("FlyHeli", takeOffDelay);
}

// Enabling the flight component is all that take-off does here; the path itself is that
// component's work.
void SoldierReachHeli::FlyHeli() {
    if (FlyHeliAtPath* flight = Heli ? Heli->getComponent<FlyHeliAtPath>() : nullptr) flight->setEnabled(true);
    else reportOnce(NoFlight, "Heli", "no FlyHeliAtPath there; the helicopter cannot take off");
}

void SoldierReachHeli::reportOnce(unsigned problem, const char* field, const char* what) {
    // Each problem has its own bit, so a report about the rotor does not use up the one about the
    // flight, though Update and FlyHeli can reach these lines many times.
    if (!reported_.first(problem)) return;
    soldier::reportMissing(*this, "SoldierReachHeli", field, what);
}

} // namespace vellorin
