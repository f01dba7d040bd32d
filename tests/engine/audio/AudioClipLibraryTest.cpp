// Clips by name: which file a name finds, caching, clips made in code, errors, and clip fields in scenes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "tests/engine/base/FieldContextStub.h"

namespace vellorin {
namespace {

using test_support::FieldContextStub;

namespace fs = std::filesystem;

// A minimal 16-bit mono WAV of `frames` silent samples at `rate`.
std::string silentWav(int rate, int frames) {
    std::string b;
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    b += "RIFF";
    put(static_cast<std::uint32_t>(36 + 2 * frames), 4);
    b += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(2 * rate), 4);
    put(2, 2);
    put(16, 2);
    b += "data";
    put(static_cast<std::uint32_t>(2 * frames), 4);
    b.append(static_cast<std::size_t>(2 * frames), '\0');
    return b;
}

class AudioClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vellorin-sounds-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "weapons");
        library().setRoot(root);
    }
    void TearDown() override { fs::remove_all(root); }

    AudioClipLibrary& library() { return AudioClipLibrary::of(world); }
    void write(const fs::path& relative, const std::string& bytes) {
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }

    World world;
    fs::path root;
};

TEST_F(AudioClipLibraryTest, NamesFindWavThenOggThenRecipe) {
    write("alarm.wav", silentWav(8000, 80));
    write("alarm.json", R"({"kind": "tone"})");
    fs::copy_file(VELLORIN_CONTENT_DIR "/sounds/click.ogg", root / "click.ogg");
    write("click.json", R"({"kind": "click"})");
    write("siren.json", R"({"kind": "tone", "seconds": 2, "sampleRate": 22050})");
    write("weapons/bolt.wav", silentWav(11025, 110));

    const AudioClipPtr alarm = library().get("alarm");
    ASSERT_TRUE(alarm);
    EXPECT_EQ(alarm->sampleRate(), 8000);
    EXPECT_EQ(library().get("click")->frames(), 2205) << "the recorded click, not the recipe's";
    const AudioClipPtr siren = library().get("siren");
    ASSERT_TRUE(siren);
    EXPECT_EQ(siren->sampleRate(), 22050);
    EXPECT_FLOAT_EQ(siren->length(), 2.0f);
    const AudioClipPtr bolt = library().get("weapons/bolt");
    ASSERT_TRUE(bolt);
    EXPECT_EQ(bolt->name(), "weapons/bolt");
}

TEST_F(AudioClipLibraryTest, ClipsAreCachedAndCodeMadeClipsWin) {
    write("shot.wav", silentWav(8000, 80));
    const AudioClipPtr first = library().get("shot");
    fs::remove(root / "shot.wav");
    EXPECT_EQ(library().get("shot"), first) << "read once";

    const AudioClipPtr made = AudioClip::generate("shot", {.kind = SoundKind::Noise});
    library().add(made);
    EXPECT_EQ(library().get("shot"), made);

    write("hum.wav", silentWav(8000, 80));
    const AudioClipPtr hum = library().get("hum");
    write("hum.wav", silentWav(16000, 80));
    library().setRoot(root);
    EXPECT_NE(library().get("hum"), hum) << "a new root reads files afresh";
    EXPECT_EQ(library().get("hum")->sampleRate(), 16000);
    EXPECT_EQ(library().get("shot"), made) << "but keeps what code made";
}

TEST_F(AudioClipLibraryTest, UnresolvedNamesAreReportedOnceWithWhereTheyWereLookedFor) {
    write("broken.wav", "RIFF");
    LogCapture log;
    EXPECT_FALSE(library().get("missing"));
    EXPECT_FALSE(library().get("missing"));
    EXPECT_FALSE(library().get("broken"));
    EXPECT_FALSE(library().get("../secrets"));
    ASSERT_EQ(log.lines().size(), 3u) << "each name once";
    EXPECT_EQ(log.lines()[0], "no sound named \"missing\" (looked for " + (root / "missing").string() +
                                  ".wav, .ogg and .json)");
    EXPECT_EQ(log.lines()[1], (root / "broken.wav").string() + ": not a RIFF/WAVE file");
    EXPECT_NE(log.lines()[2].find("\"../secrets\" must be a plain name"), std::string::npos);

    std::string error;
    EXPECT_FALSE(library().find("broken", error));
    EXPECT_EQ(error, (root / "broken.wav").string() + ": not a RIFF/WAVE file");
}

TEST_F(AudioClipLibraryTest, SceneClipFieldsAreSoundNames) {
    registerAudioTypes(TypeRegistry::global());
    const TypeInfo* type = TypeRegistry::global().find("AudioSource");
    ASSERT_TRUE(type);
    const FieldInfo* field = type->field("clip");
    ASSERT_TRUE(field);
    write("engine.wav", silentWav(8000, 80));

    GameObject& truck = world.createObject("Truck");
    truck.setActive(false);
    auto& source = truck.addComponent<AudioSource>();
    FieldContextStub probe(world);
    EXPECT_TRUE(field->decode(source, "engine", probe));
    EXPECT_EQ(source.clip, library().get("engine"));
    EXPECT_EQ(field->encoded(source), "engine");

    EXPECT_FALSE(field->decode(source, "horn", probe));
    EXPECT_FALSE(field->decode(source, 4, probe));
    ASSERT_EQ(probe.failures.size(), 2u);
    EXPECT_NE(probe.failures[0].find("no sound named \"horn\""), std::string::npos);
    EXPECT_EQ(probe.failures[1], "expected a sound name");
    EXPECT_EQ(source.clip, library().get("engine")) << "a rejected value changes nothing";

    EXPECT_TRUE(field->decode(source, nullptr, probe));
    EXPECT_FALSE(source.clip);
    for (const char* name : {"volume", "pitch", "loop", "playOnAwake", "mute", "spatialBlend", "minDistance",
                             "maxDistance"})
        EXPECT_TRUE(type->field(name)) << name;
}

} // namespace
} // namespace vellorin
