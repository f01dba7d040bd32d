// How the QA bot plays: properly (head shots first, kits when low), not at all, or carelessly (bodies only, no
// kits). Named on the command line as --autoplay, --autoplay=idle and --autoplay=careless.
#pragma once

#include <optional>
#include <string_view>

namespace vellorin {

enum class BotMode { Default, Idle, Careless };

// "" is the default mode; an unknown name gives none.
std::optional<BotMode> botModeNamed(std::string_view name);
std::string_view botModeName(BotMode mode);

} // namespace vellorin
