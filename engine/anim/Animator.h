// A state machine of clips: named states, each playing a clip (or nothing), optionally moving on to a next
// state when its clip reaches its end. Played by state name, with an overall speed; disabling the component
// pauses it where it is and enabling it resumes.
//
//     "Animator": {"defaultState": "Idle", "states": [
//         {"name": "Idle", "clip": "tagPulse"},
//         {"name": "SettingsAnim", "clip": "settingsSlide", "speed": 1.5, "next": "Idle"}]}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/ClipRef.h"
#include "engine/anim/PoseMixer.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

struct AnimatorState {
    std::string name;
    ClipRef clip;      // none: the state holds the pose it finds
    float speed = 1.0f; // multiplies the machine's speed
    std::string next;  // entered when the clip reaches its end; empty stays in this state
};

template <>
struct FieldCodec<AnimatorState> {
    static const char* typeName();
    static bool decode(const nlohmann::json& value, AnimatorState& out, FieldContext& ctx);
    static void encode(const AnimatorState& in, nlohmann::json& out);
};

class Animator : public AnimationPlayer {
public:
    static void describe(Describe<Animator>& d);

    std::vector<AnimatorState> states;
    std::string defaultState; // entered on the first step; the first state when empty
    float speed = 1.0f;       // playback rate of every state; 0 freezes the machine

    // Enters the state from its start, even when it is the current one. Unknown names are logged.
    void Play(std::string_view stateName);
    bool HasState(std::string_view stateName) const;
    // The current state's name; empty before the machine has entered one.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const;
    // Seconds and clip lengths played in the current state (1 at the end of its clip).
    float currentStateTime() const { return time_; }
    float normalizedTime() const;

    void Awake() override;
    void advance(float deltaTime) override;

private:
    void PlayByName(std::string stateName) { Play(stateName); }
    const AnimatorState* find(std::string_view stateName) const;
    void enter(std::size_t index);
    const AnimatorState* current() const;

    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t current_ = none;
    float time_ = 0.0f;
    bool fresh_ = false; // entered since the last step: keys at its start are still due
    std::vector<PoseMixer::Binding> bindings_; // per state
    std::vector<bool> reported_;
    PoseMixer mixer_;
};

} // namespace vellorin
