// Decodes Ogg Vorbis sound files with stb_vorbis (the implementation comes from the system's libstb),
// mono or stereo, into float samples. Problems are reported with the file they came from.
#include <climits>
#include <memory>

#include "engine/audio/AudioClip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace vellorin {

namespace {

// Each text follows the file's origin and a colon in the final message. Codes without a case of
// their own end in the default, which blames the Ogg container.
const char* describe(int error) {
    switch (error) {
    case VORBIS_outofmem: return "out of memory while decoding";
    case VORBIS_feature_not_supported: return "uses a Vorbis feature the decoder lacks (floor type 0)";
    case VORBIS_too_many_channels: return "has more channels than the decoder handles";
    case VORBIS_unexpected_eof: return "ends in the middle of the stream (truncated file?)";
    case VORBIS_invalid_setup:
    case VORBIS_invalid_stream: return "holds a damaged Vorbis stream";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_first_page: return "is not an Ogg Vorbis file";
    case VORBIS_cant_find_last_page: return "ends before its last page (truncated file?)";
    case VORBIS_ogg_skeleton_not_supported: return "holds an Ogg skeleton stream, which is not read";
    default: return "holds a damaged Ogg stream";
    }
}

// Lets unique_ptr close the decoder on every way out of fromOgg; a failed open leaves a null
// pointer, for which the closer is not called.
struct Closer {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

} // namespace

AudioClip::Result AudioClip::fromOgg(std::string name, std::span<const std::uint8_t> bytes, std::string_view origin) {
    const auto failure = [&](const std::string& problem) { return Result{nullptr, std::string(origin) + ": " + problem}; };
    // stb_vorbis takes the length as an int, so this must come before the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return failure("is too large to decode");
    int error = VORBIS__no_error;
    std::unique_ptr<stb_vorbis, Closer> vorbis(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
    if (!vorbis) return failure(describe(error));
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels != 1 && info.channels != 2)
        return failure(std::to_string(info.channels) + " channels; only mono and stereo are read");
    if (info.sample_rate < 1000 || info.sample_rate > 192000)
        return failure("sample rate " + std::to_string(info.sample_rate) + " Hz is outside 1000..192000");

    std::vector<float> samples;
    // The stream length counts samples per channel, hence the factor: one second of 44100 Hz
    // stereo reserves 88200 floats. It only sizes the buffer; the loop below decides how many
    // samples there are.
    samples.reserve(static_cast<std::size_t>(stb_vorbis_stream_length_in_samples(vorbis.get())) *
                    static_cast<std::size_t>(info.channels));
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    // The size passed in counts floats, but the result counts frames: a stereo block of 8192
    // floats brings at most 4096 frames, and frames * channels floats are copied.
    while (const int frames = stb_vorbis_get_samples_float_interleaved(vorbis.get(), info.channels, block.data(),
                                                                      static_cast<int>(block.size())))
        samples.insert(samples.end(), block.begin(), block.begin() + frames * info.channels);
    // Zero frames ends the loop both at the end of the stream and on a decoding error, so the
    // error code must tell them apart. Reading it also clears it, so it is kept in `late`.
    if (const int late = stb_vorbis_get_error(vorbis.get()); late != VORBIS__no_error && late != VORBIS_need_more_data)
        return failure(describe(late));
    if (samples.empty()) return failure("holds no samples");
    return {std::make_shared<const AudioClip>(std::move(name), static_cast<int>(info.sample_rate), info.channels,
                                              std::move(samples)),
            {}};
}

} // namespace vellorin
