// Reads RIFF/WAVE sound files: 8-bit unsigned and 16-bit signed PCM, and 32-bit float, mono or stereo.
// Every problem is reported with the file it came from; nothing is loaded half-way.
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/audio/AudioClip.h"

namespace vellorin {

namespace {

// Format tags of the WAVE fmt chunk. The extensible tag only says that the real tag stands further
// on in the chunk.
constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;

// Puts the little-endian value together byte by byte, so neither the alignment of p nor the byte
// order of the machine matters: bytes 0x44 0xAC give 0xAC44, which is 44100.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened to unsigned before its shift; as a plain int, a high top byte would be
// shifted into the sign bit.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
bool tagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// What findChunks gathers. `data` is a view into the caller's bytes, so it must not outlive them.
// `hasData` tells a missing data chunk from an empty one, which get different messages.
struct Chunks {
    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool hasData = false;
};

// Returns an empty string when the format can be decoded, otherwise what is wrong with it.
std::string checkFormat(const Format& f) {
    const bool pcm = f.tag == formatPcm && (f.bits == 8 || f.bits == 16);
    const bool real = f.tag == formatFloat && f.bits == 32;
    if (!pcm && !real) {
        const char* kind = f.tag == formatPcm ? "PCM" : f.tag == formatFloat ? "float" : "encoded";
        return "unsupported sample format (" + std::string(kind) + ", format tag " + std::to_string(f.tag) + ", " +
               std::to_string(f.bits) + "-bit); 8- or 16-bit PCM and 32-bit float are read";
    }
    if (f.channels != 1 && f.channels != 2)
        return std::to_string(f.channels) + " channels; only mono and stereo are read";
    if (f.sampleRate < 1000 || f.sampleRate > 192000)
        return "sample rate " + std::to_string(f.sampleRate) + " Hz is outside 1000..192000";
    // A 16-bit stereo frame must be 2 * 16 / 8 = 4 bytes. Past this check blockAlign is at least
    // 1, so fromWav can divide by it.
    if (f.blockAlign != f.channels * f.bits / 8)
        return "block size " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
               " channels of " + std::to_string(f.bits) + " bits";
    return {};
}

// Reads the fields at their fixed offsets in the chunk; the byte rate at offset 8 is passed over.
// `out` may be partly filled when a problem is returned.
std::string readFormat(std::span<const std::uint8_t> body, Format& out) {
    if (body.size() < 16) return "fmt chunk is too short (" + std::to_string(body.size()) + " bytes)";
    out.tag = u16(&body[0]);
    out.channels = u16(&body[2]);
    // Capped before the cast, since a rate above 2147483647 would not fit an int. The cap of
    // 1073741824 is still far outside the accepted range, so checkFormat refuses it.
    out.sampleRate = static_cast<int>(std::min<std::uint32_t>(u32(&body[4]), 1u << 30));
    out.blockAlign = u16(&body[12]);
    out.bits = u16(&body[14]);
    if (out.tag == formatExtensible) {
        // The sub-format GUID takes bytes 24 to 39, hence the minimum of 40.
        if (body.size() < 40) return "extensible fmt chunk is too short (" + std::to_string(body.size()) + " bytes)";
        out.tag = u16(&body[24]); // the sub-format GUID starts with the plain format tag
    }
    return checkFormat(out);
}

// Walks the chunks after the 12-byte header, guided by the real length of the input; the size in
// the RIFF header is not read. Unknown chunks are skipped, a repeated fmt or data chunk replaces
// the earlier one, and fewer than 8 trailing bytes end the walk.
std::string findChunks(std::span<const std::uint8_t> bytes, Chunks& out) {
    if (bytes.size() < 12 || !tagIs(&bytes[0], "RIFF") || !tagIs(&bytes[8], "WAVE")) return "not a RIFF/WAVE file";
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* header = &bytes[at];
        const std::size_t size = u32(header + 4);
        const std::size_t start = at + 8;
        const std::size_t available = bytes.size() - start;
        const std::string id(reinterpret_cast<const char*>(header), 4);
        // Must come before subspan, which needs the whole body to lie inside the input. It applies
        // to unknown chunks too.
        if (size > available)
            return id + " chunk is cut short (" + std::to_string(available) + " of " + std::to_string(size) + " bytes)";
        const auto body = bytes.subspan(start, size);
        if (id == "fmt ") {
            Format format;
            if (std::string problem = readFormat(body, format); !problem.empty()) return problem;
            out.format = format;
        } else if (id == "data") {
            out.data = body;
            out.hasData = true;
        }
        // A 5-byte chunk with its header at 12 has its body at 20 to 24, and the next header is at
        // 26. If the last chunk lacks its padding byte, `at` lands one past the end and the loop
        // stops.
        at = start + size + (size & 1); // chunks are padded to an even length
    }
    if (!out.format) return "no fmt chunk";
    if (!out.hasData) return "no data chunk";
    return {};
}

// Integer samples are scaled to -1 up to just below 1. 8-bit samples are unsigned with silence at
// 128, so 0 gives -1 and 255 gives about 0.992. Float samples pass through unscaled and unclamped.
float sampleAt(const Format& f, const std::uint8_t* p) {
    if (f.bits == 8) return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    if (f.bits == 16) return static_cast<float>(static_cast<std::int16_t>(u16(p))) / 32768.0f;
    return std::bit_cast<float>(u32(p));
}

} // namespace

AudioClip::Result AudioClip::fromWav(std::string name, std::span<const std::uint8_t> bytes, std::string_view origin) {
    const auto failure = [&](const std::string& problem) { return Result{nullptr, std::string(origin) + ": " + problem}; };
    Chunks chunks;
    if (std::string problem = findChunks(bytes, chunks); !problem.empty()) return failure(problem);
    const Format& f = *chunks.format;
    const std::size_t bytesPerSample = static_cast<std::size_t>(f.bits) / 8;
    // Needs its own test, because a size of 0 would pass the whole-frame check that follows.
    if (chunks.data.empty()) return failure("data chunk holds no samples");
    if (chunks.data.size() % static_cast<std::size_t>(f.blockAlign) != 0)
        return failure("data chunk ends inside a frame (" + std::to_string(chunks.data.size()) + " bytes)");
    // Counts samples over all channels: 4000 bytes of 16-bit stereo make 2000 floats, or 1000
    // frames.
    std::vector<float> samples(chunks.data.size() / bytesPerSample);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = sampleAt(f, &chunks.data[i * bytesPerSample]);
        // Only float files can fail here, with a NaN or an infinity; scaled integers are finite.
        if (!std::isfinite(samples[i])) return failure("sample " + std::to_string(i) + " is not a finite number");
    }
    return {std::make_shared<const AudioClip>(std::move(name), f.sampleRate, f.channels, std::move(samples)), {}};
}

} // namespace vellorin
