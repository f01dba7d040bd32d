/*
 * Translates between BotMode values and their command-line names in both directions; a new mode
 * needs a line in each function.
 */
#include "qa/BotMode.h"

namespace vellorin {

std::optional<BotMode> botModeNamed(std::string_view name) {
    if (name.empty() || name == "default") return BotMode::Default;
    if (name == "idle") return BotMode::Idle;
    if (name == "careless") return BotMode::Careless;
    if (name == "watch") return BotMode::Watch;
    if (name == "human") return BotMode::Human;
    if (name == "campaign") return BotMode::Campaign;
    return std::nullopt;
}

std::string_view botModeName(BotMode mode) {
    switch (mode) {
    case BotMode::Idle: return "idle";
    case BotMode::Careless: return "careless";
    case BotMode::Watch: return "watch";
    case BotMode::Human: return "human";
    case BotMode::Campaign: return "campaign";
    case BotMode::Default: break;
    }
    // Default leaves the switch to arrive here, and its name reads back as Default through
    // botModeNamed, just as an empty one does.
    return "default";
}

} // namespace vellorin
