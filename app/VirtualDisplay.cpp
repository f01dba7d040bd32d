/*
 * Runs Xvfb as a child process and learns its display number through a pipe. start finds the
 * program, spawns it with the pipe's writing end and waits for the number, which becomes the name.
 * The object owns the process from the moment it is spawned, so failing later and normal
 * destruction both stop it the same way.
 */
#include "app/VirtualDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it hands our environment on to the server.
extern char** environ;

namespace vellorin {
namespace {

constexpr int displayFd = 3;       // where the server writes the display number it took
constexpr int startTimeoutMs = 15000;

std::optional<std::filesystem::path> findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= rest.size();) {
        // The last entry has no colon after it, so the end is capped at the string's size; `start`
        // then passes the size and the loop stops.
        const std::size_t end = std::min(rest.find(':', start), rest.size());
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(start, end - start)) / program;
        // An empty PATH entry would leave a bare program name, meaning the current folder, so it
        // is skipped.
        if (!candidate.parent_path().empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// The number the server writes, once it accepts clients; none when it ends or the wait runs out.
std::optional<std::string> readDisplayNumber(int fd) {
    std::string text;
    char buffer[32];
    while (text.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // The time limit applies to each wait, not to the whole number, which may arrive in
        // pieces.
        if (poll(&p, 1, startTimeoutMs) <= 0) return std::nullopt;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // Zero means that no process holds the writing end any more, as when the server has
        // exited.
        if (got <= 0) return std::nullopt;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    text.resize(text.find('\n'));
    if (text.empty()) return std::nullopt;
    return text;
}

} // namespace

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(std::string& error) {
    const std::optional<std::filesystem::path> server = findOnPath("Xvfb");
    if (!server) {
        error = "Xvfb is not installed (Debian package xvfb)";
        return nullptr;
    }
    int pipeFds[2];
    // Close-on-exec keeps the original ends out of the server; the copy made by dup2 below does
    // not carry the flag and stays open there.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], displayFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // -noreset: by default the server starts over when its last client leaves, and a window opened meanwhile
    // (the next scene of a benchmark, a test's second session) finds no display.
    std::vector<std::string> args{server->string(), "-displayfd", std::to_string(displayFd), "-screen", "0",
                                  "1920x1080x24", "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    // These pointers reach into the strings of `args`, which must stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, server->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the writing end has to go, or a server that dies would never show as end of file
    // and the read would wait for the timeout.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        // posix_spawn returns its error number, so errno is not used here.
        error = "cannot start Xvfb: " + std::string(std::strerror(spawned));
        return nullptr;
    }
    // Made before the number is known, so that the early return below stops the server through the
    // destructor.
    std::unique_ptr<VirtualDisplay> display(new VirtualDisplay(pid, ""));
    const std::optional<std::string> number = readDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (!number) {
        error = "Xvfb did not come up";
        return nullptr;
    }
    display->name_ = ":" + *number;
    return display;
}

VirtualDisplay::~VirtualDisplay() {
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits for the server to exit and collects its status, so no zombie process remains.
    waitpid(pid_, &status, 0);
}

} // namespace vellorin
