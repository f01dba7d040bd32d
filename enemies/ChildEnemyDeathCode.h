// Kills a soldier together with the object that carries this component (a tank's crewman, say): on its first
// run the soldier is removed, a dead body and a blood effect are made where he stood (the body for 0.1 s,
// the blood for 0.5 s), and a tank's path mover is stopped.
#pragma once

#include <glm/vec3.hpp>

#include "engine/base/Component.h"
#include "engine/base/FieldCodec.h"
#include "engine/base/Ref.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class ChildEnemyDeathCode : public Component {
public:
    static void describe(Describe<ChildEnemyDeathCode>& d);

    Ref<GameObject> enemyToBeDestroyed;
    TemplateRef DeadBodyReplacement;
    glm::vec3 myScale{1.0f}; // the soldier's local scale, given to the body
    bool stopTank = false;
    TemplateRef bloodPrefab;
    Ref<GameObject> bloodEffect; // the blood effect made

    void Start() override;
};

} // namespace vellorin
