// Sampling of clip tracks and the builders for clips made in code.
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/base/Transform.h"

namespace vellorin {

const char* wrapModeName(WrapMode mode) {
    switch (mode) {
    case WrapMode::Once: return "Once";
    case WrapMode::Loop: return "Loop";
    case WrapMode::ClampForever: return "ClampForever";
    }
    return "?";
}

// Matches the exact spelling wrapModeName gives, so a new mode has to be added both there and to
// this list. On an unknown name `out` keeps its value.
bool wrapModeFromName(std::string_view name, WrapMode& out) {
    for (WrapMode mode : {WrapMode::Once, WrapMode::Loop, WrapMode::ClampForever})
        if (name == wrapModeName(mode)) return out = mode, true;
    return false;
}

const char* trackPropertyName(TrackProperty property) {
    switch (property) {
    case TrackProperty::Position: return "position";
    case TrackProperty::Rotation: return "rotation";
    case TrackProperty::EulerAngles: return "eulerAngles";
    case TrackProperty::Scale: return "scale";
    }
    return "?";
}

namespace {

// The key pair around `time`: index of the earlier key and the blend factor toward the next one.
struct Span {
    // A zero blend factor means the key stands alone and index + 1 may not exist.
    std::size_t index;
    float t;
};

// Needs sorted times. With keys at 0, 1 and 3, time 2 gives index 1 and factor 0.5. Of two keys at
// the same time the later one is chosen, which also keeps the divisor above zero.
Span spanAt(const std::vector<float>& times, float time) {
    if (times.size() < 2 || !(time > times.front())) return {0, 0.0f}; // NaN lands here too
    if (time >= times.back()) return {times.size() - 1, 0.0f};
    const auto next = std::upper_bound(times.begin(), times.end(), time);
    const std::size_t i = static_cast<std::size_t>(next - times.begin()) - 1;
    return {i, (time - times[i]) / (times[i + 1] - times[i])};
}

template <class Key>
void sortKeys(std::vector<std::pair<float, Key>>& keys) {
    // Stable, so two keys given for the same time keep their order and make a clean jump from the
    // first value to the second.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

} // namespace

glm::vec3 TransformTrack::sampleVector(float time) const {
    if (vectors.empty()) return glm::vec3(0.0f);
    const Span s = spanAt(times, time);
    // Returns before index + 1 is read, which would be out of range on the last key.
    if (s.t == 0.0f) return vectors[s.index];
    return glm::mix(vectors[s.index], vectors[s.index + 1], s.t);
}

glm::quat TransformTrack::sampleRotation(float time) const {
    // Blends the degrees first and converts afterwards: keys at 0 and 360 give 180 halfway, where
    // quaternion keys would show no turn at all.
    if (property == TrackProperty::EulerAngles) return quatFromEuler(sampleVector(time));
    // A track without keys yields the identity rotation; glm takes w first.
    if (rotations.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Span s = spanAt(times, time);
    if (s.t == 0.0f) return rotations[s.index];
    // glm::slerp takes the shorter way between the two keys.
    return glm::slerp(rotations[s.index], rotations[s.index + 1], s.t);
}

AnimationClip& AnimationClip::addVectorKeys(std::string path, TrackProperty property,
                                            std::vector<std::pair<float, glm::vec3>> keys) {
    if (property == TrackProperty::Rotation) {
        // Euler keys of a rotation track turn into quaternions, exactly as in clip files.
        std::vector<std::pair<float, glm::quat>> turned;
        for (const auto& [time, degrees] : keys) turned.emplace_back(time, quatFromEuler(degrees));
        return addRotationKeys(std::move(path), std::move(turned));
    }
    sortKeys(keys);
    // The reference is good only until another track is added, since growing the vector can move
    // its elements.
    TransformTrack& track = tracks.emplace_back();
    track.path = std::move(path);
    track.property = property;
    for (const auto& [time, value] : keys) {
        track.times.push_back(time);
        track.vectors.push_back(value);
    }
    return *this;
}

AnimationClip& AnimationClip::addRotationKeys(std::string path, std::vector<std::pair<float, glm::quat>> keys) {
    sortKeys(keys);
    TransformTrack& track = tracks.emplace_back();
    track.path = std::move(path);
    track.property = TrackProperty::Rotation;
    for (const auto& [time, value] : keys) {
        track.times.push_back(time);
        // Interpolation expects unit quaternions, so keys of any other non-zero length are brought
        // to 1 here.
        track.rotations.push_back(glm::normalize(value));
    }
    return *this;
}

AnimationClip& AnimationClip::addSwitchKeys(std::string path, std::string component,
                                            std::vector<std::pair<float, bool>> keys) {
    sortKeys(keys);
    SwitchTrack& track = switches.emplace_back();
    track.path = std::move(path);
    track.component = std::move(component);
    for (const auto& [time, on] : keys) {
        track.times.push_back(time);
        track.values.push_back(on ? 1 : 0);
    }
    return *this;
}

AnimationClip& AnimationClip::addEvent(float time, std::string message, Value argument) {
    AnimationEvent event{time, std::move(message), std::move(argument)};
    // Inserts after events of equal time, so they stay in the order they were added. Keeping the
    // list sorted is also what lets fitLength read the last one.
    const auto at = std::upper_bound(events.begin(), events.end(), time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
    return *this;
}

// Call it after the last key or event is added, as it does not follow later additions. It
// overwrites any length set before; a clip with no keys or events gets 0. Taking the back of each
// list relies on the builders having sorted it.
AnimationClip& AnimationClip::fitLength() {
    float last = 0.0f;
    for (const auto& track : tracks)
        if (!track.times.empty()) last = std::max(last, track.times.back());
    for (const auto& track : switches)
        if (!track.times.empty()) last = std::max(last, track.times.back());
    if (!events.empty()) last = std::max(last, events.back().time);
    length = last;
    return *this;
}

} // namespace vellorin
