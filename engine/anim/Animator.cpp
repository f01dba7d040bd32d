// The clip state machine: state changes, timing within a state and the state fields of scene files.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"

namespace vellorin {

// Plays one state at a time and moves on to the next when a clip ends. Scene data comes in through
// the codec, and Awake reports names that do not resolve without changing them. Play and advance
// both change state through enter, which restarts the clock and sees to the clip's binding. A step
// in advance moves the time, tells the mixer what stretch was passed, writes the pose, may enter
// the next state and dispatches last.
const char* FieldCodec<AnimatorState>::typeName() {
    return "an animator state {\"name\", \"clip\", \"speed\", \"next\"}";
}

bool FieldCodec<AnimatorState>::decode(const nlohmann::json& value, AnimatorState& out, FieldContext& ctx) {
    if (!value.is_object()) {
        ctx.fail(std::string("expected ") + typeName());
        return false;
    }
    for (const auto& [key, _] : value.items())
        if (key != "name" && key != "clip" && key != "speed" && key != "next") {
            ctx.fail("unknown key \"" + key + "\" in an animator state");
            return false;
        }
    // Filled apart from out, so a failure part way leaves the caller's state as it was. Absent
    // optional keys keep the struct's defaults.
    AnimatorState state;
    // contains has to come first, as [] on a const json object must not be used with a missing
    // key.
    if (!value.contains("name") || !FieldCodec<std::string>::decode(value["name"], state.name, ctx)) {
        if (!value.contains("name")) ctx.fail("an animator state needs a \"name\"");
        return false;
    }
    if (state.name.empty()) {
        ctx.fail("an animator state's name is empty");
        return false;
    }
    if (value.contains("clip") && !FieldCodec<ClipRef>::decode(value["clip"], state.clip, ctx)) return false;
    if (value.contains("speed") && !FieldCodec<float>::decode(value["speed"], state.speed, ctx)) return false;
    if (value.contains("next") && !FieldCodec<std::string>::decode(value["next"], state.next, ctx)) return false;
    out = std::move(state);
    return true;
}

void FieldCodec<AnimatorState>::encode(const AnimatorState& in, nlohmann::json& out) {
    out = nlohmann::json::object();
    out["name"] = in.name;
    if (in.clip) out["clip"] = in.clip.name();
    // Defaults are left out because decode restores them: a speed of 1 writes no "speed" key.
    if (in.speed != 1.0f) out["speed"] = in.speed;
    if (!in.next.empty()) out["next"] = in.next;
}

void Animator::describe(Describe<Animator>& d) {
    d.field<&Animator::states>("states")
        .field<&Animator::defaultState>("defaultState")
        .field<&Animator::speed>("speed")
        .op<&Animator::PlayByName>("Play");
}

void Animator::Awake() {
    AnimationPlayer::Awake();
    auto report = [&](const std::string& field, const std::string& problem) {
        Log::error("Animator on \"" + gameObject().name() + "\": " + field + ": " + problem);
    };
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string at = "states[" + std::to_string(i) + "]";
        // Comparing with earlier states blames the later duplicate: for A, B, A that is
        // states[2].name. Both stay in the list, and find returns the first.
        for (std::size_t j = 0; j < i; ++j)
            if (states[j].name == states[i].name) report(at + ".name", "\"" + states[i].name + "\" is used twice");
        if (!states[i].next.empty() && !HasState(states[i].next))
            report(at + ".next", "no state named \"" + states[i].next + "\"");
    }
    if (!defaultState.empty() && !HasState(defaultState))
        report("defaultState", "no state named \"" + defaultState + "\"");
}

const AnimatorState* Animator::find(std::string_view stateName) const {
    for (const AnimatorState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

bool Animator::HasState(std::string_view stateName) const { return find(stateName) != nullptr; }

// The value none is the largest std::size_t, so it fails this test too, as does an index left too
// high after states were removed.
const AnimatorState* Animator::current() const { return current_ < states.size() ? &states[current_] : nullptr; }

const std::string& Animator::GetCurrentStateName() const {
    static const std::string noState;
    const AnimatorState* s = current();
    return s ? s->name : noState;
}

bool Animator::IsInState(std::string_view stateName) const {
    const AnimatorState* s = current();
    return s && s->name == stateName;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = current();
    const float length = s ? s->clip.length() : 0.0f;
    return length > 0.0f ? time_ / length : 0.0f;
}

void Animator::Play(std::string_view stateName) {
    const AnimatorState* s = find(stateName);
    if (!s) {
        Log::error("Animator on \"" + gameObject().name() + "\": Play(\"" + std::string(stateName) +
                   "\"): no state of that name");
        return;
    }
    // find returns a pointer into states, so its distance from data() is the index.
    enter(static_cast<std::size_t>(s - states.data()));
}

void Animator::enter(std::size_t index) {
    if (bindings_.size() != states.size()) {
        // States were added or removed in code: bind afresh.
        bindings_.assign(states.size(), {});
        reported_.assign(states.size(), false);
    }
    current_ = index;
    time_ = 0.0f;
    fresh_ = true;
    const AnimatorState& s = states[index];
    // A binding that is still intact is reused. The last argument of bind is true just for the
    // state's first bind since the lists were sized.
    if (s.clip && !bindings_[index].intact()) {
        mixer_.bind(gameObject(), *s.clip.clip, bindings_[index], "Animator", !reported_[index]);
        reported_[index] = true;
    }
}

void Animator::advance(float deltaTime) {
    if (!current()) {
        if (states.empty()) return;
        // A defaultState that names no state falls back to the first one.
        const AnimatorState* first = defaultState.empty() ? nullptr : find(defaultState);
        enter(first ? static_cast<std::size_t>(first - states.data()) : 0);
    }
    // After a change in the number of states, enter sizes the bindings anew, which also restarts
    // the current state at time 0.
    if (bindings_.size() != states.size()) enter(current_);
    const AnimatorState& s = states[current_];
    const float length = s.clip.length();
    const float delta = deltaTime * speed * s.speed;
    // A NaN or infinity would stay in time_ for later steps, so the step is dropped before it gets
    // there.
    if (!std::isfinite(delta)) return;
    // A Loop clip with a next state plays through once, since wrapping would keep it from reaching
    // its end.
    const bool loops = s.clip && s.clip.clip->wrapMode == WrapMode::Loop && s.next.empty();
    // Right after entry a zero step counts as forward, so keys at the start are passed even at
    // speed 0. Backward steps pass no keys.
    const bool forward = delta > 0.0f || (delta == 0.0f && fresh_);
    const float from = time_;
    float to = from + delta;
    bool reachedEnd = false;
    if (loops && length > 0.0f) {
        if (forward && to >= length) {
            // The stretch is split at the wrap: with length 1, time 0.9 and delta 0.3 it runs from
            // 0.9 to 1, then from 0 to 0.2.
            mixer_.passed(*s.clip.clip, bindings_[current_], gameObject(), from, length, fresh_);
            to = std::fmod(to, length);
            mixer_.passed(*s.clip.clip, bindings_[current_], gameObject(), 0.0f, to, true);
        } else {
            if (forward) mixer_.passed(*s.clip.clip, bindings_[current_], gameObject(), from, to, fresh_);
            to = std::fmod(to, length);
            // fmod keeps the sign: with length 2, time 0.5 and delta -0.75 it gives -0.25, which
            // becomes 1.75.
            if (to < 0.0f) to += length;
        }
    } else {
        // Tested before the clamp hides any overshoot. A state of length 0 ends at once, even on a
        // zero step.
        reachedEnd = delta >= 0.0f && to >= length;
        to = std::clamp(to, 0.0f, length);
        if (forward && s.clip) mixer_.passed(*s.clip.clip, bindings_[current_], gameObject(), from, to, fresh_);
    }
    time_ = to;
    fresh_ = false;
    if (s.clip) {
        mixer_.add(*s.clip.clip, bindings_[current_], time_, 1.0f);
        mixer_.write();
    }
    // A clipless state with a next one moves on at once; a state never moves on to itself without time passing.
    if (reachedEnd && !s.next.empty() && (length > 0.0f || s.next != s.name))
        if (const AnimatorState* next = find(s.next)) enter(static_cast<std::size_t>(next - states.data()));
    // Runs last, so no reference into states is used after it.
    mixer_.dispatch();
}

} // namespace vellorin
