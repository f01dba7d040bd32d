// Swaps the locked picture of each of the first four missions for its unlocked one once that mission is
// cleared. Entry k-1 of both lists belongs to mission k.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;

class UnlockedMissionImageSelector : public Component {
public:
    static void describe(Describe<UnlockedMissionImageSelector>& d);

    static constexpr int missionsShown = 4;

    std::vector<Ref<GameObject>> lockedImageGO;
    std::vector<Ref<GameObject>> unlockedImageGO;

    void Awake() override;
};

} // namespace vellorin
