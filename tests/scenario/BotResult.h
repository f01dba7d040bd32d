// The line a headless bot run ends with, read back: "result: victory|defeat kills=K shots=S seconds=T cash=C".
#pragma once

#include <regex>
#include <string>

namespace vellorin::testing {

struct BotResult {
    std::string outcome; // empty when the run printed no result line
    int kills = -1, shots = -1, cash = -1;
};

inline BotResult parseBotResult(const std::string& out) {
    static const std::regex line(
        R"(\nresult: (victory|defeat) kills=([0-9]+) shots=([0-9]+) seconds=[0-9]+\.[0-9] cash=([0-9]+)\n)");
    std::smatch m;
    if (!std::regex_search(out, m, line)) return {};
    return {m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

} // namespace vellorin::testing
