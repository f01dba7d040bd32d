// `vellorin check` on the names scenes carry: tags outside the game's list, object names a component needs (on
// the scene's objects or on the templates they make while it runs) that no object of the scene, or kept from the
// first scene, provides, and names only inactive objects carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/VocabularyCheck.h"
#include "engine/Engine.h"
#include "engine/base/Component.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"

namespace vellorin {
namespace {

// Menu-like components of a later scene that look up what the first scene made: its ad manager (kept by its own
// component), the banner under it, a music object marked in the file to survive loads, and a canvas that does not.
struct NeedsKeptObjects : Component {
    static void describe(Describe<NeedsKeptObjects>& d) {
        d.needsObjectNamed("AdsManager").needsObjectNamed("AdBanner").needsObjectNamed("Jukebox");
    }
};
// Asks for one name only, so a scene can fail on the canvas without involving the kept objects.
struct NeedsSplashCanvas : Component {
    static void describe(Describe<NeedsSplashCanvas>& d) { d.needsObjectNamed("SplashCanvas"); }
};

const std::string fixtures = VELLORIN_TEST_FIXTURES "/vocabulary";

struct CheckRun {
    int status = -1;
    std::vector<std::string> problems; // one per line of the error stream
    std::string out;
};

// Runs the check inside the test process, with streams in place of the console. The two component
// types are registered first so that fixture files can name them; the registry is global, so they
// are added again at each call.
CheckRun check(const std::string& content, std::vector<std::string> scenes) {
    TypeRegistry::global().add<NeedsKeptObjects>("NeedsKeptObjects");
    TypeRegistry::global().add<NeedsSplashCanvas>("NeedsSplashCanvas");
    CommandLine line;
    line.mode = CommandLine::Mode::Check;
    line.content = content;
    line.checkScenes = std::move(scenes);
    std::ostringstream out, err;
    CheckRun run;
    run.status = runContentCheck(line, out, err);
    run.out = out.str();
    std::istringstream lines(err.str());
    // getline drops the line ends, so expected problems are written without a newline.
    for (std::string l; std::getline(lines, l);) run.problems.push_back(l);
    return run;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

// The scene name also serves as the test's name, so it must be unique and made of letters and
// digits.
struct SceneCase {
    friend std::ostream& operator<<(std::ostream& os, const SceneCase& c) { return os << c.scene; }
    const char* scene;
    std::vector<std::string> problems; // relative to the fixture folder; none means the scene passes
};

class ContentVocabulary : public ::testing::TestWithParam<SceneCase> {};

// Compares the complete list, so an unexpected problem fails the test just as a missing one does.
// Both sides are sorted because the order of reports is not part of the rule.
TEST_P(ContentVocabulary, ListsExactlyTheSceneProblems) {
    const SceneCase& c = GetParam();
    const CheckRun run = check(fixtures, {c.scene});
    std::vector<std::string> expected;
    for (const auto& p : c.problems) expected.push_back(fixtures + "/" + p);
    std::vector<std::string> got = run.problems;
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << joined(run.problems);
    // The status follows from the list: a single problem makes it 1, none makes it 0.
    EXPECT_EQ(run.status, expected.empty() ? 0 : 1);
    if (expected.empty()) {
        EXPECT_NE(run.out.find("ok: scene " + std::string(c.scene)), std::string::npos) << run.out;
    }
}

// The ending shared by messages about an object that exists but is inactive, as opposed to one
// that is absent.
const std::string inactivePlayer = "every object named \"Player\" is inactive when the scene starts, and the component "
                                   "looks it up on its first run";

// A problem on a template is reported under the template's own file, with the scene that makes it
// in brackets, as in the SpawnsTemplates case. The cases with an empty list guard against false
// alarms: a name supplied by a template, one active object among several, and a name kept from the
// first scene.
INSTANTIATE_TEST_SUITE_P(
    App, ContentVocabulary,
    ::testing::Values(
        SceneCase{"UnknownTags",
                  {"scenes/UnknownTags.json: object \"Squad/Scout\": field \"tag\": \"Enemies\" is not one of the game's tags",
                   "scenes/UnknownTags.json: object \"Crate/Lid\": field \"tag\": \"Lidd\" is not one of the game's tags"}},
        SceneCase{"MissingName",
                  {"scenes/MissingName.json: object \"Rig/GameController\": component \"GameController\": no object "
                   "named \"EnemiesCounter\" in the scene"}},
        SceneCase{"ViaTemplate", {}},
        SceneCase{"InactiveAtFirstRun",
                  {"scenes/InactiveAtFirstRun.json: object \"Scout\": component \"FiringScript\": " + inactivePlayer}},
        SceneCase{"OneActiveEnough", {}},
        SceneCase{"KeptName", {}},
        SceneCase{"NotKept",
                  {"scenes/NotKept.json: object \"Menu\": component \"NeedsSplashCanvas\": no object named "
                   "\"SplashCanvas\" in the scene"}},
        SceneCase{"SpawnsTemplates",
                  {"templates/DeadBody.json: object \"DeadBody\": component \"RandomDeathAnims\": no object named "
                   "\"GameController\" in the scene that makes it (" + fixtures + "/scenes/SpawnsTemplates.json)",
                   "templates/Chips.json: object \"Chips/Chip\": component \"NeedsSplashCanvas\": no object named "
                   "\"SplashCanvas\" in the scene that makes it (" + fixtures + "/scenes/SpawnsTemplates.json)"}}),
    [](const auto& testCase) { return std::string(testCase.param.scene); });

TEST(ContentVocabularyCheck, EveryProblemOfEveryNamedSceneIsListed) {
    const CheckRun run = check(fixtures, {"MissingName", "UnknownTags", "NotKept", "ViaTemplate"});
    EXPECT_EQ(run.status, 1);
    // MissingName gives one problem, UnknownTags two, NotKept one and ViaTemplate none, which
    // makes 4. A failing scene therefore does not end the check of those after it.
    EXPECT_EQ(run.problems.size(), 4u) << joined(run.problems);
    EXPECT_NE(run.out.find("ok: scene ViaTemplate"), std::string::npos) << run.out;
}

TEST(ContentVocabularyCheck, TemplatesAreHeldToTheGameTagsToo) {
    // No scenes are named, so the whole folder is checked and the template is reached without a
    // scene that makes it.
    const CheckRun run = check(fixtures + "/badtemplate", {});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.problems.size(), 1u) << joined(run.problems);
    EXPECT_EQ(run.problems[0], fixtures + "/badtemplate/templates/Sign.json: object \"Sign\": field \"tag\": "
                                          "\"Signpost\" is not one of the game's tags");
}

// Holds the shipped content to the same rules, so renaming an object that a front-end component
// looks up fails here.
TEST(ContentVocabularyCheck, TheRealFrontEndScenesPass) {
    const CheckRun run = check(VELLORIN_CONTENT_DIR,
                               {"Splash", "MainMenu_New", "Store", "MissionSelection", "LevelSelection", "MainMenu 1",
                                "CallTestAds"});
    EXPECT_EQ(run.status, 0) << joined(run.problems);
    EXPECT_TRUE(run.problems.empty()) << joined(run.problems);
}

TEST(ContentVocabularyCheck, TheRealSplashKeepsTheAdManagerForLaterScenes) {
    World world(1);
    SceneManager& scenes = setUpWorld(world, VELLORIN_CONTENT_DIR);
    // The game's component types are registered before the scene is staged, since its objects are
    // described in terms of them.
    registerGameTypes(TypeRegistry::global());
    // Index 0 is the first scene of the build order, which must therefore not be empty.
    const auto kept = keptNames(scenes.stage(*scenes.buildOrder().nameAt(0)));
    EXPECT_TRUE(kept.contains("AdsManager"));
    // Being in the first scene is not enough: an object that does not survive loading must stay
    // out of the set.
    EXPECT_FALSE(kept.contains("SplashScreen"));
}

} // namespace
} // namespace vellorin
