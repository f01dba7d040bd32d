// Voice bookkeeping and the mixing loop: linear interpolation between clip samples, so clips of any rate
// and pitch play at the output rate, and a hard limit at full scale so a loud pile-up clips instead of wrapping.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace vellorin {

namespace {
double stepOf(const AudioClip& clip, const VoiceSettings& settings) {
    return static_cast<double>(settings.pitch) * clip.sampleRate() / AudioMixer::sampleRate;
}
} // namespace

VoiceId AudioMixer::start(AudioClipPtr clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    std::lock_guard guard(lock_);
    std::erase_if(voices_, [](const Voice& v) { return v.done; });
    if (voices_.size() >= maxVoices) voices_.erase(voices_.begin());
    const VoiceId id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    voices_.push_back(Voice{id, std::move(clip), settings});
    return id;
}

AudioMixer::Voice* AudioMixer::findLocked(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    return it == voices_.end() || it->done ? nullptr : &*it;
}

const AudioMixer::Voice* AudioMixer::findLocked(VoiceId voice) const {
    return const_cast<AudioMixer*>(this)->findLocked(voice);
}

void AudioMixer::configure(VoiceId voice, const VoiceSettings& settings) {
    std::lock_guard guard(lock_);
    if (Voice* v = findLocked(voice)) v->settings = settings;
}

void AudioMixer::stop(VoiceId voice) {
    std::lock_guard guard(lock_);
    if (Voice* v = findLocked(voice)) v->done = true;
}

void AudioMixer::setVoicePaused(VoiceId voice, bool paused) {
    std::lock_guard guard(lock_);
    if (Voice* v = findLocked(voice)) v->paused = paused;
}

bool AudioMixer::playing(VoiceId voice) const {
    std::lock_guard guard(lock_);
    return findLocked(voice) != nullptr;
}

float AudioMixer::position(VoiceId voice) const {
    std::lock_guard guard(lock_);
    const Voice* v = findLocked(voice);
    return v ? static_cast<float>(v->cursor / v->clip->sampleRate()) : 0.0f;
}

void AudioMixer::collect() {
    std::vector<Voice> ended;
    {
        std::lock_guard guard(lock_);
        auto firstEnded = std::stable_partition(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; });
        ended.assign(std::make_move_iterator(firstEnded), std::make_move_iterator(voices_.end()));
        voices_.erase(firstEnded, voices_.end());
    }
    // `ended` lets go of its clips here, outside the lock.
}

std::size_t AudioMixer::voiceCount() const {
    std::lock_guard guard(lock_);
    return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; }));
}

void AudioMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    if (paused_.load()) return;
    if (!audible_.load()) return advance(frames);
    const float master = std::max(0.0f, master_.load());
    {
        std::lock_guard guard(lock_);
        for (Voice& v : voices_)
            if (!v.done && !v.paused) mixVoice(v, out, frames, master);
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::advance(std::int64_t frames) {
    if (frames <= 0 || paused_.load()) return;
    std::lock_guard guard(lock_);
    for (Voice& v : voices_)
        if (!v.done && !v.paused) advanceVoice(v, frames);
}

void AudioMixer::mixVoice(Voice& voice, float* out, int frames, float master) {
    const AudioClip& clip = *voice.clip;
    const float* samples = clip.data().data();
    const std::int64_t length = clip.frames();
    const bool stereo = clip.channels() == 2;
    const bool loop = voice.settings.loop;
    const double step = stepOf(clip, voice.settings);
    const float left = voice.settings.left * master;
    const float right = voice.settings.right * master;
    double pos = voice.cursor;
    for (int i = 0; i < frames; ++i) {
        if (pos >= static_cast<double>(length)) {
            if (!loop) break;
            pos = std::fmod(pos, static_cast<double>(length));
        }
        const auto at = static_cast<std::int64_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(at));
        // The sample after the last one is the first again when looping, otherwise the last held.
        const std::int64_t next = at + 1 < length ? at + 1 : (loop ? 0 : at);
        if (stereo) {
            const float* a = samples + 2 * at;
            const float* b = samples + 2 * next;
            out[2 * i] += (a[0] + (b[0] - a[0]) * frac) * left;
            out[2 * i + 1] += (a[1] + (b[1] - a[1]) * frac) * right;
        } else {
            const float s = samples[at] + (samples[next] - samples[at]) * frac;
            out[2 * i] += s * left;
            out[2 * i + 1] += s * right;
        }
        pos += step;
    }
    if (pos >= static_cast<double>(length)) {
        if (loop) pos = std::fmod(pos, static_cast<double>(length));
        else voice.done = true;
    }
    voice.cursor = pos;
}

void AudioMixer::advanceVoice(Voice& voice, std::int64_t frames) {
    const auto length = static_cast<double>(voice.clip->frames());
    voice.cursor += static_cast<double>(frames) * stepOf(*voice.clip, voice.settings);
    if (voice.cursor < length) return;
    if (voice.settings.loop) voice.cursor = std::fmod(voice.cursor, length);
    else voice.done = true;
}

} // namespace vellorin
