// A problem with a content file (scene, template, build order). The message names the file, and where it can,
// the object and field; a load that throws one has changed nothing in the world.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace vellorin {

class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
    explicit ContentError(const std::vector<std::string>& problems) : std::runtime_error(join(problems)) {}

private:
    static std::string join(const std::vector<std::string>& problems) {
        std::string text;
        for (const auto& p : problems) text += (text.empty() ? "" : "\n") + p;
        return text;
    }
};

} // namespace vellorin
