// The world's audio: the mixer, the output backend, and the sources and listeners that feed them.
// After every frame's updates it hands the sources' current settings and placement to their voices and
// applies the global pause and volume; without an output device it then moves playback on by the frame's
// real time, so headless runs keep sound time in step with the frames (1/60 s is exactly 735 samples).
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Ref.h"
#include "engine/base/Service.h"

namespace vellorin {

class AudioListener;
class AudioSource;

class AudioSystem : public Service {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    static AudioSystem& of(World& world);

    // The null backend until the desktop front plugs in its device.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() const { return *backend_; }
    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

    // For the output device, from any thread: stereo interleaved, AudioMixer::sampleRate.
    void mix(float* out, int frames) { mixer_.mix(out, frames); }

    void playClipAtPoint(const AudioClipPtr& clip, const glm::vec3& position, float volume);

    // The player's two volumes, 0..1 (anything else is clamped; not a number is silence): music sources play at
    // `music`, every other sound at `effects`. Sounds already playing follow at the end of the frame.
    void setChannelVolumes(float effects, float music);
    float channelVolume(bool music) const { return music ? musicVolume_ : effectsVolume_; }

    // The first enabled listener on an active object, or null.
    AudioListener* activeListener() const;
    // Left and right gains of a sound at `position` as the active listener hears it, for a fully placed sound.
    glm::vec2 placement(const glm::vec3& position, float minDistance, float maxDistance) const;

    void afterUpdate(World& world) override;

private:
    friend class AudioSource;
    friend class AudioListener;
    struct PointVoice {
        VoiceId voice;
        glm::vec3 position;
        float volume;
    };

    VoiceId startVoice(const AudioSource* source, const AudioClipPtr& clip, const VoiceSettings& settings,
                       float volume, float volumeScale, bool oneShot);
    void addSource(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);
    void syncVoices();
    void warnIfNobodyListens();

    World& world_;
    AudioMixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;   // sources that may have voices
    std::vector<Ref<AudioListener>> listeners_; // enabled listeners, in the order they were enabled
    std::vector<PointVoice> pointVoices_;
    double realSeconds_ = 0.0;  // real time played without a device
    std::int64_t framesPlayed_ = 0;
    bool warnedSilent_ = false;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

} // namespace vellorin
