// Scene fields that hold one of a few named choices: decoding checks the name and lists the choices.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/FieldCodec.h"

namespace vellorin::enum_names {

// Names are listed in enum order, starting at 0.
template <class E>
bool decode(const nlohmann::json& value, E& out, FieldContext& ctx, std::span<const std::string_view> names) {
    if (value.is_string()) {
        int index = 0;
        for (std::string_view name : names) {
            if (value.get<std::string>() == name) return out = static_cast<E>(index), true;
            ++index;
        }
    }
    std::string choices;
    for (std::string_view name : names) choices += (choices.empty() ? "" : ", ") + std::string(name);
    ctx.fail("expected one of " + choices);
    return false;
}

template <class E>
void encode(E in, nlohmann::json& out, std::span<const std::string_view> names) {
    out = std::string(names[static_cast<std::size_t>(in)]);
}

} // namespace vellorin::enum_names
