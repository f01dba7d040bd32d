/*
 * Converts an anchor to and from its content name through the shared enum_names helpers.
 */
#include "engine/ui/TextAnchor.h"

#include "engine/ui/EnumNames.h"

namespace vellorin {
namespace {
// Must keep the enum's order, row by row: MiddleRight is 5, so 5 / 3 gives row 1 and 5 % 3 gives
// column 2.
constexpr std::string_view names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
} // namespace

const char* FieldCodec<TextAnchor>::typeName() { return "a text anchor"; }
bool FieldCodec<TextAnchor>::decode(const nlohmann::json& value, TextAnchor& out, FieldContext& ctx) {
    return enum_names::decode(value, out, ctx, names);
}
void FieldCodec<TextAnchor>::encode(const TextAnchor& in, nlohmann::json& out) { enum_names::encode(in, out, names); }

} // namespace vellorin
