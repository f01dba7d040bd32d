/*
 * Stores a rectangle in content as a JSON array of four numbers.
 */
#include "engine/ui/Rect.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace vellorin {

const char* FieldCodec<Rect>::typeName() { return "[x, y, width, height]"; }

bool FieldCodec<Rect>::decode(const nlohmann::json& value, Rect& out, FieldContext& ctx) {
    // The whole array is checked before out is assigned, so [1, 2, 3] or [1, 2, 3, "4"] fails and
    // leaves the old rectangle as it was.
    if (!value.is_array() || value.size() != 4 ||
        !std::all_of(value.begin(), value.end(), [](const nlohmann::json& v) { return v.is_number(); })) {
        ctx.fail(std::string("expected ") + typeName());
        return false;
    }
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
    return true;
}

void FieldCodec<Rect>::encode(const Rect& in, nlohmann::json& out) { out = {in.x, in.y, in.width, in.height}; }

} // namespace vellorin
