// How the QA bot plays: properly (head shots first, kits when low); idly (past the intro and the first-play help
// like anyone, then never a shot, an aim or a kit); carelessly (bodies only, no kits); or not at all, only
// watching for the result (to replay a recorded run); or like a fair person (reaction time, an aim that settles
// a little off, kits used late: HumanAim); or the whole campaign, the front end included, playing each mission
// properly (CampaignGuide). Named on the command line as --autoplay, --autoplay=idle, --autoplay=careless,
// --autoplay=watch, --autoplay=human and --autoplay=campaign.
#pragma once

#include <optional>
#include <string_view>

namespace vellorin {

enum class BotMode { Default, Idle, Careless, Watch, Human, Campaign };

// "" is the default mode; an unknown name gives none.
std::optional<BotMode> botModeNamed(std::string_view name);
std::string_view botModeName(BotMode mode);

} // namespace vellorin
