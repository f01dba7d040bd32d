// A keyframed clip: tracks that move, turn and scale the parts of an animated object, switch tracks that turn
// a part or one of its components on and off, and messages sent to the animated object at set times.
// Clips are shared read-only between every object that plays them; per-object playback lives in the players.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/base/Value.h"

namespace vellorin {

// What happens when playback reaches the end of a clip.
enum class WrapMode {
    Once,         // stops at the end (no longer playing), the last pose stays on the parts
    Loop,         // starts over from the beginning
    ClampForever, // holds the last frame for ever and keeps counting as playing
};

const char* wrapModeName(WrapMode mode);
bool wrapModeFromName(std::string_view name, WrapMode& out);

enum class TrackProperty {
    Position,    // local position
    Rotation,    // local rotation, spherical interpolation along the shorter way between keys
    EulerAngles, // local rotation from Euler degrees interpolated per axis, so keys may be a full turn apart
    Scale,       // local scale
};

const char* trackPropertyName(TrackProperty property);

// One animated transform value of one part. Keys are sorted by time; values between keys are interpolated
// linearly, before the first key the first value holds and after the last key the last value.
struct TransformTrack {
    std::string path; // "" is the animated object itself, "Hips/Spine/Head" a descendant by child names
    TrackProperty property = TrackProperty::Position;
    std::vector<float> times;
    std::vector<glm::vec3> vectors;   // position, scale and Euler-degree keys
    std::vector<glm::quat> rotations; // rotation keys

    bool isRotation() const { return property == TrackProperty::Rotation || property == TrackProperty::EulerAngles; }
    glm::vec3 sampleVector(float time) const;
    glm::quat sampleRotation(float time) const; // for both rotation properties
};

// Turns a part on or off (`component` empty: the part's active switch) or the enabled switch of the part's
// first component of the registered type `component`. A key takes effect when playback passes its time.
struct SwitchTrack {
    std::string path;
    std::string component;
    std::vector<float> times;
    std::vector<std::uint8_t> values; // 0 off, 1 on
};

// A message sent to every component of the animated object that has an operation of that name.
struct AnimationEvent {
    float time = 0.0f;
    std::string message;
    Value argument;
};

struct AnimationClip {
    std::string name{};
    float length = 0.0f; // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<TransformTrack> tracks{};
    std::vector<SwitchTrack> switches{};
    std::vector<AnimationEvent> events{}; // sorted by time

    // Builders for clips made in code. Keys may come in any order; they are sorted by time. Vector keys of a
    // Rotation track are Euler degrees and become quaternions, as in clip files.
    AnimationClip& addVectorKeys(std::string path, TrackProperty property,
                                 std::vector<std::pair<float, glm::vec3>> keys);
    AnimationClip& addRotationKeys(std::string path, std::vector<std::pair<float, glm::quat>> keys);
    AnimationClip& addSwitchKeys(std::string path, std::string component, std::vector<std::pair<float, bool>> keys);
    AnimationClip& addEvent(float time, std::string message, Value argument = {});
    // Sets the length to the time of the latest key or event.
    AnimationClip& fitLength();
};

} // namespace vellorin
