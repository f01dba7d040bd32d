// Runs the vellorin binary as a player or CI would, with stdout and stderr caught in one text, and gives each
// test its own scratch folder for saves.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Spawn.h"

namespace vellorin::app_test {

using vellorin::testing::Outcome;

// An empty folder under the temporary directory, unique to this process and `tag`.
inline std::filesystem::path scratchDir(const std::string& tag) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vellorin-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline Outcome run(std::vector<std::string> args) { return vellorin::testing::runVellorin(std::move(args)); }

} // namespace vellorin::app_test
