// posix_spawnp with an argument vector (never a shell), and reaping of the children it started.
#include "engine/app/ProcessLauncher.h"

#include <algorithm>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts programs with posix_spawnp and keeps their process ids, so that children that have ended
// are collected at the next launch, count or destruction instead of staying zombies; the recording
// launcher makes the same test for an empty program name but just stores the argument list.
extern char** environ;

namespace vellorin {

SystemProcessLauncher::~SystemProcessLauncher() { running(); }

bool SystemProcessLauncher::launch(const std::vector<std::string>& argv, std::string& error) {
    running();
    if (argv.empty() || argv.front().empty()) {
        error = "no program to start";
        return false;
    }
    // These pointers refer to argv's own strings, which outlive the call. The null added last
    // marks the end of the list for posix_spawnp.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // The error number comes back as the result, not through errno.
    if (rc != 0) {
        error = "cannot start '" + argv.front() + "': " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

std::size_t SystemProcessLauncher::running() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // With WNOHANG a child still running gives 0 at once, which keeps it in the list.
        return waitpid(pid, &status, WNOHANG) != 0; // ended (pid) or not ours any more (-1)
    });
    return children_.size();
}

bool RecordingLauncher::launch(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv.front().empty()) {
        error = "no program to start";
        return false;
    }
    launched_.push_back(argv);
    return true;
}

} // namespace vellorin
