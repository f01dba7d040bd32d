// Frame-side bookkeeping of the world's audio: listeners, sources' voices, clips at a point, and the
// headless clock that stands in for an output device.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {

// Ties sources and listeners to one mixer and keeps its voices up to date. Sounds start through
// startVoice, which also tells the backend what began. Once a frame afterUpdate hands the global
// switches to the mixer, has syncVoices refresh gains and pitches, then moves the voices on itself
// if the backend does not pull samples. A null backend is there from the start, so sounds can be
// started before any device is set.
AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<NullAudioBackend>()) {}

// A device must stop pulling before the mixer it pulls from goes away.
AudioSystem::~AudioSystem() { backend_.reset(); }

AudioSystem& AudioSystem::of(World& world) {
    if (auto* existing = world.service<AudioSystem>()) return *existing;
    return world.addService(std::make_unique<AudioSystem>(world));
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    // A null argument falls back to the null backend, so the calls through backend_ need no check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The two counters are reset together because afterUpdate advances by their difference;
    // clearing only one would cause a jump or a stall.
    realSeconds_ = 0.0;
    framesPlayed_ = 0;
}

AudioListener* AudioSystem::activeListener() const {
    // Listeners are kept in the order they were added, so one enabled later is used only when
    // those before it are not active.
    for (const auto& listener : listeners_)
        if (listener && listener->isActiveAndEnabled()) return listener.get();
    return nullptr;
}

glm::vec2 AudioSystem::placement(const glm::vec3& position, float minDistance, float maxDistance) const {
    const AudioListener* listener = activeListener();
    if (!listener) return {1.0f, 1.0f};
    const Transform& ears = listener->transform();
    const glm::vec3 offset = position - ears.position();
    const float distance = glm::length(offset);
    // Inverse-distance fall-off: half as loud at twice the full-volume distance, no quieter past the far one.
    const float gain = minDistance / std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
    // Almost on top of the listener there is no usable direction, and dividing by the distance
    // could divide by zero, so the sound is centred. The clamp absorbs rounding just past 1.
    const float pan = distance > 1e-4f ? std::clamp(glm::dot(offset / distance, ears.right()), -1.0f, 1.0f) : 0.0f;
    // Panning only lowers the far ear. At distance 4 with a full-volume distance of 1 and a pan of
    // 0.5, the gain is 0.25, giving 0.125 left and 0.25 right.
    return {gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
}

void AudioSystem::setChannelVolumes(float effects, float music) {
    const auto limited = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    effectsVolume_ = limited(effects);
    musicVolume_ = limited(music);
}

void AudioSystem::playClipAtPoint(const AudioClipPtr& clip, const glm::vec3& position, float volume) {
    if (!clip) {
        Log::warning("a clip played at a point has no clip");
        return;
    }
    const float level = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
    const glm::vec2 gains = placement(position, 1.0f, 500.0f) * level * effectsVolume_;
    const VoiceId voice = startVoice(nullptr, clip, {gains.x, gains.y, 1.0f, false}, level, 1.0f, true);
    // The position and level are kept so that syncVoices can work out the gains again as the
    // listener moves or the effects volume changes.
    if (voice) pointVoices_.push_back({voice, position, level});
}

VoiceId AudioSystem::startVoice(const AudioSource* source, const AudioClipPtr& clip, const VoiceSettings& settings,
                                float volume, float volumeScale, bool oneShot) {
    const VoiceId voice = mixer_.start(clip, settings);
    if (!voice) return 0;
    // The recorded volume leaves out mute, channel volume and distance, so it tells what was asked
    // for, not how loud it was heard.
    backend_->started(PlayRecord{clip->name(), source ? source->gameObject().name() : std::string(),
                                 volume * volumeScale, volumeScale, oneShot, settings.loop, source && source->mute,
                                 world_.time().frameCount, world_.time().realtimeSinceStartup});
    warnIfNobodyListens();
    return voice;
}

void AudioSystem::warnIfNobodyListens() {
    if (warnedSilent_ || activeListener()) return;
    warnedSilent_ = true;
    Log::warning("a sound started while no audio listener is enabled; sounds are silent until one is");
}

void AudioSystem::addSource(AudioSource& source) {
    // Several starts in one frame must leave a single entry, or the source would be synced once
    // per start.
    if (std::none_of(sources_.begin(), sources_.end(), [&](const Ref<AudioSource>& s) { return s == &source; }))
        sources_.emplace_back(&source);
}

void AudioSystem::addListener(AudioListener& listener) {
    if (std::none_of(listeners_.begin(), listeners_.end(), [&](const Ref<AudioListener>& l) { return l == &listener; }))
        listeners_.emplace_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l == &listener; });
}

void AudioSystem::syncVoices() {
    // sync does the updating as well as the deciding, so this one pass refreshes live sources and
    // removes silent or vanished ones.
    std::erase_if(sources_, [&](const Ref<AudioSource>& source) { return !source || !source->sync(*this); });
    std::erase_if(pointVoices_, [&](const PointVoice& point) {
        if (!mixer_.playing(point.voice)) return true;
        const glm::vec2 gains = placement(point.position, 1.0f, 500.0f) * point.volume * effectsVolume_;
        mixer_.configure(point.voice, {gains.x, gains.y, 1.0f, false});
        return false;
    });
}

void AudioSystem::afterUpdate(World& world) {
    mixer_.setPaused(AudioListener::pause.load());
    const float master = AudioListener::volume.load();
    mixer_.setMasterVolume(std::isfinite(master) ? std::clamp(master, 0.0f, 1.0f) : 0.0f);
    // Set each frame, so losing the last listener silences the mix while voices keep their place.
    mixer_.setAudible(activeListener() != nullptr);
    syncVoices();
    // While paused the clock stands still too, so lifting the pause does not skip the sounds ahead
    // by the time spent waiting.
    if (!backend_->pullsSamples() && !mixer_.paused()) {
        realSeconds_ += world.time().unscaledDeltaTime;
        // Rounds the running total, not each frame's share. At 144 updates a second a frame is
        // 306.25 samples: four rounded singly give 1224, the total gives 1225, so no drift builds
        // up.
        const auto target = static_cast<std::int64_t>(std::llround(realSeconds_ * AudioMixer::sampleRate));
        mixer_.advance(target - framesPlayed_);
        framesPlayed_ = target;
    }
    // Comes last so that voices ended by the advance above release their clips this frame. Their
    // ids then read as not playing, which is how the next sync learns of it.
    mixer_.collect();
}

} // namespace vellorin
