// The mission map on the game's own scene: which place variant each mission shows for a save, taps on locked,
// open and current places and on the map itself, the glides, and Play with its loading read-out, both for a
// mission scene that cannot be loaded (missing or damaged: the map comes back) and for one that loads.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <glm/geometric.hpp>

#include "FrontendFixture.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontend/MissionActivator.h"
#include "frontend/MissionSelection_CS.h"
#include "frontend/TM.h"

namespace vellorin::testing {
namespace {

// Drives the MissionSelection scene with scripted touches and stepped frames, then reads the
// result from scene objects, saved flags, the camera and the log. A test stores its cleared
// missions first and then calls open(), because the place variants are chosen as the scene starts.
// The helpers turn a mission number into a place, the place into a screen point and the point into
// a tap, so each tap depends on where the camera is at that moment. Derived fixtures add saves or
// missions as parameters, or start the world on other content.
class MissionMapTest : public FrontendWorld {
protected:
    explicit MissionMapTest(const std::filesystem::path& content = VELLORIN_CONTENT_DIR) : FrontendWorld(content) {}

    // The one step after loading lets the components run their first frame, so tests can read the
    // variants and the header straight away. It may be called again within a test; play_ then
    // refers to the newly loaded scene's button.
    void open() {
        scenes.loadNow("MissionSelection");
        step();
        play_ = world.findObjectOfType<MissionSelection_CS>();
    }
    MissionActivator& activator() {
        if (auto* a = world.findObjectOfType<MissionActivator>()) return *a;
        throw std::runtime_error("no MissionActivator");
    }
    // Variant 0 open, 1 closed, 2 current, of mission n (1..9).
    GameObject& variant(int kind, int n) {
        MissionActivator& a = activator();
        // Any kind other than 0 and 1 picks the current list. Missions count from 1 and the lists
        // from 0, so mission 9 reads index 8; at() throws for mission 10, and also for mission 0,
        // whose index wraps to a huge value.
        const auto& list = kind == 0 ? a.openPlaces : kind == 1 ? a.closedPlaces : a.currentPlaces;
        return *list.at(static_cast<std::size_t>(n - 1));
    }
    GameObject& openPlace(int n) { return variant(0, n); }
    GameObject& closedPlace(int n) { return variant(1, n); }
    GameObject& currentPlace(int n) { return variant(2, n); }
    // 'o', 'c' or 'x' (current) per mission, '-' when none or several variants show.
    std::string variants() {
        std::string out;
        for (int n = 1; n <= 9; ++n) {
            const bool o = openPlace(n).activeInHierarchy(), c = closedPlace(n).activeInHierarchy(),
                       x = currentPlace(n).activeInHierarchy();
            // The three bools add up as ints, so exactly one showing variant gives 1. An open and
            // a current variant showing together give 2 and print '-', which makes a doubled place
            // stand out in the compared string.
            out += (o + c + x != 1) ? '-' : o ? 'o' : c ? 'c' : 'x';
        }
        return out;
    }
    glm::vec2 placeOnScreen(GameObject& place) {
        // Aims 1.5 units above the place's origin, the same height the drag test uses for both of
        // its ends.
        const glm::vec2 p = onScreen(place.transform().position() + glm::vec3(0, 1.5f, 0));
        const bool visible = p.x > 0 && p.y > 0 && p.x < static_cast<float>(world.screen().width) &&
                             p.y < static_cast<float>(world.screen().height);
        // ADD_FAILURE records the failure and carries on. The ASSERT macros return without a
        // value, so they cannot be used in a function that returns a point.
        if (!visible) ADD_FAILURE() << place.name() << " is off screen at " << at(p);
        return p;
    }
    void tapPlace(GameObject& place) { play("at 0 tap " + at(placeOnScreen(place))); }
    // A screen point, in the lower left, whose ray meets open map ground from where the camera is now.
    glm::vec2 mapGround() {
        // Tries up to 10 rows of 15 points, 40 pixels apart, and takes the first whose nearest hit
        // is the object named "Map"; a place standing in front of the ground rules a point out.
        // The ray tests colliders, not UI, so this part of the screen has to stay free of the
        // briefing for tapMap() to reach the ground.
        for (float y = 120; y <= 480; y += 40)
            for (float x = 80; x <= 640; x += 40) {
                const auto hit = PhysicsWorld::of(world).raycast(camera().ScreenPointToRay(glm::vec2(x, y)));
                if (hit && hit->gameObject && hit->gameObject->name() == "Map") return {x, y};
            }
        throw std::runtime_error("no open ground on screen");
    }
    void tapMap() { play("at 0 tap " + at(mapGround())); }
    // Found while it shows at start; a locked place hides it later.
    MissionSelection_CS& playButton() {
        if (!play_) throw std::runtime_error("no Play button");
        return *play_;
    }
    TM& navigation() { return *object("Map").getComponent<TM>(); }
    LevelPlanesFuncs& funcsOf(GameObject& o) { return *o.getComponent<LevelPlanesFuncs>(); }
    // Both objects must show, so a false result proves that at least one is hidden, not that both
    // are.
    bool panelShown() { return shown("BriefingPanel") && shown("BriefingBackdrop"); }
    glm::vec3 eye() { return camera().transform().position(); }

    // Set by open(). A Ref turns empty once its object is destroyed, so after the map scene has
    // been left playButton() throws instead of handing out a dead component.
    Ref<MissionSelection_CS> play_;
};

// Missions in cleared and current count from 1, while the activator's currentOpenMission counts
// from 0, hence the minus one in the test. The variants string has one letter per mission, in the
// format of variants().
struct SaveCase {
    const char* name;
    std::vector<int> cleared;
    const char* variants;
    int current;
};

class MapStateTest : public MissionMapTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(MapStateTest, EachMissionShowsOneVariantAndTheBlinkerMarksTheCurrentOne) {
    for (int n : GetParam().cleared) prefs.setString(prefkeys::levelClear(n), prefkeys::cleared);
    open();
    EXPECT_EQ(variants(), GetParam().variants);
    EXPECT_EQ(activator().currentOpenMission, GetParam().current - 1);
    const glm::vec3 blinker = object("RadarBlinker").transform().position();
    EXPECT_EQ(blinker, currentPlace(GetParam().current).transform().position());
    EXPECT_EQ(currentPlace(GetParam().current).name(), "Level" + std::to_string(GetParam().current));
    EXPECT_EQ(currentPlace(GetParam().current).tag(), "MissionPlace");
}

// With 1, 2 and 5 cleared, mission 3 is the first uncleared one and becomes current, 4 stays
// closed, and 5 is open although it lies beyond the gap: "ooxcocccc". With all nine cleared there
// is no uncleared mission to pick, and the first place stays the current one.
INSTANTIATE_TEST_SUITE_P(Saves, MapStateTest,
                         ::testing::Values(SaveCase{"Fresh", {}, "xcccccccc", 1},
                                           SaveCase{"FirstThreeCleared", {1, 2, 3}, "oooxccccc", 4},
                                           SaveCase{"EightCleared", {1, 2, 3, 4, 5, 6, 7, 8}, "oooooooox", 9},
                                           SaveCase{"AllNineKeepTheFirst", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "xoooooooo", 1},
                                           SaveCase{"GapCountsFromTheFirstUncleared", {1, 2, 5}, "ooxcocccc", 3}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MissionMapTest, AFreshSaveGetsNineFalseFlagsAndTheFirstMissionIsCaught) {
    open();
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(prefs.getString(prefkeys::levelClear(n)), "false") << n;
    // The logged index counts from 0, so 0 is mission 1. The count of one also shows that the
    // search does not report again for the other uncleared missions.
    EXPECT_EQ(log.count("caught current open mission: 0"), 1u);
    EXPECT_TRUE(activator().gotNextOpenMission);
}

TEST_F(MissionMapTest, FlagsAreLeftAloneOnceTheFirstMissionIsWonAndOnlyLowerCaseTrueCounts) {
    clear({1});
    prefs.setString(prefkeys::levelClear(2), "True");
    open();
    EXPECT_EQ(prefs.getString(prefkeys::levelClear(2)), "True");
    // On a fresh save all nine flags are written as "false". Here mission 1 is already won, so the
    // key of mission 3 must stay absent, and mission 2, stored as "True", counts as uncleared and
    // is the current one.
    EXPECT_FALSE(prefs.hasKey(prefkeys::levelClear(3)));
    EXPECT_EQ(variants(), "oxccccccc");
}

TEST_F(MissionMapTest, AllNineClearedCatchesNothing) {
    clear({1, 2, 3, 4, 5, 6, 7, 8, 9});
    open();
    EXPECT_FALSE(log.contains("caught current open mission"));
    // With everything cleared currentOpenMission is 0, just as on a fresh save, so this flag is
    // what tells the two apart.
    EXPECT_FALSE(activator().gotNextOpenMission);
}

// Which places are active depends on the save; none of them is ground, so no save makes the map bake.
TEST_F(MissionMapTest, NoSaveMakesTheMapBakeANavigationMesh) {
    // The saves build on each other, since nothing resets the preferences between passes: each
    // list must contain the one before it. The log is not cleared either, so a late pass also
    // covers the earlier ones.
    for (const std::vector<int>& cleared : {std::vector<int>{}, {1, 2, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9}}) {
        for (int n : cleared) clear({n});
        open();
        EXPECT_FALSE(NavMeshWorld::of(world).hasMesh()) << cleared.size() << " missions cleared";
        EXPECT_FALSE(log.contains("navigation")) << cleared.size() << " missions cleared";
    }
}

TEST_F(MissionMapTest, TheScreenStartsIdleWithItsHeaderTyped) {
    open();
    EXPECT_EQ(text("MapHeader"), "SELECT YOUR MISSION");
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(shown("RadarBlinker"));
    EXPECT_TRUE(navigation().enabled());
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(MissionMapTest, TappingTheCurrentPlaceOpensItsBriefingWithPlay) {
    open();
    tapPlace(currentPlace(1));
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(text("MissionName"), "Mission 1: Northside Post");
    EXPECT_NE(text("MissionBriefing").find("north security post"), std::string::npos);
    EXPECT_EQ(object("MissionPicture").getComponent<Image>()->sprite.name, "MissionCard1");
    EXPECT_TRUE(shown("PlayButton"));
    EXPECT_FALSE(shown("FadedPlayButton"));
    EXPECT_FALSE(shown("RadarBlinker"));
    EXPECT_FALSE(navigation().enabled()) << "no map panning while a place is focused";
    const glm::vec3 place = currentPlace(1).transform().position();
    // The spinner takes x and z from the place but has a fixed height of 0.022, whatever the
    // height of the place itself.
    EXPECT_EQ(object("Spinner").transform().position(), glm::vec3(place.x, 0.022f, place.z));
    EXPECT_EQ(playButton().LevelSelected, "Level1");
}

// Once the mission before is won, the next mission's place is current and its Play loads that mission.
struct NextMission {
    int mission;
    const char* holds; // a word of its briefing that names what the scene holds
};

class NextMissionOnTheMap : public MissionMapTest, public ::testing::WithParamInterface<NextMission> {};

TEST_P(NextMissionOnTheMap, PlayOnTheCurrentPlaceLoadsItsMission) {
    // Clearing every mission below the tested one makes it the first uncleared and so the current
    // place; for mission 8 that is 1 to 7.
    for (int n = 1; n < GetParam().mission; ++n) prefs.setString(prefkeys::levelClear(n), prefkeys::cleared);
    open();
    tapPlace(currentPlace(GetParam().mission));
    EXPECT_NE(text("MissionBriefing").find(GetParam().holds), std::string::npos) << text("MissionBriefing");
    run(0.3f);
    play("at 0 tap \"PlayButton\"");
    const std::string mission = "Level" + std::to_string(GetParam().mission);
    // Steps until the scene changes, 600 frames at most. Running out of frames does not fail here;
    // the comparison after the loop does that.
    for (int frames = 600; frames > 0 && scenes.activeSceneName() != mission; --frames) step();
    EXPECT_EQ(scenes.activeSceneName(), mission);
}

INSTANTIATE_TEST_SUITE_P(Missions, NextMissionOnTheMap,
                         ::testing::Values(NextMission{2, "jeep"}, NextMission{3, "Villagers"}, NextMission{8, "dog"},
                                           NextMission{9, "lock"}),
                         [](const auto& test) { return "Mission" + std::to_string(test.param.mission); });

TEST_F(MissionMapTest, TheCurrentPlacesGlideStopsAfterASecondAnOpenPlacesOnlyOnArrival) {
    clear({1, 2});
    open();
    tapPlace(currentPlace(3));
    LevelPlanesFuncs& current = funcsOf(currentPlace(3));
    EXPECT_TRUE(current.lerpCamera);
    run(1.0f);
    EXPECT_FALSE(current.lerpCamera);
    // The glide flag is already off while the camera is still more than 0.1 from its target, so
    // time ended this glide, not arrival.
    EXPECT_GT(glm::distance(eye(), current.cameraAboveMe), 0.1f) << "stopped short by the one-second limit";

    // Closes the briefing and gives the camera three seconds to glide back, so that place 2 is
    // tapped from the overview and not from above place 3.
    tapMap();
    run(3.0f);
    tapPlace(openPlace(2));
    LevelPlanesFuncs& opened = funcsOf(openPlace(2));
    EXPECT_EQ(playButton().LevelSelected, "Level2");
    run(1.0f);
    // At the moment when the current place's glide had ended, the open place's is still running.
    // It has no time limit and stops once the camera is within reach of cameraAboveMe.
    EXPECT_TRUE(opened.lerpCamera);
    run(3.0f);
    EXPECT_FALSE(opened.lerpCamera);
    EXPECT_LT(glm::distance(eye(), opened.cameraAboveMe), 0.1f);
}

TEST_F(MissionMapTest, ALockedPlaceShowsItsBriefingWithTheFadedPlayAndKeepsTheChosenMission) {
    clear({1});
    open();
    // Choosing mission 1 first gives LevelSelected a known value. The locked place 4 must then
    // change the briefing but leave "Level1" in place, or Play could later start a mission that is
    // still locked.
    tapPlace(openPlace(1));
    run(3.0f);
    tapMap();
    run(3.0f);
    tapPlace(closedPlace(4));
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(text("MissionName"), "Mission 4: Cadet Camp");
    EXPECT_FALSE(shown("PlayButton"));
    EXPECT_TRUE(shown("FadedPlayButton"));
    EXPECT_EQ(playButton().LevelSelected, "Level1");
    const glm::vec3 place = closedPlace(4).transform().position();
    EXPECT_EQ(object("Spinner").transform().position(), glm::vec3(place.x, 0.022f, place.z));

    play("at 0 tap \"FadedPlayButton\"");
    run(1.0f);
    EXPECT_FALSE(playButton().asyncvar) << "the faded button loads nothing";
    EXPECT_EQ(scenes.activeSceneName(), "MissionSelection");
}

// Each object keeps its own glide: a second place tapped mid-glide does not stop the first one, so the camera
// settles between the two and neither glide ends.
TEST_F(MissionMapTest, ASecondOpenPlaceTappedMidGlideLeavesBothGlidesRunning) {
    clear({1, 2, 3});
    open();
    tapPlace(openPlace(2));
    // No time is run between the taps beyond what the taps take, so the first glide is still
    // going. Both places have to be open ones: a current place's glide would end by itself after a
    // second.
    tapPlace(openPlace(1));
    run(3.0f);
    EXPECT_TRUE(funcsOf(openPlace(1)).lerpCamera);
    EXPECT_TRUE(funcsOf(openPlace(2)).lerpCamera);
    EXPECT_GT(glm::distance(eye(), funcsOf(openPlace(1)).cameraAboveMe), 0.1f);
    EXPECT_GT(glm::distance(eye(), funcsOf(openPlace(2)).cameraAboveMe), 0.1f);
    EXPECT_EQ(playButton().LevelSelected, "Level1") << "the briefing follows the last tap";
}

TEST_F(MissionMapTest, TappingTheMapClosesTheBriefingAndGivesPanningBack) {
    open();
    // The map object has a LevelPlanesFuncs of its own, whose cameraAboveMe is the overview the
    // camera returns to.
    const glm::vec3 overview = funcsOf(object("Map")).cameraAboveMe;
    tapPlace(currentPlace(1));
    run(2.0f);
    // An ASSERT, because the return glide proves nothing unless the camera has first moved well
    // away from the overview.
    ASSERT_GT(glm::distance(eye(), overview), 5.0f);
    tapMap();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(shown("Spinner"));
    EXPECT_TRUE(shown("RadarBlinker"));
    EXPECT_TRUE(navigation().enabled());
    // The tap on the map uses up the arming, so the map stays deaf until a place is tapped again.
    EXPECT_FALSE(LevelPlanesFuncs::clickeallowed);
    run(3.0f);
    EXPECT_LT(glm::distance(eye(), overview), 0.5f);
}

TEST_F(MissionMapTest, TheMapIgnoresTapsUntilAPlaceHasBeenTapped) {
    open();
    GameObject* panel = world.find("BriefingBackdrop");
    ASSERT_EQ(panel, nullptr);
    // A map tap needs two things: the briefing showing and clickeallowed set. This test supplies
    // the first without the second, and the next test does the reverse.
    funcsOf(object("Map")).canvasMain->setActive(true); // the briefing up without any place tapped
    const glm::vec3 before = eye();
    tapMap();
    run(0.5f);
    EXPECT_TRUE(shown("BriefingPanel")) << "the release was not armed";
    EXPECT_EQ(eye(), before);
    EXPECT_FALSE(funcsOf(object("Map")).lerpCamera);
}

TEST_F(MissionMapTest, TheMapIgnoresTapsWhileTheBriefingIsClosed) {
    open();
    LevelPlanesFuncs::clickeallowed = true; // armed, as after a place press
    tapMap();
    run(0.5f);
    EXPECT_FALSE(funcsOf(object("Map")).lerpCamera);
    // An ignored tap must not use up the arming; the flag is cleared when the map really closes
    // the briefing.
    EXPECT_TRUE(LevelPlanesFuncs::clickeallowed);
}

TEST_F(MissionMapTest, APressOnOnePlaceReleasedOnAnotherDoesNothing) {
    clear({1});
    open();
    const glm::vec2 from = onScreen(openPlace(1).transform().position() + glm::vec3(0, 1.5f, 0));
    const glm::vec2 to = onScreen(currentPlace(2).transform().position() + glm::vec3(0, 1.5f, 0));
    // Press and release land on different places, and a tap counts only when both fall on the same
    // one. Both places are ones that would open the briefing if tapped properly.
    play("at 0 drag " + at(from) + " to " + at(to) + " over 0.3");
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(shown("RadarBlinker"));
}

TEST_F(MissionMapTest, ATouchOnTheBriefingIsNotATapOnTheMapBelowIt) {
    open();
    tapPlace(currentPlace(1));
    run(2.0f);
    // The place tap has armed the map and the briefing is up, so both conditions for closing it
    // hold. Only the UI taking the touch first keeps the panel open.
    play("at 0 tap \"MissionBriefing\"");
    EXPECT_TRUE(panelShown());
}

// The game's content with the first mission's scene cut short, as a damaged download would leave it.
std::filesystem::path contentWithDamagedMission() {
    return contentCopy("damaged-mission", [](const std::filesystem::path& root) {
        const auto file = root / "scenes" / "Level1.json";
        std::string text;
        {
            // The inner block closes the reader before the same file is opened for truncation;
            // truncating first would leave nothing to read.
            std::ifstream in(file);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        // Half of the text leaves the outermost JSON bracket unclosed, so the file exists but
        // cannot be parsed. The temporary stream is flushed and closed at the end of this
        // statement, before the content is used.
        std::ofstream(file, std::ios::trunc) << text.substr(0, text.size() / 2);
    });
}

struct Unloadable {
    const char* name;
    // A function pointer and not a path, so the content directory is prepared when a test is
    // constructed and not while the suite is being registered.
    std::filesystem::path (*content)();
};

class MissionMapUnloadableTest : public MissionMapTest, public ::testing::WithParamInterface<Unloadable> {
protected:
    // GetParam() is static and gtest sets the parameter before it builds the fixture, so it can be
    // used here although the WithParamInterface base is constructed after MissionMapTest.
    MissionMapUnloadableTest() : MissionMapTest(GetParam().content()) {}
    std::size_t failures() {
        std::size_t n = 0;
        // Adds 1 for each matching line. The log is kept through the whole test, so the number is
        // the total of failed tries so far.
        for (const std::string& line : log.lines()) n += line.find("cannot load scene \"Level1\"") != std::string::npos;
        return n;
    }
    // Checks everything that Play changes on its way into a load. It runs after the first and the
    // second failure, which catches a retry that leaves part of the loading state behind.
    void expectTheMapHandedBack() {
        EXPECT_EQ(scenes.activeSceneName(), "MissionSelection");
        EXPECT_FALSE(LevelPlanesFuncs::isPlayClicked);
        EXPECT_FALSE(shown("LoadingOverlay")) << "no overlay left frozen at " << text("LoadingText");
        EXPECT_FALSE(shown("LoadingBarGroup"));
        EXPECT_TRUE(shown("Foji"));
        EXPECT_TRUE(shown("PlayGlow"));
        EXPECT_TRUE(object("PlayButton").getComponent<Button>()->enabled());
        EXPECT_TRUE(object("PlayButton").getComponent<Image>()->enabled());
        EXPECT_EQ(text("MapHeader"), "THIS MISSION COULD NOT BE LOADED");
    }
};

TEST_P(MissionMapUnloadableTest, PlayOnAMissionThatCannotBeLoadedHandsTheMapBackWithAShortMessage) {
    open();
    tapPlace(currentPlace(1));
    run(0.3f);
    play("at 0 tap \"PlayButton\"");
    EXPECT_TRUE(panelShown()) << "the Play tap is not also a tap on the map below it";
    run(1.0f);
    EXPECT_EQ(failures(), 1u);
    expectTheMapHandedBack();
    EXPECT_TRUE(panelShown()) << "the briefing stays where the player left it";

    tapPlace(closedPlace(2));
    run(0.3f);
    EXPECT_TRUE(shown("FadedPlayButton")) << "places answer taps again";
    tapMap();
    run(0.5f);
    EXPECT_FALSE(panelShown()) << "the map answers taps again";
    EXPECT_TRUE(shown("RadarBlinker"));
    // The locked place replaced Play with the faded button, so the current place has to be tapped
    // again before a second try is possible.
    tapPlace(currentPlace(1));
    run(0.3f);
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(shown("PlayButton"));
    play("at 0 tap \"PlayButton\"");
    run(1.0f);
    // One failure per Play tap. A total of 1 would mean the second tap was ignored, and more than
    // 2 that a failed load is tried or reported repeatedly.
    EXPECT_EQ(failures(), 2u) << "Play tries again";
    expectTheMapHandedBack();
}

INSTANTIATE_TEST_SUITE_P(Scenes, MissionMapUnloadableTest,
                         ::testing::Values(Unloadable{"Missing", contentWithoutMissions},
                                           Unloadable{"Damaged", contentWithDamagedMission}),
                         [](const ::testing::TestParamInfo<Unloadable>& param) { return param.param.name; });

TEST_F(MissionMapTest, TheLoadingReadOutShowsWholePercentsAndScalesTheBar) {
    open();
    auto load = std::make_shared<AsyncOperation>();
    load->progress = 0.456f;
    // A hand-made operation stands in for a real load, so its progress stays exactly where the
    // test put it while the button reads it in the next step.
    playButton().asyncvar = load;
    step();
    // 0.456 is 45.6 percent and is cut to 45, not rounded to 46. The bar uses the cut value too,
    // so its x scale is 0.45 and not 0.456.
    EXPECT_EQ(playButton().Loadingtext->text, "45%");
    EXPECT_FLOAT_EQ(playButton().LoadingBar->transform().localScale().x, 0.45f);
    EXPECT_FLOAT_EQ(playButton().LoadingBar->transform().localScale().y, 1.0f);
}

TEST_F(MissionMapTest, TheBackKeyLeadsToTheStore) {
    open();
    play("at 0 key Escape");
    EXPECT_EQ(SceneManager::of(world).activeSceneName(), "Store");
}

TEST_F(MissionMapTest, PlaceListsOfDifferentLengthsAreReportedAndTheRestStillWorks) {
    GameObject& holder = world.createObject("ShortMap");
    // Kept inactive while the lists are filled, since the activator reads them as soon as it
    // wakes.
    holder.setActive(false);
    auto& a = holder.addComponent<MissionActivator>();
    GameObject& open1 = world.createObject("Open1");
    GameObject& closed1 = world.createObject("Closed1");
    GameObject& closed2 = world.createObject("Closed2");
    a.openPlaces = {&open1, &world.createObject("Open2")};
    a.closedPlaces = {&closed1, &closed2};
    a.currentPlaces = {};
    holder.setActive(true);
    EXPECT_TRUE(log.contains(
        "MissionActivator on \"ShortMap\": openPlaces, closedPlaces and currentPlaces have 2, 2 and 0 entries"));
    // On a fresh save mission 1 is current, so its open and closed variants are hidden even though
    // the empty currentPlaces has nothing to show for it. Mission 2 is locked, so closed2 stays.
    EXPECT_FALSE(open1.activeSelf());
    EXPECT_FALSE(closed1.activeSelf()) << "the current mission's closed variant still goes";
    EXPECT_TRUE(closed2.activeSelf());
}

class MissionMapLoadTest : public MissionMapTest {
protected:
    MissionMapLoadTest() : MissionMapTest(contentWithStandIns()) {}
};

TEST_F(MissionMapLoadTest, PlayLoadsTheChosenMissionInTheBackground) {
    clear({1, 2});
    open();
    tapPlace(currentPlace(3));
    run(0.3f);
    // Queues the tap without stepping, unlike the fixture's play(), so that the loop below sees
    // each frame of the load.
    ASSERT_TRUE(InputScript::of(world).play("at 0 tap \"PlayButton\""));
    std::vector<std::string> readings;
    for (int i = 0; i < 20; ++i) {
        step();
        // Must come before playButton(): once the scene has switched, play_ is empty and the call
        // would throw.
        if (scenes.activeSceneName() != "MissionSelection") break;
        if (playButton().asyncvar) readings.push_back(text("LoadingText"));
    }
    EXPECT_EQ(scenes.activeSceneName(), "Level3");
    EXPECT_TRUE(shown("Level3StandIn"));
    EXPECT_EQ(readings, (std::vector<std::string>{"0%", "30%", "60%"})) << "one reading a frame until the switch";
    EXPECT_TRUE(shown("TouchHandler")) << "the touch dispatcher outlives the map";
}

TEST_F(MissionMapLoadTest, TheBackKeyLoadsTheStore) {
    open();
    play("at 0 key Escape");
    EXPECT_EQ(scenes.activeSceneName(), "Store");
}

} // namespace
} // namespace vellorin::testing
