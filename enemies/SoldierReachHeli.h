// The escape helicopter's boarding spot: when the escaping soldier comes within 0.6 units, he boards (his
// object is switched off), the rotors start and 2 s later the helicopter takes off. A soldier killed on the
// way never arrives, so the helicopter stays parked.
#pragma once

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class SoldierReachHeli : public Component {
public:
    static void describe(Describe<SoldierReachHeli>& d);

    Ref<GameObject> heliSoldier; // the boarding soldier
    Ref<GameObject> Heli;        // the escape helicopter, carrying FlyHeliAtPath
    Ref<GameObject> rotator;     // the object carrying the helicopter's StartHeli

    static constexpr float boardingRange = 0.6f;
    static constexpr float takeOffDelay = 2.0f;

    void Update() override;

    void FlyHeli();

private:
    enum Problem : unsigned { NoRotor = 1, NoFlight = 2 };

    void reportOnce(unsigned problem, const char* field, const char* what);

    ReportedProblems reported_;
};

} // namespace vellorin
