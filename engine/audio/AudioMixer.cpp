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

// Adds one output frame from clip position `at` + `frac`, leaning toward clip frame `next`.
template <int Channels>
void addFrame(float* out, const float* samples, std::int64_t at, std::int64_t next, float frac, float left,
              float right) {
    const float* a = samples + Channels * at;
    const float* b = samples + Channels * next;
    const float l = a[0] + (b[0] - a[0]) * frac;
    const float r = Channels == 2 ? a[Channels - 1] + (b[Channels - 1] - a[Channels - 1]) * frac : l;
    out[0] += l * left;
    out[1] += r * right;
}

// How many frames from `pos` on have their next sample surely inside the clip: one short, for rounding.
int clearRun(double pos, double end, double step, int most) {
    const double clear = std::ceil((end - 1.0 - pos) / step) - 1.0;
    return clear > 0.0 ? static_cast<int>(std::min<double>(most, clear)) : 0;
}

// Adds `run` frames that need no end checks; returns the position after them.
template <int Channels>
double addRun(const float* samples, double pos, double step, float* out, int run, float left, float right) {
    if (step == 1.0 && pos == std::floor(pos)) {
        // The common case, a clip at the output rate and pitch: sample for sample, nothing between.
        const float* a = samples + Channels * static_cast<std::int64_t>(pos);
        for (int k = 0; k < run; ++k, a += Channels) {
            out[2 * k] += a[0] * left;
            out[2 * k + 1] += a[Channels - 1] * right;
        }
        return pos + run;
    }
    for (int k = 0; k < run; ++k, pos += step) {
        const auto at = static_cast<std::int64_t>(pos);
        addFrame<Channels>(out + 2 * k, samples, at, at + 1, static_cast<float>(pos - static_cast<double>(at)), left,
                           right);
    }
    return pos;
}

// Mixes a voice from `pos` into `frames` output frames and returns where it got to; a position at or past
// the clip's length means a clip that does not loop has ended. Near the clip's end each frame takes the
// careful path, where the next sample wraps round (looping) or holds.
template <int Channels>
double addVoice(const AudioClip& clip, double pos, const VoiceSettings& settings, float* out, int frames, float left,
                float right) {
    const float* samples = clip.data().data();
    const std::int64_t length = clip.frames();
    const auto end = static_cast<double>(length);
    const double step = stepOf(clip, settings);
    for (int i = 0; i < frames;) {
        if (pos >= end) {
            if (!settings.loop) return pos;
            pos = std::fmod(pos, end);
        }
        if (const int run = clearRun(pos, end, step, frames - i)) {
            pos = addRun<Channels>(samples, pos, step, out + 2 * i, run, left, right);
            i += run;
            continue;
        }
        const auto at = static_cast<std::int64_t>(pos);
        const std::int64_t next = at + 1 < length ? at + 1 : (settings.loop ? 0 : at);
        addFrame<Channels>(out + 2 * i, samples, at, next, static_cast<float>(pos - static_cast<double>(at)), left,
                           right);
        ++i;
        pos += step;
    }
    return pos >= end && settings.loop ? std::fmod(pos, end) : pos;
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
    const VoiceSettings& v = voice.settings;
    const float left = v.left * master;
    const float right = v.right * master;
    voice.cursor = voice.clip->channels() == 2 ? addVoice<2>(*voice.clip, voice.cursor, v, out, frames, left, right)
                                                : addVoice<1>(*voice.clip, voice.cursor, v, out, frames, left, right);
    if (voice.cursor >= static_cast<double>(voice.clip->frames())) voice.done = true;
}

void AudioMixer::advanceVoice(Voice& voice, std::int64_t frames) {
    const auto length = static_cast<double>(voice.clip->frames());
    voice.cursor += static_cast<double>(frames) * stepOf(*voice.clip, voice.settings);
    if (voice.cursor < length) return;
    if (voice.settings.loop) voice.cursor = std::fmod(voice.cursor, length);
    else voice.done = true;
}

} // namespace vellorin
