// The clip player of an object: its clips by name, played or cross-faded with every other clip stopped,
// per-clip speed and wrap mode, and is-playing queries. Disabling the component stops all its clips (a
// reset); enabling it plays the default clip when `playAutomatically` is set.
//
//     auto* anim = getComponent<Animation>();
//     (*anim)[runAnim.name()].speed = 0.85f;
//     anim->CrossFade(runAnim.name(), 0.2f);
//     if (!anim->IsPlaying("HitFromFront")) ...
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/ClipRef.h"
#include "engine/anim/PoseMixer.h"
#include "engine/base/TypeRegistry.h"

namespace vellorin {

class Animation : public AnimationPlayer {
public:
    static void describe(Describe<Animation>& d);

    ClipRef clip;                  // the default clip
    std::vector<ClipRef> clips;    // every clip this object can play, by the clip's name
    bool playAutomatically = true; // play the default clip whenever the component is enabled

    // Plays the clip at once with full weight and stops every other clip. A clip that is already playing
    // carries on where it is, so calling this every frame is harmless. False when there is no such clip.
    bool Play(std::string_view name);
    bool Play(); // the default clip
    // Fades the clip in over `fadeLength` seconds while every other clip fades out and stops at the end.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const; // any clip
    void Stop();            // every clip, each back to its start
    void Stop(std::string_view name);

    // The playback of one clip; null when this object has no clip of that name.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;
    // As state(), but an unknown name is logged and answered with a scratch state that changes nothing.
    AnimationState& operator[](std::string_view name);

    // Adds a clip under `name` (its own name when empty), in place of one of that name.
    void AddClip(std::shared_ptr<const AnimationClip> added, std::string name = {});
    int GetClipCount() const { return static_cast<int>(states_.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void advance(float deltaTime) override;

private:
    void PlayByName(std::string name) { Play(name); }
    void StopAll() { Stop(); }
    AnimationState* find(std::string_view name, const char* asking);
    static void stop(AnimationState& s);
    void start(AnimationState& s);
    void step(AnimationState& s, float deltaTime);
    void fade(AnimationState& s, float deltaTime);

    std::vector<std::unique_ptr<AnimationState>> states_;
    AnimationState scratch_;
    PoseMixer mixer_;
};

} // namespace vellorin
