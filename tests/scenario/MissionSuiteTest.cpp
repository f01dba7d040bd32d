// The checks every mission scene of content/ runs (MissionCheck), one row per mission: the scene passes
// `vellorin check`; its points lie on the walkable surface and can be walked to; before the first shot its
// patrollers get to their points and its vehicles get on; after it every alert soldier fires, assault soldiers
// get to their attack points and the waves come in. What a mission adds beyond these has its own test.
// A small broken scene (tests/fixtures/missioncheck) shows that a soldier who cannot reach his point fails.
#include "scenario/MissionCheck.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "engine/physics/Collider.h"
#include "qa/Sight.h"
#include "scenario/MissionWorld.h"

namespace vellorin::testing {
namespace {

struct MissionRow {
    friend std::ostream& operator<<(std::ostream& os, const MissionRow& r) { return os << r.scene; }
    const char* scene;
    // The enemy the first shot drops, when one would otherwise end the mission before the check has seen every
    // soldier fire (a guard dog's bite is lethal); none: the first shot goes into the sky.
    const char* firstShotAt = nullptr;
};

const MissionRow missions[] = {
    {"Level1"},
    {"Level2"},
    {"Level3"},
    {"Level4"},
    {"Level5"},
    {"Level6"},
    {"Level7"},
    {"Level8", "Dog"},
    {"Level9", "Dog"},
};

std::string lines(const std::vector<std::string>& problems) {
    std::string text;
    for (const auto& p : problems) text += "  " + p + "\n";
    return text;
}

class MissionSuite : public MissionWorld, public ::testing::WithParamInterface<MissionRow> {
protected:
    MissionSuite() : MissionWorld(VELLORIN_CONTENT_DIR) {}

    // A returning player with the heaviest armour, so the alerted mission gives the check time to watch, past
    // the briefing by its skip button.
    void begin() {
        prefs.setString(prefkeys::FirstTime, "False");
        prefs.setInt(prefkeys::ArmourEquipped, 4);
        prefs.setInt(prefkeys::GunEquipped, 0);
        scenes.loadNow(GetParam().scene);
        step();
        skipBriefing();
    }
    // The first shot, into the sky, so it alerts everyone and strikes no one; or at the row's enemy.
    void firstShot() {
        const glm::vec3 eye = object("FPSCamera").transform().position();
        GameObject* at = GetParam().firstShotAt ? world.find(GetParam().firstShotAt) : nullptr;
        GameObject* part = at ? colliderUnder(at->transform()) : nullptr;
        aimAt(part ? Sight::centreOf(*part) : eye + glm::vec3(0.0f, 40.0f, 100.0f));
        tapFire();
    }
    static GameObject* colliderUnder(Transform& under) {
        for (Transform* child : under.children()) {
            if (child->gameObject().getComponent<Collider>()) return &child->gameObject();
            if (GameObject* found = colliderUnder(*child)) return found;
        }
        return nullptr;
    }
    void expectNone(const std::vector<std::string>& problems, const char* step) {
        EXPECT_TRUE(problems.empty()) << GetParam().scene << ", " << step << ":\n" << lines(problems);
    }
};

TEST_P(MissionSuite, PassesTheContentCheck) {
    CommandLine line;
    line.mode = CommandLine::Mode::Check;
    line.content = VELLORIN_CONTENT_DIR;
    line.checkScenes = {GetParam().scene};
    std::ostringstream out, err;
    EXPECT_EQ(runContentCheck(line, out, err), 0) << err.str();
    EXPECT_NE(out.str().find(std::string("ok: scene ") + GetParam().scene + "\n"), std::string::npos) << out.str();
}

TEST_P(MissionSuite, EveryEnemyUpAtTheStartShowsHisHeadAndBodyToTheRifle) {
    begin();
    expectNone(MissionCheck(world).inSight(object("FPSCamera").transform().position()), "in sight of the rifle");
}

TEST_P(MissionSuite, EveryPointLiesOnTheWalkableSurfaceWithinReach) {
    begin();
    expectNone(MissionCheck(world).pointsOnTheMesh(), "the points on the mesh");
}

TEST_P(MissionSuite, BeforeTheFirstShotPatrolsAndVehiclesGetWhereTheyAreSent) {
    begin();
    MissionCheck check(world);
    std::vector<std::string> problems = check.patrolsReached();
    for (auto& p : check.vehiclesMove(5.0f)) problems.push_back(std::move(p));
    expectNone(problems, "before the first shot");
}

TEST_P(MissionSuite, AfterTheFirstShotEveryAlertSoldierFiresAndTheWavesComeIn) {
    begin();
    MissionCheck check(world);
    std::vector<std::string> problems = check.alertedFire([&] { firstShot(); }, 25.0f);
    for (auto& p : check.wavesArrive(60.0f)) problems.push_back(std::move(p));
    expectNone(problems, "after the first shot");
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionSuite, ::testing::ValuesIn(missions));

// The check on a scene built to fail it: "Penned" is sent into a walled pen nothing leads into, "Free" walks
// the open ground. Only the penned soldier is named, for both his unwalkable point and his failed arrival.
class MissionCheckOnABrokenScene : public ::testing::Test {
protected:
    MissionCheckOnABrokenScene() : scenes(setUpWorld(world, VELLORIN_TEST_FIXTURES "/missioncheck")) {
        MissionState::reset();
        registerGameTypes(TypeRegistry::global());
        load("Pen");
    }
    void load(const std::string& scene) {
        scenes.loadNow(scene);
        world.step(frame);
    }
    ~MissionCheckOnABrokenScene() override { MissionState::reset(); }

    static bool names(const std::vector<std::string>& problems, const std::string& who, const std::string& what) {
        return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find('"' + who + '"') != std::string::npos && p.find(what) != std::string::npos;
        });
    }

    World world;
    SceneManager& scenes;
};

TEST_F(MissionCheckOnABrokenScene, APointInsideAWalledPenCannotBeWalkedTo) {
    const auto problems = MissionCheck(world).pointsOnTheMesh();
    EXPECT_TRUE(names(problems, "Penned", "patrol point \"PenPoint\"")) << lines(problems);
    EXPECT_TRUE(names(problems, "Penned", "cannot be walked to")) << lines(problems);
    EXPECT_FALSE(names(problems, "Free", "")) << lines(problems);
    EXPECT_EQ(problems.size(), 1u) << lines(problems);
}

TEST_F(MissionCheckOnABrokenScene, ASoldierSentIntoThePenNeverArrivesAndIsNamed) {
    const auto problems = MissionCheck(world).patrolsReached();
    ASSERT_EQ(problems.size(), 1u) << lines(problems);
    EXPECT_TRUE(names(problems, "Penned", "never reached patrol point \"PenPoint\"")) << lines(problems);
}

// Eight guards and a wave of three behind a trigger: under the trigger's own name the wave comes in once two
// guards are down; under a name no wave rule knows it never does, and the check names it and its men.
TEST_F(MissionCheckOnABrokenScene, AWaveComesInAsTheGuardsFall) {
    load("Waves");
    const auto problems = MissionCheck(world).wavesArrive(10.0f);
    EXPECT_TRUE(problems.empty()) << lines(problems);
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 9) << "two guards fell, three men came";
}

TEST_F(MissionCheckOnABrokenScene, ATriggerThatNeverFiresIsNamedWithTheMenItHoldsBack) {
    load("DeadWaves");
    const auto problems = MissionCheck(world).wavesArrive(10.0f);
    EXPECT_TRUE(names(problems, "Third 3 Instantiater", "never brought its wave in")) << lines(problems);
    for (const char* man : {"Reinforcement1", "Reinforcement2", "Reinforcement3"})
        EXPECT_TRUE(names(problems, man, "never came in")) << lines(problems);
}

} // namespace
} // namespace vellorin::testing
