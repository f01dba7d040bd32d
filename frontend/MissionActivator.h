// The mission map's state at start: each mission shows one of its three place variants (cleared, not yet
// cleared, next to play), and the blinker goes onto the next mission to play. A fresh save gets its nine
// mission flags written as "false". The back key leads to the store.
#pragma once

#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;

class MissionActivator : public Component {
public:
    static void describe(Describe<MissionActivator>& d);

    // One entry per mission in mission order; openPlaces decides how many, the other two must match it.
    std::vector<Ref<GameObject>> openPlaces;
    std::vector<Ref<GameObject>> closedPlaces;
    std::vector<Ref<GameObject>> currentPlaces;
    int currentOpenMission = 0; // 0-based index of the next mission to play
    bool gotNextOpenMission = false;
    Ref<GameObject> blinkerGO;
    Ref<GameObject> BGmusicGO;

    void Awake() override;
    void Update() override;

private:
    void seedFreshSave();
    void showVariants();
    void markCurrent();
    static void show(const std::vector<Ref<GameObject>>& places, std::size_t i, bool shown);
};

} // namespace vellorin
