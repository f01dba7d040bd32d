// The one argument a message or a UI binding may carry to an operation called by name.
#pragma once

#include <string>
#include <variant>

#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

// Converts between the numeric alternatives; anything else must match exactly.
// Returns false when the value cannot become a T; `out` is then left alone.
template <class T>
bool valueAs(const Value& value, T& out) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float>) {
        if (auto b = std::get_if<bool>(&value)) return out = static_cast<T>(*b), true;
        if (auto i = std::get_if<int>(&value)) return out = static_cast<T>(*i), true;
        if (auto f = std::get_if<float>(&value)) return out = static_cast<T>(*f), true;
        return false;
    } else {
        if (auto v = std::get_if<T>(&value)) return out = *v, true;
        return false;
    }
}

} // namespace vellorin
