// Sound sources: playing, layering one-shots, and handing their settings to the mixer each frame.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/common.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {

namespace {
// One bit per problem a source reports once.
enum Reported : unsigned {
    Disabled = 1u << 0,
    NoClip = 1u << 1,
    NoOneShotClip = 1u << 2,
    BadVolume = 1u << 3,
    BadPitch = 1u << 4,
    BadBlend = 1u << 5,
    BadMinDistance = 1u << 6,
    BadMaxDistance = 1u << 7,
    BadScale = 1u << 8,
};
} // namespace

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field<&AudioSource::clip>("clip")
        .field<&AudioSource::volume>("volume")
        .field<&AudioSource::pitch>("pitch")
        .field<&AudioSource::loop>("loop")
        .field<&AudioSource::playOnAwake>("playOnAwake")
        .field<&AudioSource::mute>("mute")
        .field<&AudioSource::music>("music")
        .field<&AudioSource::spatialBlend>("spatialBlend")
        .field<&AudioSource::minDistance>("minDistance")
        .field<&AudioSource::maxDistance>("maxDistance")
        .op<&AudioSource::Play>("Play")
        .op<&AudioSource::Stop>("Stop")
        .op<&AudioSource::Pause>("Pause")
        .op<&AudioSource::UnPause>("UnPause");
}

void AudioSource::OnEnable() {
    // Without the clip test, a source left empty on purpose would log the Play warning on being
    // enabled.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { stopAll(); }

// Play and PlayOneShot share the Disabled flag, so a source warns once for both, naming whichever
// action came first.
bool AudioSource::playable(const char* action) {
    if (isActiveAndEnabled()) return true;
    if (reported_.first(Disabled)) {
        Log::warning(std::string(action) + " ignored: the audio source on \"" + gameObject().name() +
                     "\" is disabled or its object inactive");
    }
    return false;
}

void AudioSource::Play() {
    if (!playable("Play")) return;
    if (!clip) {
        if (reported_.first(NoClip)) Log::warning("AudioSource on \"" + gameObject().name() + "\": Play with no clip set");
        return;
    }
    AudioSystem& system = AudioSystem::of(world());
    // A second Play restarts the clip from its beginning instead of layering it; one-shots already
    // sounding are left alone.
    if (voice_) system.mixer().stop(voice_);
    paused_ = false;
    voice_ = system.startVoice(this, clip, settings(system, 1.0f), level(), 1.0f, false);
    // Registration is what lets later field changes reach the voice. syncVoices drops a source
    // once it falls silent, so each start registers again; addSource ignores duplicates.
    system.addSource(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!playable("PlayOneShot")) return;
    if (!oneShot) {
        if (reported_.first(NoOneShotClip))
            Log::warning("AudioSource on \"" + gameObject().name() + "\": PlayOneShot with no clip");
        return;
    }
    AudioSystem& system = AudioSystem::of(world());
    // A negative or non-finite scale becomes 0, which still starts a voice, only a silent one.
    // There is no practical upper limit.
    const float scale = checked(volumeScale, 0.0f, std::numeric_limits<float>::max(), 0.0f, BadScale, "volume scale");
    VoiceSettings once = settings(system, scale);
    // settings copies the source's own loop flag, which would keep a one-shot going without end.
    once.loop = false;
    const VoiceId voice = system.startVoice(this, oneShot, once, level(), scale, true);
    if (!voice) return;
    oneShots_.push_back({voice, scale});
    system.addSource(*this);
}

void AudioSource::Stop() { stopAll(); }

void AudioSource::stopAll() {
    // Looks the system up without creating it, so disabling a source that never played does not
    // bring an audio system into being. The ids are cleared either way.
    if (auto* system = world().service<AudioSystem>()) {
        if (voice_) system->mixer().stop(voice_);
        for (const OneShot& shot : oneShots_) system->mixer().stop(shot.voice);
    }
    voice_ = 0;
    paused_ = false;
    oneShots_.clear();
}

void AudioSource::Pause() {
    auto* system = world().service<AudioSystem>();
    // With nothing started there is nothing to hold, so paused_ stays false and a later Play is
    // unaffected.
    if (!system || (!voice_ && oneShots_.empty())) return;
    if (voice_) system->mixer().setVoicePaused(voice_, true);
    for (const OneShot& shot : oneShots_) system->mixer().setVoicePaused(shot.voice, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    auto* system = world().service<AudioSystem>();
    if (!system || !paused_) return;
    if (voice_) system->mixer().setVoicePaused(voice_, false);
    for (const OneShot& shot : oneShots_) system->mixer().setVoicePaused(shot.voice, false);
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    const auto* system = world().service<AudioSystem>();
    // The mixer counts a paused voice as playing, so the source's own flag has to rule that case
    // out.
    return system && voice_ && !paused_ && system->mixer().playing(voice_);
}

float AudioSource::time() const {
    auto* system = world().service<AudioSystem>();
    return system && voice_ ? system->mixer().position(voice_) : 0.0f;
}

void AudioSource::PlayClipAtPoint(World& world, const AudioClipPtr& clip, const glm::vec3& position, float volume) {
    AudioSystem::of(world).playClipAtPoint(clip, position, volume);
}

float AudioSource::checked(float value, float lo, float hi, float fallback, unsigned flag, const char* field) {
    // std::clamp passes NaN straight through, so finiteness is tested first. Out-of-range values
    // are limited silently: a volume of 1.5 plays as 1, while NaN takes the fallback and is logged
    // once per flag.
    if (std::isfinite(value)) return std::clamp(value, lo, hi);
    if (reported_.first(flag)) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", static_cast<double>(fallback));
        Log::error("AudioSource on \"" + gameObject().name() + "\": " + field + " is not a finite number; using " + shown);
    }
    return fallback;
}

float AudioSource::level() { return checked(volume, 0.0f, 1.0f, 0.0f, BadVolume, "volume"); }

VoiceSettings AudioSource::settings(AudioSystem& system, float scale) {
    // The factors multiply: volume 0.5, scale 0.5 and a channel volume of 0.8 give 0.2. Muting
    // only zeroes the gain, so the voice keeps moving and is at the right place when unmuted.
    const float gain = mute ? 0.0f : level() * scale * system.channelVolume(music);
    const float blend = checked(spatialBlend, 0.0f, 1.0f, 0.0f, BadBlend, "spatialBlend");
    glm::vec2 gains(1.0f);
    // The distances are checked only when placement uses them, so a source with no spatial blend
    // does not report bad ones.
    if (blend > 0.0f) {
        const float nearest = checked(minDistance, 0.01f, 1e6f, 1.0f, BadMinDistance, "minDistance");
        const float farthest = checked(maxDistance, 0.01f, 1e6f, 500.0f, BadMaxDistance, "maxDistance");
        // Blends from equal ears toward the placed gains: at blend 0.5, a placement of 0.2 and 0.4
        // gives 0.6 and 0.7.
        gains = glm::mix(gains, system.placement(transform().position(), nearest, farthest), blend);
    }
    // The lower pitch limit keeps the mixer's step above zero; the mixer divides by that step when
    // it works out how far it can run before the clip's end.
    return {gain * gains.x, gain * gains.y, checked(pitch, 0.01f, 8.0f, 1.0f, BadPitch, "pitch"), loop};
}

bool AudioSource::sync(AudioSystem& system) {
    AudioMixer& mixer = system.mixer();
    // Ended voices are forgotten before anything is pushed, so the return value reflects what
    // still sounds. False makes syncVoices drop the source from its list.
    if (voice_ && !mixer.playing(voice_)) voice_ = 0;
    std::erase_if(oneShots_, [&](const OneShot& shot) { return !mixer.playing(shot.voice); });
    if (!voice_ && oneShots_.empty()) return false;
    if (voice_) mixer.configure(voice_, settings(system, 1.0f));
    for (const OneShot& shot : oneShots_) {
        // A one-shot follows the source's current volume, pitch and position but keeps the scale
        // it was started with.
        VoiceSettings once = settings(system, shot.scale);
        once.loop = false;
        mixer.configure(shot.voice, once);
    }
    return true;
}

} // namespace vellorin
