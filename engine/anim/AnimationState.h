// The playback of one clip on one object: where it is, how fast it runs, how much it counts in the blend.
// Game code reaches it through its player, e.g. anim["walk"].speed = 1.1f.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseMixer.h"

namespace vellorin {

class AnimationState {
public:
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float time = 0.0f;    // seconds into the clip; a looping clip keeps it within its length
    float speed = 1.0f;   // playback rate; 0 holds, a negative rate plays backwards
    float weight = 0.0f;  // share in the blend; playing sets 1, cross-fades move it
    WrapMode wrapMode = WrapMode::Once; // starts as the clip's own
    bool enabled = false; // playing; Play and CrossFade set it, and with a weight above 0 it shows in the pose

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }

private:
    friend class Animation;

    // Cross-fade: the weight moves toward `fadeTarget_` at `fadeRate_` per second; at 0 the clip stops.
    bool fading_ = false;
    float fadeTarget_ = 1.0f;
    float fadeRate_ = 0.0f;
    bool fresh_ = true;    // no playback since it started: keys at the start time are still due
    bool ended_ = false;   // a Once clip reached its end this frame
    bool reported_ = false; // missing parts were logged at its first binding
    PoseMixer::Binding binding_;
};

} // namespace vellorin
