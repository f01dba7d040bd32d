// The unlock rule over the stored mission-cleared flags.
#include "frontend/LevelUnlock.h"

#include "core/PrefKeys.h"

namespace vellorin::levels {

bool missionCleared(const Prefs& prefs, int mission) {
    return prefs.getString(prefkeys::levelClear(mission)) == prefkeys::cleared;
}

bool missionPlayable(const Prefs& prefs, int mission) { return mission <= 1 || missionCleared(prefs, mission - 1); }

std::string missionScene(int mission) { return "Level" + std::to_string(mission); }

} // namespace vellorin::levels
