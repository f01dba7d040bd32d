/*
 * Picks one cause for a lost mission from the mission flags and the alarm, then maps that cause to
 * its sentence. If both failure flags are set, the helicopter's escape wins; the alarm only
 * decides between the two kinds of being shot down.
 */
#include "core/DefeatReason.h"

namespace vellorin {

DefeatCause defeatCause(const MissionState::Flags& flags, bool alarmRaised) {
    if (flags.isMissionFailedUnKilled) return DefeatCause::HelicopterEscaped;
    if (flags.isMissionFailedPrisonerKilled) return DefeatCause::PrisonerKilled;
    return alarmRaised ? DefeatCause::SpottedAndShotDown : DefeatCause::ShotDown;
}

std::string_view defeatReason(DefeatCause cause) {
    switch (cause) {
    case DefeatCause::HelicopterEscaped: return "The escape helicopter got away with the enemy on board.";
    case DefeatCause::PrisonerKilled: return "The prisoner was killed.";
    case DefeatCause::SpottedAndShotDown:
        return "A sentry spotted you and raised the alarm: enemy fire brought you down.";
    case DefeatCause::ShotDown: break;
    }
    return "Enemy fire brought you down.";
}

} // namespace vellorin
