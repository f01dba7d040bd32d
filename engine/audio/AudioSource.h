// A sound emitter on an object. Enabling it (or activating its object) plays its clip when `playOnAwake`
// is set; disabling it stops everything it plays. One-shots layer over the clip at a volume scale.
// Playback runs on real time: slow motion does not slow sounds, only the global pause stops them.
// Field changes (volume fades, mute, pitch) reach the sounds already playing at the end of the frame.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"
#include "engine/base/Component.h"
#include "engine/base/ReportedProblems.h"

namespace vellorin {

class AudioSystem;

class AudioSource : public Component {
public:
    static void describe(Describe<AudioSource>& d);

    AudioClipPtr clip;
    float volume = 1.0f;       // 0..1
    float pitch = 1.0f;        // playback speed, 0.01..8
    bool loop = false;
    bool playOnAwake = true;   // play `clip` each time the source becomes enabled
    bool mute = false;         // keeps playing, silently
    bool music = false;        // heard at the player's music volume rather than the effects volume
    float spatialBlend = 0.0f; // 0: the same in both ears anywhere; 1: placed in the world, fading with distance
    float minDistance = 1.0f;  // full volume up to this far from the listener
    float maxDistance = 500.0f; // beyond this it grows no quieter

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once over whatever else plays, at volume × volumeScale; it cannot be looped or
    // paused alone. Ignored (with a warning) while the source is disabled or its object inactive.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    // The played clip (not one-shots) is under way and not paused by Pause.
    bool isPlaying() const;
    // Seconds into the played clip.
    float time() const;

    // A one-shot that outlives any object: placed at `position` and heard through the listener.
    static void PlayClipAtPoint(World& world, const AudioClipPtr& clip, const glm::vec3& position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct OneShot {
        VoiceId voice;
        float scale;
    };

    bool playable(const char* action);
    // Pushes the current fields to every playing voice; forgets the ones that ended. False once silent.
    bool sync(AudioSystem& system);
    float level(); // volume, checked
    VoiceSettings settings(AudioSystem& system, float scale);
    float checked(float value, float lo, float hi, float fallback, unsigned flag, const char* field);
    void stopAll();

    VoiceId voice_ = 0;
    bool paused_ = false;
    std::vector<OneShot> oneShots_;
    ReportedProblems reported_; // problems already logged, one bit each, so a bad source does not flood the log
};

} // namespace vellorin
