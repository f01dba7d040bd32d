// The game's answers to what the engine's kit and the ad manager leave open: buttons hidden while a mission
// is paused or over, the alarm passed on by the first shot, the mission's guaranteed bullets, the stored
// keys, and the respawn an earned reward buys.
#pragma once

namespace vellorin {

void installGameRules();

} // namespace vellorin
