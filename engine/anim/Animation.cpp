// Clip playback, cross-fades and the blend of the clip player.
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"

namespace vellorin {

void Animation::describe(Describe<Animation>& d) {
    d.field<&Animation::clip>("clip")
        .field<&Animation::clips>("clips")
        .field<&Animation::playAutomatically>("playAutomatically")
        .op<&Animation::PlayByName>("Play")
        .op<&Animation::StopAll>("Stop");
}

// The first clip of a name wins: later entries with the same name are skipped, and the default
// clip is added only if the list did not already bring it.
void Animation::Awake() {
    AnimationPlayer::Awake();
    for (const ClipRef& c : clips)
        if (c && !state(c.name())) AddClip(c.clip);
    if (clip && !state(clip.name())) AddClip(clip.clip);
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() { Stop(); }

// A state of the same name is reused rather than replaced, so pointers to it stay valid and its
// speed carries over. The wrap mode is taken from the new clip, and the old binding is dropped
// because it belongs to the old clip's tracks.
void Animation::AddClip(std::shared_ptr<const AnimationClip> added, std::string name) {
    if (!added) {
        Log::error("Animation on \"" + gameObject().name() + "\": AddClip(\"" + name + "\") was given no clip");
        return;
    }
    if (name.empty()) name = added->name;
    AnimationState* s = state(name);
    if (!s) {
        s = states_.emplace_back(std::make_unique<AnimationState>()).get();
        s->name = std::move(name);
    }
    stop(*s);
    s->clip = std::move(added);
    s->wrapMode = s->clip->wrapMode;
    s->binding_ = {};
    s->reported_ = false;
}

AnimationState* Animation::state(std::string_view name) {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
    return const_cast<Animation*>(this)->state(name);
}

AnimationState* Animation::find(std::string_view name, const char* asking) {
    if (AnimationState* s = state(name)) return s;
    Log::error("Animation on \"" + gameObject().name() + "\": " + asking + "(\"" + std::string(name) +
               "\"): no clip of that name");
    return nullptr;
}

AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* s = find(name, "state")) return *s;
    // Wiped on each miss, so values written through an earlier unknown name do not show up in the
    // next one.
    scratch_ = AnimationState{};
    return scratch_;
}

// Resets playback but leaves speed and wrap mode alone. fresh_ marks the next sweep as the opening
// of a run instead of the continuation of one.
void Animation::stop(AnimationState& s) {
    s.enabled = false;
    s.time = 0.0f;
    s.weight = 0.0f;
    s.fading_ = false;
    s.ended_ = false;
    s.fresh_ = true;
}

// Leaves the time untouched, so a position set from code before playing is kept. Binding problems
// are reported on the first bind only; rebinding after the object changes stays quiet.
void Animation::start(AnimationState& s) {
    s.enabled = true;
    s.ended_ = false;
    // Parts added to the object since the clip was last bound get animated too.
    if (!s.binding_.intact()) {
        mixer_.bind(gameObject(), *s.clip, s.binding_, "Animation", !s.reported_);
        s.reported_ = true;
    }
}

bool Animation::Play() {
    if (!clip) {
        Log::error("Animation on \"" + gameObject().name() + "\": Play() without a default clip");
        return false;
    }
    // The default clip may have been assigned after Awake, when it has no state yet.
    if (!state(clip.name())) AddClip(clip.clip);
    return Play(clip.name());
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = find(name, "Play");
    if (!target) return false;
    for (auto& s : states_)
        if (s.get() != target) stop(*s);
    // A Once clip that ran out was disabled and rewound by advance, so playing it again starts it
    // from the beginning.
    if (!target->enabled) start(*target);
    target->weight = 1.0f;
    target->fading_ = false;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = find(name, "CrossFade");
    if (!target) return;
    // Written as a negated comparison so that NaN also falls through to an immediate Play instead
    // of giving a useless rate.
    if (!(fadeLength > 0.0f)) {
        Play(name);
        return;
    }
    // Weights move at a steady rate, so a cross-fade asked for again every frame still ends on time.
    const float rate = 1.0f / fadeLength;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        // A clip with no weight adds nothing to the pose, but left enabled it would keep sweeping
        // its keys and events.
        if (s->weight <= 0.0f) {
            stop(*s);
            continue;
        }
        s->fading_ = true;
        s->fadeTarget_ = 0.0f;
        s->fadeRate_ = rate;
    }
    // A target that is already playing keeps its time and weight and fades up from there.
    if (!target->enabled) {
        start(*target);
        target->weight = 0.0f;
    }
    target->fading_ = true;
    target->fadeTarget_ = 1.0f;
    target->fadeRate_ = rate;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::Stop() {
    for (auto& s : states_) stop(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = find(name, "Stop")) stop(*s);
}

// Moves one clip's time and hands the stretch it covered to the mixer. Only forward motion is
// swept, so a clip played backward poses the parts without passing any keys.
void Animation::step(AnimationState& s, float deltaTime) {
    if (!std::isfinite(s.time)) s.time = 0.0f; // set from code; a broken time starts the clip over
    const float length = s.length();
    const float from = s.time;
    const float delta = deltaTime * s.speed;
    if (!std::isfinite(delta)) return; // a broken speed holds the clip rather than poisoning the pose
    float to = from + delta;
    // A fresh clip counts as forward even when no time passes, so its opening keys are handed over
    // on the first step.
    const bool forward = delta > 0.0f || (delta == 0.0f && s.fresh_);
    switch (s.wrapMode) {
    case WrapMode::Once:
        // With length 1, a step from 0.95 to 1.05 is cut to 1 and marks the end. Backward play
        // ends at 0, so it needs a time above 0 to start from.
        if (delta >= 0.0f ? to >= length : to <= 0.0f) {
            to = std::clamp(to, 0.0f, length);
            s.ended_ = true;
        }
        if (forward) mixer_.passed(*s.clip, s.binding_, gameObject(), from, to, s.fresh_);
        break;
    case WrapMode::ClampForever:
        // The time itself runs on past the end; only the sweep is limited here, and advance limits
        // the sampled time.
        if (forward) mixer_.passed(*s.clip, s.binding_, gameObject(), std::min(from, length), std::min(to, length),
                                   s.fresh_);
        break;
    case WrapMode::Loop:
        if (length <= 0.0f) {
            to = 0.0f;
            if (forward) mixer_.passed(*s.clip, s.binding_, gameObject(), 0.0f, 0.0f, s.fresh_);
        } else if (to >= length && forward) {
            // Each pass sweeps the whole clip: its end, then the next pass from the start.
            mixer_.passed(*s.clip, s.binding_, gameObject(), from, length, s.fresh_);
            // With length 1, a step from 0.9 to 1.25 sweeps 0.9 to 1, then 0 to 0.25, and leaves
            // the time at 0.25.
            to = std::fmod(to, length);
            mixer_.passed(*s.clip, s.binding_, gameObject(), 0.0f, to, true);
        } else {
            if (forward) mixer_.passed(*s.clip, s.binding_, gameObject(), from, to, s.fresh_);
            to = std::fmod(to, length);
            // fmod keeps the sign, so going backward to -0.25 in a clip of length 1 lands at 0.75.
            if (to < 0.0f) to += length;
        }
        break;
    }
    s.time = to;
    s.fresh_ = false;
}

void Animation::fade(AnimationState& s, float deltaTime) {
    if (!s.fading_) return;
    const float move = s.fadeRate_ * deltaTime;
    // Snaps to the target once it is within one step, so the weight cannot overshoot and swing
    // around it.
    if (std::abs(s.fadeTarget_ - s.weight) <= move) {
        s.weight = s.fadeTarget_;
        s.fading_ = false;
        if (s.fadeTarget_ <= 0.0f) s.ended_ = true;
    } else {
        s.weight += s.weight < s.fadeTarget_ ? move : -move;
    }
}

// Runs in a fixed order: move times and weights, pose the parts, stop what ended, then dispatch.
void Animation::advance(float deltaTime) {
    for (auto& s : states_) {
        if (!s->enabled) continue;
        if (!s->binding_.bound) start(*s); // switched on through its state rather than Play
        step(*s, deltaTime);
        fade(*s, deltaTime);
    }
    // Weights can be set from code, so a non-finite one is kept out of the blend.
    const auto contributes = [](const AnimationState& s) { return s.enabled && s.weight > 0.0f && std::isfinite(s.weight); };
    const auto timeOf = [](const AnimationState& s) {
        return s.wrapMode == WrapMode::Loop ? s.time : std::clamp(s.time, 0.0f, s.length());
    };
    const AnimationState* only = nullptr;
    int playing = 0;
    for (auto& s : states_)
        if (contributes(*s)) only = s.get(), ++playing;
    // The usual frame, one clip at full weight, needs no blend: its pose goes straight onto the parts.
    if (playing == 1 && only->weight >= 1.0f) {
        mixer_.apply(*only->clip, only->binding_, timeOf(*only));
    } else {
        for (auto& s : states_)
            if (contributes(*s)) mixer_.add(*s->clip, s->binding_, timeOf(*s), s->weight);
        mixer_.write();
    }
    // Stopping waits until the pose is written, because stop clears the time and weight that the
    // final frame still needs.
    for (auto& s : states_)
        if (s->ended_) stop(*s);
    // Last, so that code run by a dispatched message can play or add clips without disturbing the
    // loops over the states, and a clip it starts is not stopped above.
    mixer_.dispatch();
}

} // namespace vellorin
