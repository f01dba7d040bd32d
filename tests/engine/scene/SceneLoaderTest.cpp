// Scene and template files: what a good file builds, and the message each kind of bad file gets.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/World.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {
namespace {

namespace fs = std::filesystem;

// Writes small JSON content folders, loads them through a SceneManager and checks either the world
// that results or the text of the ContentError. ContentFolder turns strings into files, and
// SceneLoaderTest supplies the folder, a world, a Soldier template and a scene manager made on
// first use. Wiring gives the files numbers, text, references, a template name and a list to fill
// in, while SceneWitness records what it sees during Awake. A test writes its scenes before it
// calls loadNow, because the load reads them from disk. SceneLoaderErrors runs one bad file per
// case through the same steps.
class Wiring : public Component {
public:
    static void describe(Describe<Wiring>& d) {
        // The string is the key a file uses under "fields". A key outside this list is refused, as
        // the UnknownField case shows with "cuont".
        d.field<&Wiring::count>("count")
            .field<&Wiring::label>("label")
            .field<&Wiring::target>("target")
            .field<&Wiring::peer>("peer")
            .field<&Wiring::spawn>("spawn")
            .field<&Wiring::points>("points");
    }
    int count = 0;
    std::string label;
    Ref<GameObject> target;
    // Takes a component where target takes an object: "squad/brain" is the id of a Wiring inside a
    // template instance. An id whose object has no Wiring fails the load.
    Ref<Wiring> peer;
    // A file gives just the template's name, yet a name with no template behind it already fails
    // the scene load, before anything tries to instantiate it.
    TemplateRef spawn;
    std::vector<glm::vec3> points;
};

// Notes which scene was active when it woke.
class SceneWitness : public Component {
public:
    static void describe(Describe<SceneWitness>&) {}
    // Static, so the test can read it after the load without looking up the component.
    static inline std::string sawScene;
    void Awake() override { sawScene = SceneManager::of(world()).activeSceneName(); }
};

// A content folder of its own per test, written from strings.
class ContentFolder {
public:
    // The process id separates test runs going on at once and the counter separates folders made
    // within one process, so tests don't see each other's files.
    ContentFolder() : root_(fs::temp_directory_path() / ("vellorin-content-" + std::to_string(::getpid()) + "-" +
                                                           std::to_string(counter_++))) {
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates");
        write("build_order.json", R"({"scenes": ["Main", "Second"]})");
    }
    ~ContentFolder() { fs::remove_all(root_); }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // later load opens the file.
    void write(const std::string& relative, const std::string& text) const { std::ofstream(root_ / relative) << text; }
    void scene(const std::string& name, const std::string& objects) const {
        // The objects text goes in as raw JSON, so a caller can pass a value of the wrong kind:
        // {"name": "A"} gives a file whose "objects" is not a list.
        write("scenes/" + name + ".json", R"({"scene": ")" + name + R"(", "objects": )" + objects + "}");
    }
    void templ(const std::string& name, const std::string& root) const {
        write("templates/" + name + ".json", R"({"template": ")" + name + R"(", "root": )" + root + "}");
    }
    const fs::path& root() const { return root_; }

private:
    static inline int counter_ = 0;
    fs::path root_;
};

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registered name is what a file writes as "type". SetUp runs before each test, so
        // within one process the same names are added again and again.
        TypeRegistry::global().add<Wiring>("Wiring");
        TypeRegistry::global().add<SceneWitness>("SceneWitness");
        // The ids "root", "brain" and "head" are local to the template. Scenes reach them through
        // the instance's id, as in "squad/head", or as keys under "overrides".
        content.templ("Soldier", R"({"id": "root", "name": "Soldier", "tag": "EnemyRoot",
            "components": [{"type": "Wiring", "id": "brain", "fields": {"target": "head", "count": 1}}],
            "children": [{"id": "head", "name": "Head", "tag": "EnemyHead", "position": [0, 1.7, 0]}]})");
    }
    SceneManager& scenes() {
        // The world owns the manager and this pointer only borrows it. Later calls in the same
        // test return the same one, so the active scene carries over between loads.
        if (!manager) manager = &world.addService(std::make_unique<SceneManager>(world, content.root()));
        return *manager;
    }

    // Declared before world, so it is destroyed after it: the folder is still there while the
    // world and its services are torn down.
    ContentFolder content;
    World world;
    SceneManager* manager = nullptr;
};

TEST_F(SceneLoaderTest, ReferencesResolveForwardAndIntoTemplateInstances) {
    // Controller comes first and points at "squad", which is defined after it, so references can
    // only be resolved once the whole list has been read.
    content.scene("Main", R"([
        {"name": "Controller", "components": [{"type": "Wiring",
            "fields": {"target": "squad/head", "peer": "squad/brain", "spawn": "Soldier", "label": "hub",
                       "points": [[1, 2, 3], [4, 5, 6]]}}]},
        {"template": "Soldier", "id": "squad", "name": "Guard", "position": [10, 0, 0],
         "overrides": {"head": {"tag": "Helmet"}, "root": {"components": {"Wiring": {"fields": {"count": 5}}}}}}
    ])");
    scenes().loadNow("Main");

    auto* controller = world.find("Controller")->getComponent<Wiring>();
    GameObject* guard = world.find("Guard");
    ASSERT_TRUE(guard);
    // The overrides leave the root's tag alone, so the template's value stays.
    EXPECT_EQ(guard->tag(), "EnemyRoot");
    EXPECT_EQ(controller->target.get(), world.findWithTag("Helmet"));
    EXPECT_EQ(controller->peer.get(), guard->getComponent<Wiring>());
    // The template says 1 and the override, keyed by component type, says 5. The override wins.
    EXPECT_EQ(controller->peer->count, 5);
    EXPECT_EQ(controller->spawn.name, "Soldier");
    EXPECT_EQ(controller->points.size(), 2u);
    // Inside the template, "head" means the instance's own head.
    EXPECT_EQ(guard->getComponent<Wiring>()->target.get(), world.findWithTag("Helmet"));
    // The head sits at x 0 inside the template and the instance at x 10, so its world position has
    // x 10.
    EXPECT_FLOAT_EQ(controller->target->transform().position().x, 10.0f);
}

TEST_F(SceneLoaderTest, ClonesAreNamedAfterTheirTemplateAndPlacedInTheWorld) {
    // An empty scene, so the two clones are the only objects that can carry the EnemyRoot tag
    // counted below.
    content.scene("Main", "[]");
    scenes().loadNow("Main");
    GameObject* first = scenes().templates().instantiate(world, {"Soldier"}, {5, 0, 5}, glm::quat(1, 0, 0, 0));
    GameObject* second = scenes().templates().instantiate(world, {"Soldier"}, {9, 0, 9}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name(), "Soldier(Clone)");
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 2);
    // Each clone's references point into itself.
    EXPECT_EQ(second->getComponent<Wiring>()->target->transform().parent(), &second->transform());
    EXPECT_FLOAT_EQ(second->getComponent<Wiring>()->target->transform().position().y, 1.7f);
}

struct BadFile {
    // GoogleTest prints the parameter with this when a case fails, in place of its raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const BadFile& c) { return os << c.name; }
    // Also becomes the last part of the test's name, so it has to be unique and made of letters
    // and digits.
    const char* name;
    const char* objects;     // the scene's "objects" value, or a whole file when raw is true
    const char* expected;    // a fragment of the message
    bool raw = false;
};

class SceneLoaderErrors : public SceneLoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneLoaderErrors, NameTheFileObjectAndFieldAndLoadNothing) {
    const BadFile& bad = GetParam();
    // A raw case replaces the whole file, which is the way to break the JSON outside the "objects"
    // value.
    if (bad.raw) content.write("scenes/Main.json", bad.objects);
    else content.scene("Main", bad.objects);
    content.scene("Second", R"([{"name": "Survivor"}])");
    // A good scene has to be active first, or the checks at the end could not tell a kept scene
    // from an empty world.
    scenes().loadNow("Second");
    try {
        scenes().loadNow("Main");
        // Reached only if loadNow returns. FAIL also leaves the test at once, so the checks below
        // don't run on a world that was wrongly replaced.
        FAIL() << "the bad file loaded";
    } catch (const ContentError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Main.json"), std::string::npos) << message;
        EXPECT_NE(message.find(bad.expected), std::string::npos) << message;
    }
    EXPECT_TRUE(world.find("Survivor"));
    EXPECT_EQ(scenes().activeSceneName(), "Second");
    // In UnknownComponent, "Half" is a sound object listed before the bad one. A loader that built
    // objects while still reading would leave it behind.
    EXPECT_FALSE(world.find("Half"));
}

// Columns count from 1: in MalformedJson the second comma after "Half" is character 48.
// PathTraversalTemplate names a path that leads to scenes/Second.json, which the test has written,
// and it must still be refused as a template. DuplicateId blames the second user of the id, object
// B.
INSTANTIATE_TEST_SUITE_P(
    Scene, SceneLoaderErrors,
    ::testing::Values(
        BadFile{"MalformedJson", R"({"scene": "Main", "objects": [ {"name": "Half",, } ]})",
                "malformed JSON at line 1, column 48", true},
        BadFile{"UnknownComponent", R"([{"name": "Half"}, {"name": "A", "components": [{"type": "Warp"}]}])",
                "object \"A\": component \"Warp\": unknown component type"},
        BadFile{"UnknownField", R"([{"name": "A", "components": [{"type": "Wiring", "fields": {"cuont": 1}}]}])",
                "object \"A\": component \"Wiring\": unknown field \"cuont\""},
        BadFile{"UnknownObjectKey", R"([{"name": "A", "positoin": [0, 0, 0]}])", "object \"A\": unknown field \"positoin\""},
        BadFile{"WrongType", R"([{"name": "A", "components": [{"type": "Wiring", "fields": {"count": "many"}}]}])",
                "component \"Wiring\": field \"count\": expected"},
        BadFile{"WrongPoseType", R"([{"name": "A", "position": [1, 2]}])", "object \"A\": field \"position\""},
        BadFile{"MissingReference", R"([{"name": "A", "components": [{"type": "Wiring", "fields": {"target": "ghost"}}]}])",
                "field \"target\": no object with id \"ghost\""},
        BadFile{"WrongKindOfReference", R"([{"id": "plain", "name": "B"},
                 {"name": "A", "components": [{"type": "Wiring", "fields": {"peer": "plain"}}]}])",
                "field \"peer\": object \"plain\" has no component of the kind this field takes"},
        BadFile{"DuplicateId", R"([{"id": "x", "name": "A"}, {"id": "x", "name": "B"}])",
                "object \"B\" (id \"x\"): field \"id\": duplicate id \"x\""},
        BadFile{"MissingTemplate", R"([{"template": "Tank", "id": "t"}])", "no template named \"Tank\""},
        BadFile{"TemplateFieldMissing", R"([{"name": "A", "components": [{"type": "Wiring", "fields": {"spawn": "Tank"}}]}])",
                "field \"spawn\": no template named \"Tank\""},
        BadFile{"OverrideOfUnknownId", R"([{"template": "Soldier", "overrides": {"helmet": {"active": false}}}])",
                "override \"helmet\": the template has no object with that id"},
        BadFile{"PathTraversalTemplate", R"([{"template": "../scenes/Second"}])", "no template named"},
        BadFile{"NotAList", R"({"name": "A"})", "field \"objects\": expected a list"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SceneLoaderTest, ObjectsWakeWithTheirOwnSceneActive) {
    content.scene("Main", R"([{"name": "A"}])");
    content.scene("Second", R"([{"name": "W", "components": [{"type": "SceneWitness"}]}])");
    // Loading Main first makes the check mean something: if the active name changed only after the
    // objects woke, the witness would note "Main".
    scenes().loadNow("Main");
    scenes().loadNow("Second");
    EXPECT_EQ(SceneWitness::sawScene, "Second");
}

TEST_F(SceneLoaderTest, EveryProblemIsReportedAtOnce) {
    // Two separate faults, a number as a tag and an unknown component type, have to appear in one
    // message, so the load may not stop at object A.
    content.scene("Main", R"([{"name": "A", "tag": 1}, {"name": "B", "components": [{"type": "Nope"}]}])");
    try {
        scenes().loadNow("Main");
        FAIL();
    } catch (const ContentError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("object \"A\""), std::string::npos);
        EXPECT_NE(message.find("object \"B\""), std::string::npos);
    }
}

TEST_F(SceneLoaderTest, TemplateThatContainsItselfIsAnError) {
    // Expanding Loop needs Loop again, without end, so the loader has to notice the cycle and
    // throw.
    content.templ("Loop", R"({"name": "L", "children": [{"template": "Loop"}]})");
    content.scene("Main", R"([{"template": "Loop"}])");
    EXPECT_THROW(scenes().loadNow("Main"), ContentError);
}

} // namespace
} // namespace vellorin
