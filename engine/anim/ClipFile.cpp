// Reads clip files, checking every field so that a bad file is reported with the field at fault and never
// yields a clip that could produce a NaN pose.
#include "engine/anim/ClipFile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/Transform.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/JsonFile.h"

namespace vellorin {

namespace {

using nlohmann::json;

// Thrown inside this file only, to unwind to parseClip with the field at fault.
struct ClipError {
    // Path of the value at fault, such as tracks[0].keys[2]; empty for the clip object itself, in
    // which case parseClip leaves it out of the message.
    std::string field;
    std::string problem;
};

// Marked noreturn so that value-returning readers such as argument can end in a call to it.
[[noreturn]] void fail(const std::string& field, const std::string& problem) { throw ClipError{field, problem}; }

float number(const json& value, const std::string& field, const char* what = "a number") {
    if (!value.is_number()) fail(field, std::string("expected ") + what);
    // Checked as a double before narrowing: 1e39 is finite here but beyond the largest float,
    // about 3.4e38, and the limit keeps results below that.
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::abs(d) > 1e30) fail(field, "the number is out of range");
    return static_cast<float>(d);
}

float time(const json& value, const std::string& field) {
    const float t = number(value, field, "a time in seconds");
    // readKeys relies on this lower bound when it starts its comparison at -1.
    if (t < 0.0f) fail(field, "a time cannot be negative");
    return t;
}

glm::vec3 vector3(const json& value, const std::string& field) {
    if (!value.is_array() || value.size() != 3) fail(field, "expected [x, y, z]");
    return {number(value[0], field), number(value[1], field), number(value[2], field)};
}

glm::quat rotation(const json& value, const std::string& field) {
    // The number of elements picks the form: three are Euler degrees, four a quaternion.
    if (value.is_array() && value.size() == 3) return quatFromEuler(vector3(value, field));
    if (!value.is_array() || value.size() != 4) fail(field, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    // The glm constructor takes w first while the file has it last, hence index 3 before 0, 1 and
    // 2. The file's [0, 0, 0, 1] is no rotation.
    const glm::quat q(number(value[3], field), number(value[0], field), number(value[1], field),
                      number(value[2], field));
    // A zero quaternion has no direction to normalize. Other lengths are accepted and scaled to 1,
    // so [0, 0, 0, 2] also means no rotation.
    if (glm::length(q) < 1e-6f) fail(field, "a rotation quaternion cannot be zero");
    return glm::normalize(q);
}

// Returns a reference into the parsed document, so it is good for as long as that document lives.
// The field passed in is the path of the enclosing object, as the message itself names the key.
const json& member(const json& object, const char* key, const std::string& field) {
    auto it = object.find(key);
    if (it == object.end()) fail(field, std::string("\"") + key + "\" is missing");
    return *it;
}

std::string text(const json& value, const std::string& field) {
    if (!value.is_string()) fail(field, "expected a string");
    return value.get<std::string>();
}

void onlyKeys(const json& object, std::initializer_list<const char*> allowed, const std::string& field) {
    for (const auto& [key, _] : object.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        // Rejecting unknown keys turns a misspelt optional field into an error instead of a silent
        // default. At the top level the key stands alone; deeper down it is joined on, as in
        // tracks[1].pth.
        if (!known) fail(field.empty() ? key : field + "." + key, "unknown field");
    }
}

// Calls `read(timeSeconds, valueJson, fieldOfValue)` for each [time, value] key, checking the times increase.
template <class Read>
void readKeys(const json& keys, const std::string& field, float length, Read read) {
    if (!keys.is_array() || keys.empty()) fail(field, "expected a non-empty list of [time, value] keys");
    // Below any time the reader accepts, so a first key at 0 passes the strict test.
    float previous = -1.0f;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = field + "[" + std::to_string(i) + "]";
        const json& key = keys[i];
        if (!key.is_array() || key.size() != 2) fail(at, "expected [time, value]");
        const float t = time(key[0], at);
        // Equal times fail too: 0, 0.5, 0.5 is reported at keys[2]. Each key thus has its own
        // moment, in rising order.
        if (t <= previous) fail(at, "key times must increase");
        // Without a "length" in the file the limit is infinity and this test lets every time
        // through.
        if (t > length) fail(at, "the key lies after the clip's length");
        previous = t;
        read(t, key[1], at);
    }
}

struct PropertyName {
    const char* name;
    TrackProperty property;
};
// Spellings accepted in "property" for transform tracks. A property added here gets [x, y, z]
// values unless readTransformTrack is told otherwise.
constexpr PropertyName transformProperties[] = {{"position", TrackProperty::Position},
                                                {"rotation", TrackProperty::Rotation},
                                                {"eulerAngles", TrackProperty::EulerAngles},
                                                {"scale", TrackProperty::Scale}};

void readTransformTrack(const json& entry, TrackProperty property, const std::string& field, AnimationClip& clip) {
    onlyKeys(entry, {"path", "property", "keys"}, field);
    // The track joins the clip before its keys are checked. If a check throws, parseClip drops the
    // whole clip, so a half-filled track does not get out.
    TransformTrack& track = clip.tracks.emplace_back();
    track.path = entry.contains("path") ? text(entry["path"], field + ".path") : "";
    track.property = property;
    readKeys(member(entry, "keys", field), field + ".keys", clip.length, [&](float t, const json& value, const std::string& at) {
        track.times.push_back(t);
        // One value goes in for each time, so an index into times also fits the list in use.
        // Rotation fills rotations; the other properties, eulerAngles among them, fill vectors as
        // written.
        if (property == TrackProperty::Rotation) track.rotations.push_back(rotation(value, at));
        else track.vectors.push_back(vector3(value, at));
    });
}

void readSwitchTrack(const json& entry, bool isEnabled, const std::string& field, AnimationClip& clip) {
    onlyKeys(entry, {"path", "property", "component", "keys"}, field);
    SwitchTrack& track = clip.switches.emplace_back();
    track.path = entry.contains("path") ? text(entry["path"], field + ".path") : "";
    // An "enabled" track must say which component it switches, while an "active" track must not
    // name one.
    if (isEnabled) {
        track.component = text(member(entry, "component", field), field + ".component");
        if (track.component.empty()) fail(field + ".component", "names no component type");
    } else if (entry.contains("component")) {
        fail(field + ".component", "only an \"enabled\" track names a component");
    }
    readKeys(member(entry, "keys", field), field + ".keys", clip.length, [&](float t, const json& value, const std::string& at) {
        if (!value.is_boolean()) fail(at, "expected true or false");
        track.times.push_back(t);
        track.values.push_back(value.get<bool>() ? 1 : 0);
    });
}

void readTrack(const json& entry, const std::string& field, AnimationClip& clip) {
    if (!entry.is_object()) fail(field, "expected a track object");
    // Read before the keys are checked, because the allowed set depends on it: "component" is
    // known to a switch track and unknown to a transform track.
    const std::string property = text(member(entry, "property", field), field + ".property");
    for (const auto& p : transformProperties)
        if (property == p.name) return readTransformTrack(entry, p.property, field, clip);
    if (property == "active" || property == "enabled") return readSwitchTrack(entry, property == "enabled", field, clip);
    fail(field + ".property", "unknown property \"" + property +
                                  "\" (position, rotation, eulerAngles, scale, active or enabled)");
}

Value argument(const json& value, const std::string& field) {
    if (value.is_boolean()) return value.get<bool>();
    // Integers must be tested before numbers in general, since is_number is true for them as well.
    // A 1 in the file becomes an int, a 1.0 a float.
    if (value.is_number_integer()) return static_cast<int>(value.get<std::int64_t>());
    if (value.is_number()) return number(value, field);
    if (value.is_string()) return value.get<std::string>();
    fail(field, "expected true, false, a number or a string");
}

void readEvent(const json& entry, const std::string& field, AnimationClip& clip) {
    if (!entry.is_object()) fail(field, "expected an event object");
    onlyKeys(entry, {"time", "message", "value"}, field);
    const float t = time(member(entry, "time", field), field + ".time");
    const std::string message = text(member(entry, "message", field), field + ".message");
    if (message.empty()) fail(field + ".message", "names no operation");
    if (t > clip.length) fail(field + ".time", "the event lies after the clip's length");
    // Unlike keys, events may share a time: 0.5 then 0.5 is fine, 0.5 then 0.4 is not.
    if (!clip.events.empty() && t < clip.events.back().time) fail(field + ".time", "events must come in time order");
    clip.events.push_back({t, message, entry.contains("value") ? argument(entry["value"], field + ".value") : Value{}});
}

void readClip(const json& root, const std::string& expectedName, AnimationClip& clip) {
    if (!root.is_object()) fail("", "expected a clip object");
    onlyKeys(root, {"name", "length", "wrap", "tracks", "events"}, "");
    clip.name = expectedName;
    if (root.contains("name")) {
        const std::string name = text(root["name"], "name");
        // An empty expectedName accepts whatever name the file gives.
        if (!expectedName.empty() && name != expectedName)
            fail("name", "\"" + name + "\" differs from the file's name \"" + expectedName + "\"");
        clip.name = name;
    }
    if (root.contains("wrap")) {
        const std::string wrap = text(root["wrap"], "wrap");
        if (!wrapModeFromName(wrap, clip.wrapMode))
            fail("wrap", "unknown wrap mode \"" + wrap + "\" (Once, Loop or ClampForever)");
    }
    // Read first so that every key can be checked against it.
    clip.length = root.contains("length") ? time(root["length"], "length") : std::numeric_limits<float>::infinity();
    // The list is required but may be empty, so a clip can consist of events alone.
    const json& tracks = member(root, "tracks", "");
    if (!tracks.is_array()) fail("tracks", "expected a list of tracks");
    for (std::size_t i = 0; i < tracks.size(); ++i) readTrack(tracks[i], "tracks[" + std::to_string(i) + "]", clip);
    if (root.contains("events")) {
        const json& events = root["events"];
        if (!events.is_array()) fail("events", "expected a list of events");
        for (std::size_t i = 0; i < events.size(); ++i) readEvent(events[i], "events[" + std::to_string(i) + "]", clip);
    }
    // Has to follow the tracks and events, which supply the times it works from.
    if (!root.contains("length")) clip.fitLength();
}

} // namespace

// Turns both kinds of failure into the error text, so the caller gets either a clip with an empty
// error or a null clip with a reason.
ClipLoad parseClip(std::string_view content, const std::string& source, const std::string& expectedName) {
    json root;
    try {
        root = parseJsonText(content, source);
    } catch (const ContentError& e) {
        return {nullptr, e.what()};
    }
    auto clip = std::make_shared<AnimationClip>();
    try {
        readClip(root, expectedName, *clip);
    } catch (const ClipError& e) {
        // Gives, for example, walk.json: tracks[0].keys[1]: key times must increase.
        return {nullptr, source + ": " + (e.field.empty() ? "" : e.field + ": ") + e.problem};
    }
    return {std::move(clip), {}};
}

ClipLoad loadClipFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, file.string() + ": cannot be read (no such clip file?)"};
    std::ostringstream content;
    content << in.rdbuf();
    // The stem drops just the last extension, so walk.json must hold "walk" and a.b.json "a.b" if
    // they give a name.
    return parseClip(content.str(), file.string(), file.stem().string());
}

} // namespace vellorin
