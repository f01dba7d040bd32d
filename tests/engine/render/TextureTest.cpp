// Pictures: PNG files in and out through stb, clear errors for broken files, procedural pictures and
// their descriptions, the name look-up of the texture library and materials read from scene values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/World.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/TextureLibrary.h"
#include "tests/engine/base/FieldContextStub.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

// Owns a folder that exists as long as the object does. The folder's name includes the running
// test's, so it can be made only while a test is current, as a fixture member is.
class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("vellorin-tex-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Clears leftovers of a run that ended without its destructor, which could otherwise make
        // a file seem present.
        fs::remove_all(path_);
        fs::create_directories(path_ / "textures");
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // Binary mode keeps line-end bytes as given, which matters for the PNG header below. The
    // temporary stream closes at the end of its statement, so the bytes are in the file before the
    // caller reads it.
    void write(const fs::path& relative, const std::string& bytes) const {
        fs::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << bytes;
    }

private:
    fs::path path_;
};

class TextureTest : public ::testing::Test {
protected:
    // The library is global and outlives the fixture, so textures added by one test would still be
    // found by the next.
    void TearDown() override { TextureLibrary::global().clear(); }
    TempDir dir;
};

TEST_F(TextureTest, PngRoundTripKeepsEveryPixelAndTheBottomRowFirst) {
    // Unequal sides and a different value in each column and row make a swapped axis or a flipped
    // picture show up in the comparison.
    Texture2D picture(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7,
                                    static_cast<std::uint8_t>(255 - x)});
    std::string error;
    const fs::path file = dir.path() / "textures" / "grid.png";
    ASSERT_TRUE(picture.savePng(file, error)) << error;
    auto back = Texture2D::loadPng(file, error);
    ASSERT_NE(back, nullptr) << error;
    // A picture loaded from a file is named after the file without folder or extension.
    EXPECT_EQ(back->name, "grid");
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->height(), 3);
    EXPECT_EQ(back->pixels(), picture.pixels());
    // Column 4 and row 2 give 4 * 50 = 200, 2 * 100 = 200, 7 and 255 - 4 = 251. With the rows
    // flipped the green would be 0.
    EXPECT_EQ(back->getPixel(4, 2), glm::u8vec4(200, 200, 7, 251));
}

TEST_F(TextureTest, BrokenOrMissingFilesGiveAnErrorNamingTheFile) {
    // Begins like a real PNG, so the failure has to come from decoding the rest and not from the
    // first bytes alone.
    dir.write("textures/broken.png", "\x89PNG\r\n\x1a\n this is not really a picture");
    dir.write("textures/empty.png", "");
    for (const char* name : {"broken.png", "empty.png", "missing.png"}) {
        std::string error;
        const fs::path file = dir.path() / "textures" / name;
        EXPECT_EQ(Texture2D::loadPng(file, error), nullptr);
        EXPECT_NE(error.find("cannot read texture file '" + file.string() + "': "), std::string::npos) << error;
        // The reason would start three characters after the closing quote, so the text must be
        // longer than that position.
        EXPECT_GT(error.size(), error.find("': ") + 3) << "a reason follows: " << error;
    }
}

TEST_F(TextureTest, ProceduralPicturesHaveTheirPattern) {
    // With cells of 2 pixels, (2, 0) lies in cell (1, 0), an odd sum, and takes the second colour.
    // (2, 2) lies in cell (1, 1), an even sum, and takes the first again.
    auto checker = checkerTexture(8, 8, 2, {1, 1, 1, 1}, {0, 0, 0, 1});
    EXPECT_EQ(checker->getPixel(0, 0), glm::u8vec4(255, 255, 255, 255));
    EXPECT_EQ(checker->getPixel(2, 0), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(checker->getPixel(2, 2), glm::u8vec4(255, 255, 255, 255));
    auto gradient = gradientTexture(2, 5, {0, 0, 0, 1}, {1, 0, 0, 1});
    EXPECT_EQ(gradient->getPixel(0, 0).r, 0);
    // Row 2 of rows 0 to 4 is halfway, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(gradient->getPixel(0, 2).r, 128);
    EXPECT_EQ(gradient->getPixel(1, 4).r, 255);
    auto noise = noiseTexture(32, 32, {9, 4, 3, 0.5f}, {0, 0, 0, 1}, {1, 1, 1, 1});
    // The same settings must give the same pixels on each call, or a generated picture would
    // change between runs.
    EXPECT_EQ(noise->pixels(), noiseTexture(32, 32, {9, 4, 3, 0.5f}, {0, 0, 0, 1}, {1, 1, 1, 1})->pixels());
    EXPECT_NE(noise->getPixel(3, 3), noise->getPixel(20, 25));
    EXPECT_EQ(solidTexture(3, 3, {0, 1, 0, 0.5f})->getPixel(2, 1), glm::u8vec4(0, 255, 0, 128));
    // Two holes of radius 6 about (10, 10) and (30, 10), with a soft edge. Pixel (20, 10) is more
    // than 9 from either centre and stays covered. Pixel (15, 10) has its middle at 15.5, about
    // 5.5 from the first centre, so it falls in the soft edge and is only partly clear.
    auto mask = holesTexture(40, 20, {0, 0, 0, 1}, {{{10, 10}, 6}, {{30, 10}, 6}}, 1.0f);
    EXPECT_EQ(mask->getPixel(10, 10).a, 0) << "the centre of a hole is clear";
    EXPECT_EQ(mask->getPixel(29, 12).a, 0);
    EXPECT_EQ(mask->getPixel(20, 10).a, 255) << "between the holes the cover stays";
    EXPECT_EQ(mask->getPixel(0, 0).a, 255);
    const int rim = mask->getPixel(15, 10).a; // half a pixel inside the first hole's rim
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 255);
}

TEST_F(TextureTest, DescriptionsAreReadOrRejectedNamingTheKey) {
    struct Case {
        const char* json;
        const char* error; // empty: accepted
    };
    // The accepted rows mix colours of three and four numbers. A hole needs three numbers, so [2,
    // 2] is refused with the same message as a missing list.
    const Case cases[] = {
        {R"({"kind": "checker", "size": [4, 4], "cell": 1, "colors": [[1, 0, 0], [0, 0, 1, 1]]})", ""},
        {R"({"kind": "noise", "size": [8, 8], "seed": 3, "colors": [[0, 0, 0], [1, 1, 1]]})", ""},
        {R"({"kind": "gradient", "size": [1, 8], "direction": "horizontal", "colors": [[0, 0, 0], [1, 1, 1]]})", ""},
        {R"({"kind": "solid", "size": [2, 2], "color": [1, 1, 1]})", ""},
        {R"({"kind": "holes", "size": [8, 4], "color": [0, 0, 0], "holes": [[2, 2, 2], [6, 2, 2]], "feather": 1})", ""},
        {R"({"kind": "holes", "size": [8, 4], "color": [0, 0, 0], "holes": [[2, 2]]})", "\"holes\" must be"},
        {R"({"kind": "holes", "size": [8, 4], "color": [0, 0, 0]})", "\"holes\" must be"},
        {R"({"kind": "stripes", "size": [2, 2]})", "unknown procedural texture kind \"stripes\""},
        {R"({"size": [2, 2]})", "needs \"kind\""},
        {R"({"kind": "solid", "size": [0, 2], "color": [1, 1, 1]})", "\"size\" must be"},
        {R"({"kind": "checker", "size": [2, 2], "cell": -1, "colors": [[1, 1, 1], [0, 0, 0]]})", "\"cell\" must be"},
        {R"({"kind": "checker", "size": [2, 2], "colors": [[1, 1, 1]]})", "\"colors\" must be a list of two colours"},
        {R"({"kind": "gradient", "size": [2, 2], "direction": 3, "colors": [[1, 1, 1], [0, 0, 0]]})", "\"direction\" must be"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto texture = makeProceduralTexture(nlohmann::json::parse(c.json), error);
        if (*c.error == '\0') {
            EXPECT_NE(texture, nullptr) << c.json << ": " << error;
        } else {
            EXPECT_EQ(texture, nullptr) << c.json;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
        }
    }
}

TEST_F(TextureTest, LibraryLooksInCodeThenGeneratorsThenFilesAndSharesWhatItLoads) {
    TextureLibrary& library = TextureLibrary::global();
    // Names are looked up under the root's "textures" folder, so "wall" becomes textures/wall.png.
    library.setContentRoot(dir.path());
    std::string error;
    ASSERT_TRUE(Texture2D(2, 2, {10, 20, 30, 255}).savePng(dir.path() / "textures" / "wall.png", error));
    // A JSON description can stand in for a picture, and a name may contain folders.
    dir.write("textures/ui/sky.json", R"({"kind": "gradient", "size": [1, 4], "colors": [[0, 0, 0], [1, 1, 1]]})");
    int generated = 0;
    // The lambda holds a reference to the local counter, so it must not be called after this test
    // has ended.
    library.addGenerator("grass", [&] {
        ++generated;
        return solidTexture(1, 1, {0, 1, 0, 1});
    });
    auto wall = library.load("wall", error);
    ASSERT_NE(wall, nullptr) << error;
    EXPECT_EQ(wall->getPixel(1, 1), glm::u8vec4(10, 20, 30, 255));
    // The same pointer comes back, not an equal copy.
    EXPECT_EQ(library.load("wall", error), wall);
    auto sky = library.load("ui/sky", error);
    ASSERT_NE(sky, nullptr) << error;
    // The library gives the full look-up name, folder included, unlike a direct loadPng, which
    // keeps only the file's stem.
    EXPECT_EQ(sky->name, "ui/sky");
    EXPECT_EQ(library.load("grass", error), library.load("grass", error));
    EXPECT_EQ(generated, 1);
    EXPECT_EQ(library.load("nothing", error), nullptr);
    EXPECT_NE(error.find("no texture named \"nothing\""), std::string::npos) << error;
    // Names that climb out of the folder, start at the root or contain a dot part are refused as
    // names. The message differs from the one for a well-formed name that is not found.
    for (const char* escape : {"../secret", "/etc/passwd", "a/./b", ""}) {
        EXPECT_EQ(library.load(escape, error), nullptr) << escape;
        EXPECT_NE(error.find("is not a texture name"), std::string::npos) << error;
    }
}

using Context = test_support::FieldContextStub;

TEST_F(TextureTest, MaterialsReadFromSceneValuesResolveTheirTexture) {
    TextureLibrary::global().add("bark", solidTexture(1, 1, {0.4f, 0.3f, 0.2f, 1}));
    Context ctx;
    Material m;
    ASSERT_TRUE(FieldCodec<Material>::decode(
        nlohmann::json::parse(R"({"color": [1, 0, 0, 0.5], "texture": "bark", "tiling": [4, 2], "unlit": true})"), m, ctx))
        << ctx.failure();
    EXPECT_EQ(m.color, glm::vec4(1, 0, 0, 0.5f));
    // Follows from the alpha of 0.5 in the colour.
    EXPECT_TRUE(m.transparent());
    std::string loadFailure;
    // The material shares the library's texture instead of holding a copy.
    EXPECT_EQ(m.mainTexture, TextureLibrary::global().load("bark", loadFailure));
    EXPECT_EQ(m.tiling, glm::vec2(4, 2));
    nlohmann::json out;
    FieldCodec<Material>::encode(m, out);
    // Written back as the name, so the saved value can be resolved again on loading.
    EXPECT_EQ(out["texture"], "bark");

    struct Bad {
        const char* json;
        const char* failure;
    };
    for (const Bad& bad : {Bad{R"({"texture": "nope"})", "material \"texture\": no texture named \"nope\""},
                           Bad{R"({"colour": [1, 1, 1, 1]})", "unknown material key \"colour\""},
                           Bad{R"({"color": [1, 1]})", "material \"color\": expected [x, y, z, w]"},
                           Bad{R"("red")", "expected a material"}}) {
        Context c;
        Material untouched;
        // No row supplies a tiling, so this value would be lost if decoding reset or replaced the
        // target before it found the error.
        untouched.tiling = {9, 9};
        EXPECT_FALSE(FieldCodec<Material>::decode(nlohmann::json::parse(bad.json), untouched, c)) << bad.json;
        EXPECT_NE(c.failure().find(bad.failure), std::string::npos) << c.failure();
        EXPECT_EQ(untouched.tiling, glm::vec2(9, 9)) << "nothing half-read";
    }
}

} // namespace
} // namespace vellorin
