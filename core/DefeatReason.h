// Why a mission was lost, in the words the defeat menu shows: the escape helicopter got away, the prisoner
// died, or enemy fire brought the player down (after a sentry had found him and raised the alarm, or not).
#pragma once

#include <string_view>

#include "core/MissionState.h"

namespace vellorin {

enum class DefeatCause { ShotDown, SpottedAndShotDown, HelicopterEscaped, PrisonerKilled };

// An escape or the prisoner's death ends the mission whatever the health bar shows, so they come first.
DefeatCause defeatCause(const MissionState::Flags& flags, bool alarmRaised);
std::string_view defeatReason(DefeatCause cause);

} // namespace vellorin
