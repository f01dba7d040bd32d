// Walks UTF-8 text one code point at a time. Broken sequences come out as U+FFFD and the walk goes on, so a bad
// string in content shows a replacement mark instead of stopping the line.
#pragma once

#include <cstddef>
#include <string_view>

namespace vellorin {

constexpr char32_t replacementCharacter = 0xFFFD;

// The code point starting at `at`; `at` moves past it. Call only while at < text.size().
char32_t nextCodePoint(std::string_view text, std::size_t& at);

} // namespace vellorin
