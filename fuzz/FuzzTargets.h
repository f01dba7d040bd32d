// What each fuzz target feeds its bytes to: the readers of everything a player or a modder can put in front of
// the game. Each returns normally on any input; a crash, a hang or a sanitizer report is a bug. Shared by the
// libFuzzer programs (in the sanitizer build, run by scripts/fuzz) and by the test suite, which replays the
// corpus and every crash kept as a regression input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vellorin::fuzz {

using Target = void (*)(const std::uint8_t* data, std::size_t size);

// A scene file built with the engine's component types, its templates taken from the shipped content.
void sceneFile(const std::uint8_t* data, std::size_t size);
// An animation clip file.
void clipFile(const std::uint8_t* data, std::size_t size);
// The first byte picks the file (ad networks, ad ids, analytics settings, a sound recipe); the rest is its text.
void settingsFile(const std::uint8_t* data, std::size_t size);
// An input script, parsed and, when it parses, played for a second of frames.
void inputScript(const std::uint8_t* data, std::size_t size);

// A stored navigation mesh: the first byte picks a whole file or a tile under a valid header.
void storedNavMesh(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    const char* name; // also the folder of its corpus and regression inputs
    Target run;
};
const std::vector<NamedTarget>& targets();

} // namespace vellorin::fuzz
