// Reads a content file as JSON. Every failure is a ContentError naming the file: a missing file, malformed text
// or a number no double can hold (with line and column), and a file holding more than a game's content ever
// needs (with the place in the document), so a broken or hostile file can neither crash nor stall a load.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vellorin {

// The shipped content uses a small fraction of each; a file beyond them is a mistake or an attack.
struct JsonLimits {
    static constexpr std::size_t fileBytes = 16u << 20;
    static constexpr std::size_t values = 500'000;  // every number, string, list and object in one file
    static constexpr std::size_t entries = 65'536;  // members of one object or one list
    static constexpr std::size_t stringBytes = 65'536;
    static constexpr std::size_t depth = 64;
};

// `source` names the text in messages (normally its file).
nlohmann::json parseJsonText(std::string_view text, const std::string& source);
nlohmann::json readJsonFile(const std::filesystem::path& file);

} // namespace vellorin
