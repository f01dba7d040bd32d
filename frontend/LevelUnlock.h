// Which missions the player may start, read from the stored mission-cleared flags: mission 1 always, mission N
// once mission N-1 is cleared. A flag counts only when it holds exactly "true".
#pragma once

#include <string>

namespace vellorin {

class Prefs;

namespace levels {

inline constexpr int missionCount = 9;

bool missionCleared(const Prefs& prefs, int mission);
bool missionPlayable(const Prefs& prefs, int mission);
// The scene of mission N: "Level" + N.
std::string missionScene(int mission);

} // namespace levels
} // namespace vellorin
