// Starting other programs (the system's web-address opener) without a shell: the program and its
// arguments go over as an argument list, so nothing in them is ever read as a command. The system
// launcher really starts processes; the recording one only keeps the argument lists, for headless
// runs and tests, where nothing should pop up on the desktop.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace vellorin {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // argv[0] is the program, looked up on PATH. False with `error` set when it cannot be started.
    virtual bool launch(const std::vector<std::string>& argv, std::string& error) = 0;
};

class SystemProcessLauncher : public ProcessLauncher {
public:
    ~SystemProcessLauncher() override;
    bool launch(const std::vector<std::string>& argv, std::string& error) override;
    // Collects the children that have ended; returns how many are still running.
    std::size_t running();

private:
    std::vector<pid_t> children_;
};

class RecordingLauncher : public ProcessLauncher {
public:
    bool launch(const std::vector<std::string>& argv, std::string& error) override;
    const std::vector<std::vector<std::string>>& launched() const { return launched_; }

private:
    std::vector<std::vector<std::string>> launched_;
};

} // namespace vellorin
