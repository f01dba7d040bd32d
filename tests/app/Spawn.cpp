/*
 * Starts a program with a given argument list and environment, waits for it to end, and returns
 * its exit status with everything it printed. Output goes through a temporary file rather than a
 * pipe, so a talkative child cannot block on a full pipe while the parent waits. The environment
 * helpers work on plain lists of NAME=value strings, which a caller adjusts before passing them to
 * a run.
 */
#include "Spawn.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vellorin::testing {
namespace fs = std::filesystem;

std::vector<std::string> currentEnvironment() {
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) all.emplace_back(*e);
    return all;
}

std::vector<std::string> withVariable(std::vector<std::string> environment, std::string_view name,
                                      std::string_view value) {
    // With the "=" included, removing DISPLAY leaves a name such as DISPLAY_X alone.
    const std::string prefix = std::string(name) + "=";
    std::erase_if(environment, [&](const std::string& entry) { return entry.starts_with(prefix); });
    if (!value.empty()) environment.push_back(prefix + std::string(value));
    return environment;
}

Outcome runVellorin(std::vector<std::string> args, const std::vector<std::string>& environment) {
    return runProgram(VELLORIN_BINARY, std::move(args), environment);
}

Outcome runProgram(const std::string& program, std::vector<std::string> args, const std::vector<std::string>& environment) {
    static int serial = 0;
    // The process id and the counter together keep captures of separate runs apart.
    const fs::path capture =
        fs::temp_directory_path() / ("vellorin-run-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Stderr duplicates the descriptor just opened, so this must follow the open. Both then share
    // one file offset and neither overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string binary = program;
    std::vector<char*> argv{binary.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The spawn call wants mutable char pointers, so they point into local copies that outlive the
    // call.
    std::vector<std::string> env = environment;
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ostringstream text;
    text << std::ifstream(capture).rdbuf();
    outcome.out = text.str();
    fs::remove(capture);
    return outcome;
}

} // namespace vellorin::testing
