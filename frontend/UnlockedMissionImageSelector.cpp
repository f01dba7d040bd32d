// Unlocked pictures for the first four cleared missions.
#include "frontend/UnlockedMissionImageSelector.h"

#include "core/SceneSwitches.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "frontend/LevelUnlock.h"

namespace vellorin {

// Publishes the two picture lists as scene fields and, when the object awakes, looks up each of
// the first four missions in the save and swaps the picture of a cleared one. A list that is too
// short is reported, and the entries it does have are still handled.
void UnlockedMissionImageSelector::describe(Describe<UnlockedMissionImageSelector>& d) {
    d.field<&UnlockedMissionImageSelector::lockedImageGO>("lockedImageGO")
        .field<&UnlockedMissionImageSelector::unlockedImageGO>("unlockedImageGO");
}

void UnlockedMissionImageSelector::Awake() {
    const std::size_t needed = missionsShown;
    if (lockedImageGO.size() < needed || unlockedImageGO.size() < needed)
        Log::error("UnlockedMissionImageSelector on \"" + gameObject().name() +
                   "\": lockedImageGO and unlockedImageGO have " + std::to_string(lockedImageGO.size()) + " and " +
                   std::to_string(unlockedImageGO.size()) + " entries, at least 4 each are needed");
    for (std::size_t i = 0; i < needed; ++i) {
        // Lists count from 0 and missions from 1: i = 2 asks about mission 3 and swaps entry 2. An
        // uncleared mission keeps whatever the scene shows.
        if (!levels::missionCleared(world().prefs(), static_cast<int>(i) + 1)) continue;
        if (i < lockedImageGO.size()) showObject(lockedImageGO[i], false);
        if (i < unlockedImageGO.size()) showObject(unlockedImageGO[i], true);
    }
}

} // namespace vellorin
