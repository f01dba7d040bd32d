// What the player or a test asked for on the command line. Parsing never exits; bad input is a UsageError whose
// message says what was wrong, and main turns it into exit status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "qa/BotMode.h"

namespace vellorin {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    enum class Mode { Play, Headless, Screenshot, Help, Version, Prefs, Check, Bake, Stills, Bench, Analytics };
    Mode mode = Mode::Play;

    struct Size {
        int width = 1280;
        int height = 720;
    };
    static constexpr int minSide = 16;
    static constexpr int maxSide = 8192;
    // A run longer than this (about 19 days of game time at 60 frames a second) is a typing mistake, and its
    // frame count would not fit the sums made of it.
    static constexpr long long maxFrames = 100'000'000;
    static constexpr double maxSeconds = maxFrames / 60.0;

    std::string scene;                   // --scene; for play, the scene to start in (the build order's first by default)
    std::optional<long long> frames;     // --frames
    std::optional<double> seconds;       // --seconds
    std::uint64_t seed = 1;              // --seed
    std::optional<std::string> dataDir;  // --data-dir
    std::optional<std::string> content;  // --content
    std::vector<std::string> inspect;    // --inspect, repeatable
    std::optional<std::string> script;   // --script: an input script played from the first frame of the scene
    std::string screenshot;              // --screenshot FILE.png
    std::optional<BotMode> autoplay;     // --autoplay[=idle|careless]: the QA bot plays the mission scenes
    std::optional<std::string> record;   // --record FILE: the run's input, saved as an input script
    std::optional<Size> size;            // --size WIDTHxHEIGHT of the window or the screenshot
    bool verbose = false;                // --verbose: the game's debug lines too
    bool fps = false;                    // --fps: the frame counter in a corner of the window
    bool benchWindow = false;            // bench --window: the scenes drawn in a window, pass by pass

    // prefs dump | get KEY | set KEY int|string VALUE
    std::vector<std::string> prefsArgs;
    // check|bake|stills [SCENE]...: the scenes to check, bake or picture, all of them when empty
    std::vector<std::string> checkScenes;
    // bench --window [SCENE]...: the scenes to play, the whole game's when empty
    std::vector<std::string> benchScenes;
    // bench --window --resolution auto|50|75|100: the resolution setting the scenes are played at (Auto unless told)
    std::optional<int> benchResolution;

    static CommandLine parse(const std::vector<std::string>& args);
    // The commands and options, also printed after a usage error.
    static std::string usage();
    // --help: the usage, then the controls, where `saveFolder` is and what the exit statuses mean.
    static std::string help(const std::string& saveFolder);
};

} // namespace vellorin
