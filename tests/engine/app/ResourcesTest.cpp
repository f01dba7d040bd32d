// Textures loaded by name at run time: from content files, from generators registered by name, and
// nothing (with a log line naming it) for missing names or names of other kinds of resource.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Resources.h"
#include "engine/base/Log.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/TextureLibrary.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vellorin-res-" + std::to_string(::getpid()));
        fs::create_directories(root / "textures");
        Resources::setContentRoot(root);
    }
    void TearDown() override {
        TextureLibrary::global().clear();
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(ResourcesTest, LoadsContentTexturesAndRegisteredFallbacksByName) {
    std::ofstream(root / "textures" / "BriefingMap.json")
        << R"({"kind": "checker", "size": [16, 16], "cell": 4, "colors": [[1, 1, 1], [0, 0, 0]]})";
    auto map = Resources::load<Texture2D>("BriefingMap");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width(), 16);
    EXPECT_EQ(Resources::load<Texture2D>("BriefingMap"), map);
    TextureLibrary::global().addGenerator("Crosshair", [] { return solidTexture(8, 8, {1, 0, 0, 1}); });
    auto crosshair = Resources::load<Texture2D>("Crosshair");
    ASSERT_NE(crosshair, nullptr);
    EXPECT_EQ(crosshair->getPixel(3, 3), glm::u8vec4(255, 0, 0, 255));
}

TEST_F(ResourcesTest, MissingOrWrongKindGivesNullAndNamesIt) {
    LogCapture log;
    EXPECT_EQ(Resources::load<Texture2D>("NoSuchPicture"), nullptr);
    EXPECT_TRUE(log.contains("no texture \"NoSuchPicture\""));
    EXPECT_EQ(Resources::load<Texture2D>("primitive:box"), nullptr);
    EXPECT_TRUE(log.contains("no texture \"primitive:box\": the name is a mesh's"));
    std::ofstream(root / "textures" / "Torn.png") << "not a png";
    EXPECT_EQ(Resources::load<Texture2D>("Torn"), nullptr);
    EXPECT_TRUE(log.contains("Torn.png"));
}

} // namespace
} // namespace vellorin
