// What the player or a test asked for on the command line. Parsing never exits; bad input is a UsageError whose
// message says what was wrong, and main turns it into exit status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellorin {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    enum class Mode { Play, Headless, Help, Version, Prefs, Check, Analytics };
    Mode mode = Mode::Play;

    std::string scene;                   // --scene
    std::optional<long long> frames;     // --frames
    std::optional<double> seconds;       // --seconds
    std::uint64_t seed = 1;              // --seed
    std::optional<std::string> dataDir;  // --data-dir
    std::optional<std::string> content;  // --content
    std::vector<std::string> inspect;    // --inspect, repeatable
    std::optional<std::string> script;   // --script: an input script played from the first frame of the scene

    // prefs dump | get KEY | set KEY int|string VALUE
    std::vector<std::string> prefsArgs;
    // check [SCENE]...: the scenes to check, all of the build order when empty
    std::vector<std::string> checkScenes;

    static CommandLine parse(const std::vector<std::string>& args);
    static std::string usage();
};

} // namespace vellorin
