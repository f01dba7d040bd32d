// Names of the key codes, in enum order.
#include "engine/input/KeyCode.h"

#include <array>

namespace vellorin {
namespace {

// A name's index is its enum value, as with "Escape" at 1, so both lists must change together. A
// missing entry still compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, keyCodeCount> names = {
    "None",    "Escape",    "Space",     "Return",     "Tab",    "Backspace", "LeftShift", "LeftControl",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "A",      "B",         "C",         "D",
    "E",       "F",         "G",         "H",          "I",      "J",         "K",         "L",
    "M",       "N",         "O",         "P",          "Q",      "R",         "S",         "T",
    "U",       "V",         "W",         "X",          "Y",      "Z",         "Alpha0",    "Alpha1",
    "Alpha2",  "Alpha3",    "Alpha4",    "Alpha5",     "Alpha6", "Alpha7",    "Alpha8",    "Alpha9",
    "LeftAlt"};

} // namespace

// A negative code casts to a huge index, so it yields "None" just as Count does.
std::string_view keyName(KeyCode code) {
    const auto index = static_cast<std::size_t>(code);
    return index < names.size() ? names[index] : "None";
}

std::optional<KeyCode> keyFromName(std::string_view name) {
    // Starting at 1 keeps "None" from matching, so it gives nullopt like an unknown name.
    for (std::size_t i = 1; i < names.size(); ++i)
        if (names[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

} // namespace vellorin
