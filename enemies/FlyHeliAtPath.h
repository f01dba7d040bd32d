// The escape helicopter's flight, switched on 2 s after the soldier boards: it climbs straight up to its
// first point, then turns toward each next point, flying forward only once its nose ray has met a marker
// tagged "HelIForwardPoint". Coming within a unit of its second point (the escape point) loses the mission.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/base/ReportedProblems.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class FlyHeliAtPath : public Component {
public:
    static void describe(Describe<FlyHeliAtPath>& d);

    std::vector<Ref<GameObject>> targetPoints; // at least three: climb-to point, escape point, beyond
    float heliMovmentSpeed = 0.0f;             // units per second, forward
    int currentPoint = 0;                      // the point headed for
    bool moveTrue = false;                     // the marker has been seen: fly forward
    Ref<GameObject> BaseCommanderInfo;         // shown while the helicopter flies away

    static constexpr float climbSpeed = 2.0f;  // units per second
    static constexpr float arrivalRange = 1.0f;
    static constexpr float rayLift = 0.3f;     // the nose ray starts this far above the helicopter

    void Update() override;

private:
    enum Problem : unsigned { NoPoints = 1, FewPoints = 2, MissingPoint = 4, NoBody = 8 };

    void turnAndFly(const GameObject& point, float dt);
    void lookAhead();
    void reportOnce(unsigned problem, const char* field, const char* what);

    ReportedProblems reported_;
};

} // namespace vellorin
