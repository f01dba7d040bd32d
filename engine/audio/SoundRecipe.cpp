// Reads a procedural sound recipe written as JSON, so content can hold sounds without recorded files.
// Keys are the SoundRecipe field names; an unknown key or a wrong value type is an error naming the key.
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/JsonFile.h"

namespace vellorin {

namespace {

using Setter = std::function<std::string(SoundRecipe&, const nlohmann::json&)>;

// The member is a template argument, so the lambda captures nothing. Whole numbers pass as well as
// fractions: 440 and 440.5 are both stored as float.
template <auto Member>
Setter number() {
    return [](SoundRecipe& r, const nlohmann::json& v) -> std::string {
        if (!v.is_number()) return "expected a number";
        r.*Member = v.get<float>();
        return {};
    };
}

// Makes a setter that maps a JSON string to an enum value. The names come from a std::map, so
// messages list them alphabetically: "sin" for a wave gives "sin" is not one of saw, sine, square,
// triangle.
template <class Enum>
Setter choice(Enum SoundRecipe::*member, std::map<std::string, Enum> names) {
    return [member, names = std::move(names)](SoundRecipe& r, const nlohmann::json& v) -> std::string {
        std::string known;
        for (const auto& entry : names) known.append(known.empty() ? "" : ", ").append(entry.first);
        if (!v.is_string()) return "expected one of " + known;
        const std::string given = v.get<std::string>();
        auto it = names.find(given);
        if (it == names.end()) return std::string("\"").append(given).append("\" is not one of ").append(known);
        r.*member = it->second;
        return {};
    };
}

// Takes JSON integers from 0 to 2147483647, which fit a 32-bit int; 3.0 is refused because JSON
// holds it as a float. The cast follows the member's own type, so fields of different integer
// types share this setter.
Setter whole(auto SoundRecipe::*member) {
    return [member](SoundRecipe& r, const nlohmann::json& v) -> std::string {
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 0x7fffffff)
            return "expected a whole number from 0";
        r.*member = static_cast<std::remove_reference_t<decltype(r.*member)>>(v.get<std::int64_t>());
        return {};
    };
}

const std::map<std::string, Setter>& setters() {
    // Built on the first call and shared afterwards. A new recipe field needs an entry here, or
    // fromRecipe refuses its key as unknown.
    static const std::map<std::string, Setter> table{
        {"kind", choice(&SoundRecipe::kind, {{"tone", SoundKind::Tone}, {"noise", SoundKind::Noise},
                                             {"click", SoundKind::Click}})},
        {"wave", choice(&SoundRecipe::wave, {{"sine", Waveform::Sine}, {"square", Waveform::Square},
                                             {"saw", Waveform::Saw}, {"triangle", Waveform::Triangle}})},
        {"seconds", number<&SoundRecipe::seconds>()},
        {"volume", number<&SoundRecipe::volume>()},
        {"frequency", number<&SoundRecipe::frequency>()},
        {"endFrequency", number<&SoundRecipe::endFrequency>()},
        {"wobbleRate", number<&SoundRecipe::wobbleRate>()},
        {"wobbleDepth", number<&SoundRecipe::wobbleDepth>()},
        {"lowPass", number<&SoundRecipe::lowPass>()},
        {"attack", number<&SoundRecipe::attack>()},
        {"decay", number<&SoundRecipe::decay>()},
        {"release", number<&SoundRecipe::release>()},
        {"sampleRate", whole(&SoundRecipe::sampleRate)},
        {"seed", whole(&SoundRecipe::seed)},
    };
    return table;
}

} // namespace

AudioClip::Result AudioClip::fromRecipe(std::string name, std::string_view json, std::string_view origin) {
    const auto failure = [&](const std::string& problem) { return Result{nullptr, std::string(origin) + ": " + problem}; };
    nlohmann::json document;
    try {
        document = parseJsonText(json, std::string(origin));
    } catch (const ContentError& e) {
        // The message is passed on without the origin in front, because the parser was already
        // given it.
        return {nullptr, e.what()};
    }
    if (!document.is_object()) return failure("a sound recipe is a JSON object");
    // Keys left out of the JSON keep the initial values of SoundRecipe, so an empty object is
    // accepted.
    SoundRecipe recipe;
    for (const auto& [key, value] : document.items()) {
        auto it = setters().find(key);
        if (it == setters().end()) return failure("unknown recipe key \"" + key + "\"");
        // An empty string means the value was stored. The first problem ends the reading, and the
        // half-filled recipe is dropped, so no clip is generated from it.
        if (std::string problem = it->second(recipe, value); !problem.empty())
            return failure("\"" + key + "\": " + problem);
    }
    return {generate(std::move(name), recipe), {}};
}

} // namespace vellorin
