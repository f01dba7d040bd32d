// Runs the vellorin binary as a player or CI would: no shell, an argument list, stdout and stderr in one capture,
// and the environment given (by default this process's).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellorin::testing {

struct Outcome {
    int status = -1; // exit status; -1 when it did not exit normally
    std::string out;
};

std::vector<std::string> currentEnvironment();
// The environment with `name` set to `value`, or removed when `value` is empty.
std::vector<std::string> withVariable(std::vector<std::string> environment, std::string_view name,
                                      std::string_view value);

// `program` is a path, or a name looked up on PATH; an outcome with status -1 when it cannot be started.
Outcome runProgram(const std::string& program, std::vector<std::string> args,
                   const std::vector<std::string>& environment = currentEnvironment());
Outcome runVellorin(std::vector<std::string> args, const std::vector<std::string>& environment = currentEnvironment());

} // namespace vellorin::testing
