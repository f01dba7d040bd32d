// Clip files and the clip library: what a good file gives, how each kind of bad file is reported, and the
// real clips under content/clips.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimationClipLibrary.h"
#include "engine/anim/ClipFile.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

TEST(ClipFile, ReadsNameWrapLengthTracksAndEvents) {
    const ClipLoad loaded = parseClip(R"({
        "name": "walk", "length": 2, "wrap": "Loop",
        "tracks": [
            {"path": "Hips/LegL", "property": "rotation", "keys": [[0, [90, 0, 0]], [1, [0, 0, 0, 1]]]},
            {"property": "position", "keys": [[0.5, [1, 2, 3]]]},
            {"path": "Flash", "property": "active", "keys": [[0, true], [0.1, false]]},
            {"path": "", "property": "enabled", "component": "Camera", "keys": [[1.5, true]]}
        ],
        "events": [{"time": 0.25, "message": "Step", "value": 2}, {"time": 1, "message": "Done"}]
    })", "walk.json", "walk");
    ASSERT_TRUE(loaded.clip) << loaded.error;
    const AnimationClip& c = *loaded.clip;
    EXPECT_EQ(c.name, "walk");
    EXPECT_EQ(c.length, 2.0f);
    EXPECT_EQ(c.wrapMode, WrapMode::Loop);
    ASSERT_EQ(c.tracks.size(), 2u);
    EXPECT_EQ(c.tracks[0].path, "Hips/LegL");
    EXPECT_EQ(c.tracks[0].property, TrackProperty::Rotation);
    EXPECT_NEAR(glm::degrees(glm::angle(c.tracks[0].rotations[0])), 90.0f, 1e-3f);
    EXPECT_NEAR(glm::angle(c.tracks[0].rotations[1]), 0.0f, 1e-3f) << "[x, y, z, w] is the identity";
    EXPECT_EQ(c.tracks[1].path, "");
    ASSERT_EQ(c.switches.size(), 2u);
    EXPECT_EQ(c.switches[0].component, "");
    EXPECT_EQ(c.switches[0].values, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(c.switches[1].component, "Camera");
    ASSERT_EQ(c.events.size(), 2u);
    EXPECT_EQ(c.events[0].message, "Step");
    EXPECT_EQ(std::get<int>(c.events[0].argument), 2);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(c.events[1].argument));
}

TEST(ClipFile, DefaultsToOnceAndTheLatestKeyForLength) {
    const ClipLoad loaded = parseClip(
        R"({"tracks": [{"path": "A", "property": "scale", "keys": [[0, [1, 1, 1]], [0.75, [2, 2, 2]]]}],
            "events": [{"time": 0.5, "message": "Mid"}]})",
        "nod.json", "nod");
    ASSERT_TRUE(loaded.clip) << loaded.error;
    EXPECT_EQ(loaded.clip->name, "nod");
    EXPECT_EQ(loaded.clip->wrapMode, WrapMode::Once);
    EXPECT_EQ(loaded.clip->length, 0.75f);
}

struct BadClip {
    const char* what;
    const char* text;
    const char* expected; // fragment of the error after the file name
};

class ClipFileErrors : public ::testing::TestWithParam<BadClip> {};

TEST_P(ClipFileErrors, NameFileFieldAndProblem) {
    const BadClip& bad = GetParam();
    const ClipLoad loaded = parseClip(bad.text, "content/clips/walk.json", "walk");
    EXPECT_FALSE(loaded.clip);
    EXPECT_EQ(loaded.error.rfind("content/clips/walk.json: ", 0), 0u) << loaded.error;
    EXPECT_NE(loaded.error.find(bad.expected), std::string::npos) << loaded.error;
}

#define TRACK(body) R"({"tracks": [)" body "]}"
INSTANTIATE_TEST_SUITE_P(
    ClipFile, ClipFileErrors,
    ::testing::Values(
        BadClip{"malformed", R"({"tracks": [)", "malformed JSON"},
        BadClip{"not an object", "[1, 2]", "expected a clip object"},
        BadClip{"no tracks", R"({"length": 1})", "\"tracks\" is missing"},
        BadClip{"unknown top field", R"({"tracks": [], "lenght": 1})", "lenght: unknown field"},
        BadClip{"other name", R"({"name": "run", "tracks": []})", "name: \"run\" differs from the file's name"},
        BadClip{"wrap", R"({"wrap": "Forever", "tracks": []})", "wrap: unknown wrap mode \"Forever\""},
        BadClip{"negative length", R"({"length": -1, "tracks": []})", "length: a time cannot be negative"},
        BadClip{"length text", R"({"length": "1", "tracks": []})", "length: expected a time in seconds"},
        BadClip{"track not object", TRACK("3"), "tracks[0]: expected a track object"},
        BadClip{"no property", TRACK(R"({"path": "A", "keys": [[0, [0, 0, 0]]]})"), "tracks[0]: \"property\" is missing"},
        BadClip{"unknown property", TRACK(R"({"property": "colour", "keys": [[0, 1]]})"),
                "tracks[0].property: unknown property \"colour\""},
        BadClip{"unknown track field",
                TRACK(R"({"property": "scale", "curve": "linear", "keys": [[0, [1, 1, 1]]]})"),
                "tracks[0].curve: unknown field"},
        BadClip{"path number", TRACK(R"({"path": 4, "property": "scale", "keys": [[0, [1, 1, 1]]]})"),
                "tracks[0].path: expected a string"},
        BadClip{"no keys", TRACK(R"({"property": "scale", "keys": []})"),
                "tracks[0].keys: expected a non-empty list"},
        BadClip{"key shape", TRACK(R"({"property": "scale", "keys": [[0, [1, 1, 1]], [1]]})"),
                "tracks[0].keys[1]: expected [time, value]"},
        BadClip{"vector size", TRACK(R"({"property": "position", "keys": [[0, [1, 1]]]})"),
                "tracks[0].keys[0]: expected [x, y, z]"},
        BadClip{"rotation size", TRACK(R"({"property": "rotation", "keys": [[0, [1, 1]]]})"),
                "tracks[0].keys[0]: expected Euler degrees [x, y, z] or a quaternion"},
        BadClip{"zero quaternion", TRACK(R"({"property": "rotation", "keys": [[0, [0, 0, 0, 0]]]})"),
                "quaternion cannot be zero"},
        BadClip{"number overflow", TRACK(R"({"property": "position", "keys": [[0, [1e300, 0, 0]]]})"),
                "tracks[0].keys[0]: the number is out of range"},
        BadClip{"times back", TRACK(R"({"property": "scale", "keys": [[0.5, [1, 1, 1]], [0.5, [2, 2, 2]]]})"),
                "tracks[0].keys[1]: key times must increase"},
        BadClip{"negative time", TRACK(R"({"property": "scale", "keys": [[-0.1, [1, 1, 1]]]})"),
                "tracks[0].keys[0]: a time cannot be negative"},
        BadClip{"key past length",
                R"({"length": 1, "tracks": [{"property": "scale", "keys": [[0, [1, 1, 1]], [1.5, [2, 2, 2]]]}]})",
                "tracks[0].keys[1]: the key lies after the clip's length"},
        BadClip{"switch value", TRACK(R"({"path": "F", "property": "active", "keys": [[0, 1]]})"),
                "tracks[0].keys[0]: expected true or false"},
        BadClip{"enabled without component", TRACK(R"({"property": "enabled", "keys": [[0, true]]})"),
                "tracks[0]: \"component\" is missing"},
        BadClip{"active with component", TRACK(R"({"property": "active", "component": "X", "keys": [[0, true]]})"),
                "tracks[0].component: only an \"enabled\" track names a component"},
        BadClip{"event message", R"({"tracks": [], "events": [{"time": 0}]})", "events[0]: \"message\" is missing"},
        BadClip{"event order",
                R"({"tracks": [], "events": [{"time": 1, "message": "A"}, {"time": 0.5, "message": "B"}]})",
                "events[1].time: events must come in time order"},
        BadClip{"event value", R"({"tracks": [], "events": [{"time": 0, "message": "A", "value": [1]}]})",
                "events[0].value: expected true, false, a number or a string"},
        BadClip{"event past length", R"({"length": 1, "tracks": [], "events": [{"time": 2, "message": "A"}]})",
                "events[0].time: the event lies after the clip's length"}),
    [](const ::testing::TestParamInfo<BadClip>& row) {
        std::string name = row.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });
#undef TRACK

class ClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vellorin-clips-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "clips");
        library().setContentRoot(root);
    }
    void TearDown() override { fs::remove_all(root); }

    AnimationClipLibrary& library() { return AnimationClipLibrary::of(world); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root / "clips" / (name + ".json")) << text;
    }

    fs::path root;
    World world;
};

TEST_F(ClipLibraryTest, ReadsAFileOnceAndSharesIt) {
    write("nod", R"({"tracks": [{"path": "Head", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [20, 0, 0]]]}]})");
    auto first = library().get("nod");
    ASSERT_TRUE(first);
    fs::remove(root / "clips" / "nod.json");
    EXPECT_EQ(library().get("nod"), first) << "the second look-up is served from the cache";
    EXPECT_EQ(&AnimationClipLibrary::of(world), &library());
}

TEST_F(ClipLibraryTest, ReportsAMissingOrBadFileOnceWithItsPath) {
    write("broken", R"({"tracks": [{"property": "spin", "keys": [[0, 1]]}]})");
    LogCapture log;
    std::string error;
    EXPECT_FALSE(library().get("absent", &error));
    EXPECT_NE(error.find((root / "clips" / "absent.json").string()), std::string::npos) << error;
    EXPECT_FALSE(library().get("broken", &error));
    EXPECT_NE(error.find("broken.json: tracks[0].property: unknown property \"spin\""), std::string::npos) << error;
    EXPECT_FALSE(library().get("broken"));
    EXPECT_EQ(log.lines().size(), 2u) << "each bad clip is logged once";
    EXPECT_TRUE(log.contains("animation clip \"absent\""));
}

TEST_F(ClipLibraryTest, NamesCannotLeaveTheClipsFolder) {
    write("../escape", R"({"tracks": []})");
    LogCapture log;
    std::string error;
    EXPECT_FALSE(library().get("../escape", &error));
    EXPECT_NE(error.find("not a clip name"), std::string::npos) << error;
}

TEST_F(ClipLibraryTest, ClipsMadeInCodeTakeThePlaceOfFiles) {
    write("wave", R"({"length": 3, "tracks": []})");
    auto made = std::make_shared<AnimationClip>(AnimationClip{.name = "wave", .length = 0.5f});
    library().add(made);
    EXPECT_EQ(library().get("wave"), made);
    EXPECT_EQ(library().get("wave")->length, 0.5f);
}

TEST_F(ClipLibraryTest, ANewContentRootForgetsFilesButKeepsClipsMadeInCode) {
    write("pose", R"({"length": 1, "tracks": []})");
    library().add(std::make_shared<AnimationClip>(AnimationClip{.name = "made"}));
    ASSERT_TRUE(library().get("pose"));
    const fs::path other = root / "other";
    fs::create_directories(other / "clips");
    std::ofstream(other / "clips" / "pose.json") << R"({"length": 2, "tracks": []})";
    library().setContentRoot(other);
    EXPECT_EQ(library().get("pose")->length, 2.0f);
    EXPECT_TRUE(library().get("made"));
}

TEST(ContentClips, EveryClipFileLoads) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VELLORIN_CONTENT_DIR) / "clips")) {
        if (entry.path().extension() != ".json") continue;
        const ClipLoad loaded = loadClipFile(entry.path());
        EXPECT_TRUE(loaded.clip) << loaded.error;
        if (loaded.clip) {
            EXPECT_GT(loaded.clip->length, 0.0f) << entry.path();
        }
        ++count;
    }
    EXPECT_GT(count, 0);
}

} // namespace
} // namespace vellorin
