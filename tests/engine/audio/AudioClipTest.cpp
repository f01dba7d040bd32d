// Clips from WAV bytes, Ogg Vorbis files and procedural recipes, and the errors bad files give.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace vellorin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low byte first, because RIFF/WAVE numbers are little-endian; the cast to uint8_t
// drops the upper bits. The tag 0xFFFE is stored as FE FF.
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Writes the low half before the high half, so together with put16 the four bytes come out
// little-endian: 44100 (0xAC44) becomes 44 AC 00 00.
void put32(Bytes& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}
// Copies four characters and no terminator, so a tag needs at least four; that is why "fmt "
// carries a trailing space.
void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The size field counts the body without its padding. An odd body is followed by a zero byte so
// that the next chunk starts at an even offset: the 5-byte LIST body states size 5 but takes 6
// bytes after its 8-byte header.
void putChunk(Bytes& b, const char* tag, const Bytes& body) {
    putTag(b, tag);
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
}

// Builds the 16-byte basic fmt body; the order of the calls is the layout. Byte rate and block
// size are derived from the other values, so a plain call is consistent with itself: 22050 Hz,
// stereo, 16-bit gives 88200 bytes per second and blocks of 4. Tests that need a contradiction
// patch the returned bytes afterwards.
Bytes fmtBody(std::uint16_t tag, int channels, int rate, int bits) {
    Bytes f;
    put16(f, tag);
    put16(f, static_cast<std::uint16_t>(channels));
    put32(f, static_cast<std::uint32_t>(rate));
    put32(f, static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(f, static_cast<std::uint16_t>(channels * bits / 8));
    put16(f, static_cast<std::uint16_t>(bits));
    return f;
}

// The extensible form puts 0xFFFE where the format tag normally stands and moves the real tag into
// the sub-format at the end, so a reader has to look there to learn that the samples are PCM. The
// body grows from 16 bytes to 40.
Bytes extensibleFmt(std::uint16_t subTag, int channels, int rate, int bits) {
    Bytes f = fmtBody(0xFFFE, channels, rate, bits);
    put16(f, 22);                              // extension size
    put16(f, static_cast<std::uint16_t>(bits)); // valid bits
    put32(f, channels == 2 ? 3u : 4u);          // speaker mask
    // The sub-format field is 16 bytes long: these two, then the 14 appended below. With the valid
    // bits (2) and the speaker mask (4) that makes the 22 bytes announced as the extension size.
    put16(f, subTag);
    const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    f.insert(f.end(), std::begin(guidTail), std::end(guidTail));
    return f;
}

// A RIFF/WAVE file around the given chunks, with the RIFF size filled in.
Bytes riff(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes b;
    putTag(b, "RIFF");
    // Holds the place of the RIFF size, which is known only once the chunks have been appended.
    put32(b, 0);
    putTag(b, "WAVE");
    for (const auto& [tag, body] : chunks) putChunk(b, tag, body);
    // The RIFF size leaves out its own tag and size field. A 16-byte fmt chunk and 2 bytes of data
    // make 12 + 24 + 10 = 46 bytes in all, so the field says 38.
    const auto size = static_cast<std::uint32_t>(b.size() - 8);
    // Copies the number in the host's byte order, which agrees with put32 on a little-endian
    // machine.
    std::memcpy(&b[4], &size, 4);
    return b;
}

// Going through int16_t and then uint16_t keeps the two's complement bits, so -32768 is stored as
// 00 80. Values are expected to fit 16 bits.
Bytes pcm16(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    return b;
}
// Stores the bit pattern rather than a converted number, so a NaN reaches the reader unchanged.
Bytes floats(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) put32(b, std::bit_cast<std::uint32_t>(v));
    return b;
}

// One readable file and what it must decode to. The samples are interleaved by channel, and the
// frame count is worked out from them, so their number must be a multiple of the channel count.
struct GoodWav {
    const char* label;
    Bytes file;
    int rate;
    int channels;
    std::vector<float> samples;
};

// Integer samples are scaled by a power of two: 8-bit is centred on 128 and divided by 128, so 0
// gives -1 and 192 gives 0.5; 16-bit is divided by 32768, so 32767 ends just below 1. Float
// samples pass through as they are, which the -1.5 shows: reading does not clamp.
TEST(AudioClipWav, ReadsEachSampleFormat) {
    const Bytes list{'I', 'N', 'F', 'O', 'x'}; // odd length: the reader must skip the pad byte
    const std::vector<GoodWav> cases{
        {"8-bit unsigned mono", riff({{"fmt ", fmtBody(1, 1, 8000, 8)}, {"data", Bytes{0, 128, 255, 192}}}), 8000, 1,
         {-1.0f, 0.0f, 127.0f / 128.0f, 0.5f}},
        {"16-bit stereo", riff({{"fmt ", fmtBody(1, 2, 22050, 16)}, {"data", pcm16({-32768, 16384, 32767, 0})}}),
         22050, 2, {-1.0f, 0.5f, 32767.0f / 32768.0f, 0.0f}},
        {"32-bit float", riff({{"fmt ", fmtBody(3, 1, 44100, 32)}, {"data", floats({0.25f, -1.5f})}}), 44100, 1,
         {0.25f, -1.5f}},
        {"extensible 16-bit", riff({{"fmt ", extensibleFmt(1, 1, 48000, 16)}, {"data", pcm16({8192})}}), 48000, 1,
         {0.25f}},
        {"extra chunks around the audio",
         riff({{"LIST", list}, {"fmt ", fmtBody(1, 1, 11025, 16)}, {"fact", Bytes{1, 0, 0, 0}}, {"data", pcm16({-16384})}}),
         11025, 1, {-0.5f}},
    };
    for (const GoodWav& c : cases) {
        SCOPED_TRACE(c.label);
        AudioClip::Result r = AudioClip::fromWav("beep", c.file, "sounds/beep.wav");
        // Has to stop the test, since the checks below dereference r.clip.
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.clip->name(), "beep");
        EXPECT_EQ(r.clip->sampleRate(), c.rate);
        EXPECT_EQ(r.clip->channels(), c.channels);
        // Exact comparison is possible because the expected values, being fractions over powers of
        // two, are exact floats.
        EXPECT_EQ(r.clip->data(), c.samples);
        EXPECT_EQ(r.clip->frames(), static_cast<std::int64_t>(c.samples.size()) / c.channels);
        EXPECT_FLOAT_EQ(r.clip->length(), static_cast<float>(r.clip->frames()) / static_cast<float>(c.rate));
    }
}

// One unreadable file and a fragment that its error message must contain.
struct BadWav {
    const char* label;
    Bytes file;
    const char* problem;
};

// Apart from the empty file and the foreign header, the cases start from well-formed chunks with
// one thing wrong, so the message can be tied to that one problem. The message is checked in two
// parts: the path at the front, the problem somewhere after it.
TEST(AudioClipWav, BrokenFilesAreRefusedWithTheFileAndTheProblem) {
    Bytes cut = riff({{"fmt ", fmtBody(1, 1, 44100, 16)}, {"data", pcm16({1, 2, 3, 4})}});
    // Takes 3 of the 8 data bytes away while the chunk header still claims 8, hence "5 of 8 bytes"
    // in the expected message.
    cut.resize(cut.size() - 3);
    Bytes badAlign = fmtBody(1, 2, 44100, 16);
    // Byte 12 of the fmt body is the low byte of the block size, after the tag (2), channels (2),
    // rate (4) and byte rate (4). For 16-bit stereo it should be 4, so 3 contradicts the other
    // fields.
    badAlign[12] = 3;
    const std::vector<BadWav> cases{
        {"empty file", Bytes{}, "not a RIFF/WAVE file"},
        {"another RIFF type", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE file"},
        {"data cut short", cut, "data chunk is cut short (5 of 8 bytes)"},
        {"24-bit PCM", riff({{"fmt ", fmtBody(1, 1, 44100, 24)}, {"data", Bytes(6, 0)}}), "PCM, format tag 1, 24-bit"},
        {"compressed", riff({{"fmt ", fmtBody(2, 1, 44100, 4)}, {"data", Bytes(4, 0)}}), "encoded, format tag 2"},
        {"64-bit float", riff({{"fmt ", fmtBody(3, 1, 44100, 64)}, {"data", Bytes(8, 0)}}), "float, format tag 3, 64-bit"},
        {"three channels", riff({{"fmt ", fmtBody(1, 3, 44100, 16)}, {"data", Bytes(6, 0)}}), "3 channels"},
        {"absurd rate", riff({{"fmt ", fmtBody(1, 1, 5, 16)}, {"data", Bytes(2, 0)}}), "sample rate 5 Hz"},
        {"block size", riff({{"fmt ", badAlign}, {"data", Bytes(4, 0)}}), "block size 3 does not match"},
        {"short fmt", riff({{"fmt ", Bytes(10, 0)}, {"data", Bytes(2, 0)}}), "fmt chunk is too short"},
        {"no fmt", riff({{"data", pcm16({1})}}), "no fmt chunk"},
        {"no data", riff({{"fmt ", fmtBody(1, 1, 44100, 16)}}), "no data chunk"},
        {"empty data", riff({{"fmt ", fmtBody(1, 1, 44100, 16)}, {"data", Bytes{}}}), "holds no samples"},
        {"half a frame", riff({{"fmt ", fmtBody(1, 2, 44100, 16)}, {"data", Bytes(6, 0)}}), "ends inside a frame"},
        {"NaN sample", riff({{"fmt ", fmtBody(3, 1, 44100, 32)}, {"data", floats({0.0f, NAN})}}),
         "sample 1 is not a finite number"},
    };
    for (const BadWav& c : cases) {
        SCOPED_TRACE(c.label);
        AudioClip::Result r = AudioClip::fromWav("shot", c.file, "content/sounds/shot.wav");
        EXPECT_FALSE(r);
        // rfind with start position 0 can match at the very beginning only, so this is a prefix
        // test.
        EXPECT_EQ(r.error.rfind("content/sounds/shot.wav: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.problem), std::string::npos) << r.error;
    }
}

// A file that cannot be opened yields an empty vector, not an error, so callers must check the
// size before indexing. Binary mode keeps the platform from translating line ends.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The click in the game's content was made from this recipe, written as 16-bit PCM and encoded with oggenc -q 6.
const SoundRecipe clickRecipe{.kind = SoundKind::Click, .seconds = 0.05f, .volume = 0.8f, .frequency = 1800.0f,
                              .decay = 0.008f};

// Vorbis is lossy, so samples cannot be compared one by one. The test regenerates the sound from
// its recipe and compares the summed squared difference with the summed squares of the original.
TEST(AudioClipOgg, DecodesTheContentClickCloseToTheSoundItWasMadeFrom) {
    const std::string path = VELLORIN_CONTENT_DIR "/sounds/click.ogg";
    AudioClip::Result r = AudioClip::load(path);
    ASSERT_TRUE(r) << r.error;
    const AudioClipPtr original = AudioClip::generate("click", clickRecipe);
    EXPECT_EQ(r.clip->name(), "click");
    EXPECT_EQ(r.clip->channels(), 1);
    EXPECT_EQ(r.clip->sampleRate(), 44100);
    // Must stop the test on a mismatch, because the loop below uses one index for both clips. The
    // recipe's 0.05 s at 44100 Hz is 2205 frames.
    ASSERT_EQ(r.clip->frames(), original->frames()) << "the stream's end position trims the last block";
    double error = 0.0;
    double energy = 0.0;
    // Both sums are kept in double so that many small squares are not lost to rounding. A ratio of
    // 0.01 in energy corresponds to an average deviation of about a tenth of the signal's
    // amplitude.
    for (std::size_t i = 0; i < original->data().size(); ++i) {
        const double d = r.clip->data()[i] - original->data()[i];
        error += d * d;
        energy += static_cast<double>(original->data()[i]) * original->data()[i];
    }
    EXPECT_LT(error / energy, 0.01) << "lossy, but within 1% of the signal's energy";
}

TEST(AudioClipOgg, DamagedStreamsAreRefusedWithTheFile) {
    const std::vector<std::uint8_t> good = readFile(VELLORIN_CONTENT_DIR "/sounds/click.ogg");
    // Guards the offsets used below, up to 4000; a missing file would arrive here as an empty
    // vector.
    ASSERT_GT(good.size(), 4000u);
    std::vector<std::uint8_t> scrambled = good;
    // XOR with 0xFF flips all eight bits, so these 100 bytes are certain to differ from the
    // original while the length stays the same.
    for (std::size_t i = 3500; i < 3600; ++i) scrambled[i] ^= 0xFF;
    // The damage comes in four forms: foreign content of the right length, a cut after 200 bytes,
    // a cut after 4000 bytes, and flipped bytes inside an otherwise whole file. The last expects
    // just the word "damaged", leaving the rest of the message open.
    const std::vector<std::pair<std::vector<std::uint8_t>, const char*>> cases{
        {std::vector<std::uint8_t>(good.size(), 0x5A), "is not an Ogg Vorbis file"},
        {{good.begin(), good.begin() + 200}, "damaged Vorbis stream"},
        {{good.begin(), good.begin() + 4000}, "truncated file?"},
        {scrambled, "damaged"},
    };
    for (const auto& [bytes, problem] : cases) {
        AudioClip::Result r = AudioClip::fromOgg("click", bytes, "content/sounds/click.ogg");
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error.rfind("content/sounds/click.ogg: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(problem), std::string::npos) << r.error;
    }
}

TEST(AudioClipLoad, MissingAndUnknownFilesNameThePath) {
    AudioClip::Result missing = AudioClip::load("/nonexistent/where/boom.wav");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("/nonexistent/where/boom.wav: cannot be opened"), std::string::npos) << missing.error;
    // Just the file name is looked for in this error, not a particular reason.
    AudioClip::Result unknown = AudioClip::load(VELLORIN_CONTENT_DIR "/sounds/click.ogg.mp3");
    EXPECT_FALSE(unknown);
    EXPECT_NE(unknown.error.find("click.ogg.mp3"), std::string::npos) << unknown.error;
}

// Counts changes of sign between neighbours, with zero taken as positive: {0.5, 0, -0.5, 0.5} has
// two. A periodic wave with two crossings per cycle thus gives twice its frequency over one
// second, whatever its level. Starting at index 1 makes empty and single-sample input return 0.
int zeroCrossings(const std::vector<float>& samples) {
    int count = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++count;
    return count;
}

// Largest absolute sample, or 0 for no samples. A NaN loses the comparison inside std::max and is
// passed over, so finiteness has to be checked separately.
float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// Attack and release are zero so that no fade lowers the peak. One second of 440 Hz is 440 cycles
// with two crossings each, about 880; the tolerance of 2 allows for the ends.
TEST(AudioClipGenerate, ToneHasItsPitchLengthAndLevel) {
    const AudioClipPtr tone = AudioClip::generate("a", {.seconds = 1.0f, .volume = 0.5f, .frequency = 440.0f,
                                                        .attack = 0.0f, .release = 0.0f});
    EXPECT_EQ(tone->frames(), 44100);
    EXPECT_EQ(tone->channels(), 1);
    EXPECT_NEAR(zeroCrossings(tone->data()), 2 * 440, 2);
    EXPECT_NEAR(peakOf(tone->data()), 0.5f, 1e-3f);

    // The frequency averages (200 + 600) / 2 = 400 Hz, so the second holds about 800 crossings.
    const AudioClipPtr sweep = AudioClip::generate("up", {.seconds = 1.0f, .frequency = 200.0f, .endFrequency = 600.0f});
    EXPECT_NEAR(zeroCrossings(sweep->data()), 2 * 400, 4) << "a linear sweep averages its two ends";
}

TEST(AudioClipGenerate, EnvelopeShapesTheLevel) {
    const AudioClipPtr shot = AudioClip::generate(
        "shot", {.kind = SoundKind::Noise, .seconds = 0.4f, .volume = 0.9f, .attack = 0.0f, .decay = 0.05f});
    const auto& s = shot->data();
    EXPECT_NEAR(peakOf(s), 0.9f, 1e-4f) << "noise is scaled to its peak";
    // 2205 samples are 0.05 s, the same length as the decay setting. The clip has 17640 samples,
    // so the two windows lie well apart.
    const std::vector<float> head(s.begin(), s.begin() + 2205), tail(s.end() - 2205, s.end());
    EXPECT_GT(peakOf(head), 20.0f * peakOf(tail)) << "the burst dies away";
    EXPECT_FLOAT_EQ(s.back(), 0.0f) << "the release ends on silence";

    const AudioClipPtr click = AudioClip::generate("tick", {.kind = SoundKind::Click, .seconds = 3.0f});
    EXPECT_FLOAT_EQ(click->length(), 0.05f) << "a click is capped";
}

// The variants are copies of one recipe with a single field changed, so any difference in the
// samples comes from the seed or from the filter.
TEST(AudioClipGenerate, NoiseRepeatsPerSeedAndFilteringDarkensIt) {
    const SoundRecipe bright{.kind = SoundKind::Noise, .seconds = 0.2f, .seed = 7};
    SoundRecipe dark = bright;
    dark.lowPass = 300.0f;
    SoundRecipe other = bright;
    other.seed = 8;
    EXPECT_EQ(AudioClip::generate("n", bright)->data(), AudioClip::generate("n", bright)->data());
    EXPECT_NE(AudioClip::generate("n", bright)->data(), AudioClip::generate("n", other)->data());
    // Low-pass filtering removes the fast swings that make noise change sign so often, so the
    // crossings measure how dark it is: the filtered clip must have less than a fifth of them.
    EXPECT_LT(zeroCrossings(AudioClip::generate("n", dark)->data()) * 5,
              zeroCrossings(AudioClip::generate("n", bright)->data()));
}

// Mixes NaN, infinity, negative and oversized fields in one recipe. The outcome is a usable clip,
// not an error: the rate of 3 Hz is raised to 8000, and a volume of 7 still leaves samples within
// -1 to 1.
TEST(AudioClipGenerate, NonsenseValuesStillMakeAFiniteSound) {
    const AudioClipPtr clip = AudioClip::generate(
        "odd", {.seconds = NAN, .volume = 7.0f, .frequency = -3.0f, .endFrequency = INFINITY, .wobbleRate = NAN,
                .wobbleDepth = 4.0f, .attack = -1.0f, .decay = NAN, .release = 99.0f, .sampleRate = 3});
    EXPECT_EQ(clip->sampleRate(), 8000);
    // Without at least one frame the loop below would pass without checking anything.
    EXPECT_GT(clip->frames(), 0);
    for (float s : clip->data()) ASSERT_TRUE(std::isfinite(s) && std::abs(s) <= 1.0f);
}

// The recipe in code omits the kind, so equality also depends on tone being the default. The
// samples are compared exactly, which requires numbers such as 0.1 and 0.4 to become the same
// floats by both routes.
TEST(AudioClipRecipe, JsonRecipesBuildTheSameClipAsCode) {
    const char* json = R"({"kind": "tone", "wave": "square", "seconds": 0.25, "frequency": 300,
                          "wobbleRate": 2, "wobbleDepth": 0.1, "volume": 0.4, "seed": 3})";
    AudioClip::Result r = AudioClip::fromRecipe("siren", json, "content/sounds/siren.json");
    ASSERT_TRUE(r) << r.error;
    const AudioClipPtr same = AudioClip::generate("siren", {.seconds = 0.25f, .volume = 0.4f, .wave = Waveform::Square,
                                                            .frequency = 300.0f, .wobbleRate = 2.0f,
                                                            .wobbleDepth = 0.1f, .seed = 3});
    EXPECT_EQ(r.clip->data(), same->data());
}

// The cases go from text that does not parse, through the wrong top-level type and an unknown key,
// to known keys with bad values. For kind and wave the message must also list the accepted names
// in alphabetical order, so a newly added name changes these strings.
TEST(AudioClipRecipe, BadRecipesNameTheFileAndTheKey) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"{\"kind\": ", "malformed JSON"},
        {"[1, 2]", "a sound recipe is a JSON object"},
        {R"({"loudness": 3})", "unknown recipe key \"loudness\""},
        {R"({"seconds": "long"})", "\"seconds\": expected a number"},
        {R"({"kind": "bang"})", "\"kind\": \"bang\" is not one of click, noise, tone"},
        {R"({"wave": 2})", "\"wave\": expected one of saw, sine, square, triangle"},
        {R"({"seed": -1})", "\"seed\": expected a whole number"},
    };
    for (const auto& [json, problem] : cases) {
        SCOPED_TRACE(json);
        AudioClip::Result r = AudioClip::fromRecipe("x", json, "content/sounds/x.json");
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error.rfind("content/sounds/x.json: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(problem), std::string::npos) << r.error;
    }
}

} // namespace
} // namespace vellorin
