// Runs the vellorin binary as a player or CI would, with stdout and stderr caught in one text, and gives each
// test its own scratch folder for saves.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace vellorin::app_test {

struct Outcome {
    int status = -1;
    std::string out;
};

// An empty folder under the temporary directory, unique to this process and `tag`.
inline std::filesystem::path scratchDir(const std::string& tag) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vellorin-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// No shell is involved, so arguments with spaces pass as they are.
inline Outcome run(std::vector<std::string> args) {
    const std::filesystem::path capture = scratchDir("capture") / "out.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    args.insert(args.begin(), VELLORIN_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawn(&pid, VELLORIN_BINARY, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ostringstream text;
    text << std::ifstream(capture).rdbuf();
    outcome.out = text.str();
    std::filesystem::remove_all(capture.parent_path());
    return outcome;
}

} // namespace vellorin::app_test
