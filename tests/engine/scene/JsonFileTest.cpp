// Every reader of content turns every JSON failure into a content error naming the file, and refuses files that
// hold more than content ever needs, before they cost a long load.
#include "engine/scene/JsonFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "engine/anim/ClipFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/kit/AdSettings.h"
#include "engine/kit/AnalyticsSink.h"
#include "engine/render/TextureLibrary.h"
#include "engine/scene/BuildOrder.h"
#include "engine/scene/ContentError.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

// Puts the separator before each part but the first, so "0" three times gives 0,0,0 and zero times
// gives an empty text.
std::string repeated(const std::string& part, std::size_t times, const std::string& separator = ",") {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += (i ? separator : "") + part;
    return text;
}

// One text that must be refused, with the start of the message it must give.
struct BadText {
    // Makes the test framework print the short name for a failing row.
    friend std::ostream& operator<<(std::ostream& os, const BadText& c) { return os << c.name; }
    const char* name;
    // A function, so that the large texts, up to 16 MiB, are built only when their test runs and
    // not when the table is set up.
    std::function<std::string()> text;
    const char* expected; // follows "FILE: "
};

class JsonFileErrors : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonFileErrors, AreContentErrorsNamingTheFileAndWhere) {
    try {
        parseJsonText(GetParam().text(), "content/scenes/Level1.json");
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        // Searching backwards from position 0 can match only at the start, so this checks a prefix
        // and leaves the rest of the message free.
        EXPECT_EQ(std::string(e.what()).rfind(std::string("content/scenes/Level1.json: ") + GetParam().expected, 0), 0u)
            << e.what();
    }
}

// The size rows go one past a limit: 65536 + 1 entries put the first refused one at index 65536.
// In the malformed row, column 13 is the second of the two commas. ManyValues keeps each list at
// 60000, below the limit for one list, so only the total can trip: eight lists hold 480000
// numbers, and the ninth passes 500000 about 20000 entries in.
INSTANTIATE_TEST_SUITE_P(
    Scene, JsonFileErrors,
    ::testing::Values(
        BadText{"HugeNumber", [] { return std::string("{\"scenes\": [1e999]}"); }, "number too large at line 1, column"},
        BadText{"HugeNegativeNumber", [] { return std::string("{\n  \"x\": -1e999\n}"); }, "number too large at line 2"},
        BadText{"Malformed", [] { return std::string("{\"a\": [1, 2,, 3]}"); }, "malformed JSON at line 1, column 13"},
        BadText{"Empty", [] { return std::string(); }, "malformed JSON at line 1, column 1"},
        BadText{"LongList", [] { return "{\"objects\": [" + repeated("0", JsonLimits::entries + 1) + "]}"; },
                "at objects[65536]: more than 65536 entries in one list"},
        BadText{"ManyMembers",
                [] {
                    std::string text = "{";
                    // The <= writes one member more than allowed, k0 to k65536. The names all
                    // differ, so none can be merged as duplicates.
                    for (std::size_t i = 0; i <= JsonLimits::entries; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
                    return text + "}";
                },
                "at k65536: more than 65536 entries in one object"},
        BadText{"LongString", [] { return "{\"objects\": [{\"name\": \"" + std::string(JsonLimits::stringBytes + 1, 'x') + "\"}]}"; },
                "at objects[0].name: a string of 65537 bytes"},
        BadText{"LongKey", [] { return "{\"" + std::string(JsonLimits::stringBytes + 1, 'k') + "\": 1}"; },
                "at (top): a member name of 65537 bytes"},
        BadText{"DeepNesting", [] { return std::string(100'000, '[') + std::string(100'000, ']'); },
                "at [0][0][0]"},
        BadText{"ManyValues", [] { return "[" + repeated("[" + repeated("1", 60'000) + "]", 9) + "]"; },
                "at [8][19989]: more than 500000 values in one file"},
        BadText{"TooLarge", [] { return std::string(JsonLimits::fileBytes + 1, ' '); }, "16777217 bytes is more than"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(JsonFile, ShippedContentIsWellInsideTheLimits) {
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(VELLORIN_CONTENT_DIR))
        if (entry.path().extension() == ".json") {
            // Does not stop at a failure, so one run names all the files that are refused.
            EXPECT_NO_THROW(readJsonFile(entry.path())) << entry.path();
            ++files;
        }
    // Without this, a wrong or empty content folder would pass with nothing read.
    EXPECT_GT(files, 50u);
}

// Writes small content files into a folder of its own, named by process id so that test processes
// running side by side do not share it.
class ContentReaders : public ::testing::Test {
protected:
    ContentReaders() : dir_(fs::temp_directory_path() / ("vellorin-json-" + std::to_string(getpid()))) {
        fs::create_directories(dir_ / "ads");
    }
    ~ContentReaders() override { fs::remove_all(dir_); }
    // Returns the full path for readers that take a file. The stream closes within its statement,
    // so the text is complete on return.
    fs::path write(const std::string& name, const std::string& text) {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    fs::path dir_;
    // Correct JSON by its grammar, but far above the largest double, about 1.8e308, so the failure
    // arises in converting the number and not in the syntax.
    static constexpr const char* huge = "1e999";
};

// Each of these used to let the library's out-of-range error escape and end the process.
TEST_F(ContentReaders, EveryReaderReportsANumberTooLargeForADouble) {
    const fs::path order = write("build_order.json", std::string("{\"scenes\": [") + huge + "]}");
    // The build order reports by throwing, the clip, sound and texture readers by a null result
    // with an error text, and the two settings readers are checked through the log.
    EXPECT_THROW(BuildOrder::read(order), ContentError);

    // The text is passed in directly. The path names no real file and serves only the message.
    const ClipLoad clip = parseClip(std::string("{\"length\": ") + huge + ", \"tracks\": []}", "clips/Walk.json", "Walk");
    EXPECT_EQ(clip.clip, nullptr);
    EXPECT_NE(clip.error.find("clips/Walk.json: number too large"), std::string::npos) << clip.error;

    const AudioClip::Result sound = AudioClip::fromRecipe("shot", std::string("{\"attack\": ") + huge + "}", "sounds/shot.json");
    EXPECT_EQ(sound.clip, nullptr);
    EXPECT_NE(sound.error.find("sounds/shot.json: number too large"), std::string::npos) << sound.error;

    write("textures/big.json", std::string("{\"size\": [") + huge + ", 4]}");
    TextureLibrary::global().setContentRoot(dir_);
    std::string error;
    EXPECT_EQ(TextureLibrary::global().load("big", error), nullptr);
    EXPECT_NE(error.find("big.json: number too large"), std::string::npos) << error;
    // This fixture has no TearDown that empties the global library, so the test does it itself.
    TextureLibrary::global().clear();

    // Has to exist before the settings are loaded, so that it catches what they log.
    LogCapture log;
    write("ads/networks.json", std::string("{\"AM\": {\"fillRate\": ") + huge + "}}");
    // Takes the folder and finds networks.json in it, while the analytics settings below take the
    // file itself.
    AdSettings::load(dir_ / "ads");
    // The first logged line is shown on failure, but only if there is one, since indexing an empty
    // list is not allowed.
    EXPECT_TRUE(log.contains("networks.json: number too large")) << (log.lines().empty() ? "" : log.lines()[0]);
    const fs::path analytics = write("ads/analytics.json", std::string("{\"checkSeconds\": ") + huge + "}");
    AnalyticsSettings::load(analytics);
    EXPECT_TRUE(log.contains("analytics.json: number too large"));
}

} // namespace
} // namespace vellorin
