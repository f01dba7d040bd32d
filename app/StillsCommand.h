// `vellorin stills [SCENE]... [--content DIR]`: the pictures of the card screen and the map's briefings,
// made by the game from each mission's own scene. Every mission scene of the build order (or the named
// ones) is loaded off screen on a fresh save and run for a moment of its opening view (the binoculars on the
// mission's subject); the frame is then drawn once more without any interface and stored as
// <content>/textures/MissionCard<N>.png, which the scenes name. Exit status 1 when a scene is no mission,
// cannot be loaded or drawn, or its picture cannot be written.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "app/CommandLine.h"

namespace vellorin {

struct StillSize {
    static constexpr int width = 512;
    static constexpr int height = 288;
};
inline constexpr double stillSeconds = 8.0; // into the opening view: the binoculars rest on the subject

// Where the picture of mission `number` goes.
std::filesystem::path stillFile(const std::filesystem::path& content, int number);

int runStills(const CommandLine& line, std::ostream& out, std::ostream& err);

} // namespace vellorin
