// Map panning: the shared touch dispatcher (touches, or the mouse standing in for them), the momentum a drag
// builds and its decay, the pan rectangle, pinches, double taps, and panning the real map by touch and mouse.
#include <gtest/gtest.h>

#include <sstream>

#include "FrontendFixture.h"
#include "engine/input/Input.h"
#include "frontend/TM.h"

namespace vellorin::testing {
namespace {

// Notes every event of the shared dispatcher as "begin 0 (x, y)".
class TouchProbe : public Component {
public:
    static void describe(Describe<TouchProbe>&) {}
    std::vector<std::string> seen;
    // Listening begins here and not on creation, so a test has to step once before the probe hears
    // anything.
    void Start() override {
        TouchHandler& h = TouchHandler::SharedHandler(world());
        listen(h.onTouchesBegin, "begin");
        listen(h.onTouchesMoved, "moved");
        listen(h.onTouchesStationary, "stationary");
        listen(h.onTouchesEnded, "ended");
        listen(h.onTouchesCancelled, "cancelled");
    }
    // The label is captured by value because the callback outlives this call. The component is
    // passed along as the listener's owner, which lets the dispatcher drop its entries when the
    // owner is destroyed.
    void listen(TouchHandler::EventList& list, std::string what) {
        TouchHandler::addListener(list, *this, [this, what](int id, glm::vec2 p) {
            std::ostringstream line;
            line << what << " " << id << " (" << p.x << ", " << p.y << ")";
            seen.push_back(line.str());
        });
    }
    // Hands over the events and empties the list, so the next call returns only what came later.
    std::vector<std::string> take() { return std::exchange(seen, {}); }
};

// A bare world with one camera and one map, without a scene, so the momentum and the edges can be
// checked as exact numbers. The camera starts inside the pan rectangle, where the clamp leaves it
// alone.
class MapNavigationTest : public FrontendWorld {
protected:
    MapNavigationTest() : input(Input::of(world)) {
        TypeRegistry::global().add<TouchProbe>("TouchProbe");
        GameObject& eye = world.createObject("Main Camera");
        // The tag marks this camera as the main one, which is what camera() asks for.
        eye.setTag("MainCamera");
        eye.addComponent<Camera>();
        eye.transform().setPosition({0, 40, -20});
        GameObject& map = world.createObject("Map");
        tm = &map.addComponent<TM>();
        tm->leftside = -30;
        tm->rightside = 30;
        tm->downside = -45;
        tm->upside = 12;
        // The first step starts the map, which then listens to the dispatcher. Without it the
        // first press of a test would go unheard.
        step();
    }
    glm::vec3 eye() { return camera().transform().localPosition(); }
    // A finger down at `from`, then moved in steps of `by` for `frames` frames; it stays down.
    void drag(glm::vec2 from, glm::vec2 by, int frames, int finger = 0) {
        // The press has a frame to itself, then each move has one, so `frames` is the number of
        // moves. Ten moves of 10 from x 400 end at 500.
        input.touchDown(finger, from);
        step();
        for (int i = 1; i <= frames; ++i) {
            input.touchMove(finger, from + by * static_cast<float>(i));
            step();
        }
    }

    Input& input;
    TM* tm = nullptr;
};

TEST_F(MapNavigationTest, ADragRightBuildsMomentumThatMovesTheCameraAgainstTheFinger) {
    drag({400, 300}, {10, 0}, 10);
    // The moves add up: ten of 10 pixels make 100.
    EXPECT_FLOAT_EQ(tm->Mag.x, 100.0f);
    EXPECT_FLOAT_EQ(tm->Mag.y, 0.0f);
    // Read after the drag, because the camera already moves while the momentum builds.
    const float x = eye().x;
    step();
    EXPECT_NEAR(eye().x - x, -100.0f * TM::panRate * frame, 1e-4f) << "2.5 units a second towards -x";
    EXPECT_FLOAT_EQ(tm->Mag.x, 100.0f) << "no decay before the first finger-up";
}

TEST_F(MapNavigationTest, AfterTheFirstLiftTheMomentumDecaysEveryFrameEvenInLaterDrags) {
    drag({400, 300}, {10, 0}, 10);
    input.touchUp(0, {500, 300});
    step();
    EXPECT_TRUE(tm->FingerUp);
    const float before = tm->Mag.x;
    step();
    // A frame takes away a share of the momentum and not a fixed amount, so it fades quickly at
    // first and then ever more slowly.
    EXPECT_NEAR(tm->Mag.x, before * (1.0f - TM::decayRate * frame), 1e-3f);
    run(3.0f);
    EXPECT_LT(tm->Mag.x, 0.05f * before);

    // At most 5 is left of the first drag and this one adds 100, yet the sum ends below 100
    // because every frame of the drag takes its share.
    drag({400, 300}, {10, 0}, 10);
    EXPECT_LT(tm->Mag.x, 100.0f) << "FingerUp stays set, so a new drag decays as it builds";
    EXPECT_GT(tm->Mag.x, 80.0f);
}

TEST_F(MapNavigationTest, ADragUpTheScreenMovesTheCameraBackOnZ) {
    drag({400, 300}, {0, 10}, 5);
    // The finger rises 10 pixels a frame, which is -10 when measured from the top, so five moves
    // give -50.
    EXPECT_FLOAT_EQ(tm->Mag.y, -50.0f) << "positions are measured from the top";
    const float z = eye().z;
    step();
    EXPECT_LT(eye().z, z);
}

TEST_F(MapNavigationTest, TwoFingersMovingStopTheCameraUntilEveryFingerIsUp) {
    drag({400, 300}, {10, 0}, 10);
    input.touchDown(1, {800, 300});
    step();
    // Both fingers move within one frame; that is what counts as a pinch and wipes out the
    // momentum of 100.
    input.touchMove(0, {520, 300});
    input.touchMove(1, {820, 300});
    step();
    EXPECT_TRUE(tm->zoom);
    EXPECT_EQ(tm->Mag, glm::vec2(0.0f));
    const glm::vec3 still = eye();
    // One finger moving alone during the pinch must not pan the map either.
    input.touchMove(0, {560, 300});
    step();
    input.touchUp(1, {820, 300});
    step();
    EXPECT_EQ(eye(), still);
    EXPECT_TRUE(tm->zoom) << "one finger still down";
    input.touchUp(0, {560, 300});
    // The end of the touch takes the first of these frames; by the second no finger is left and
    // the flag has cleared.
    step();
    step();
    EXPECT_FALSE(tm->zoom);
}

struct ClampCase {
    const char* name;
    glm::vec3 pushedTo;
    glm::vec3 putBack;
};

class MapClampTest : public MapNavigationTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(MapClampTest, ACameraPushedPastAnEdgeIsPutBackJustInside) {
    // Placed directly, far past what one frame of momentum could do. A single step must bring it
    // back to a hundredth inside the edge, 35 to 29.99 for an edge at 30, and leave the other
    // coordinates alone.
    camera().transform().setLocalPosition(GetParam().pushedTo);
    step();
    EXPECT_EQ(eye(), GetParam().putBack);
}

INSTANTIATE_TEST_SUITE_P(Edges, MapClampTest,
                         ::testing::Values(ClampCase{"Right", {35, 40, 0}, {29.99f, 40, 0}},
                                           ClampCase{"Left", {-31, 40, 0}, {-29.99f, 40, 0}},
                                           ClampCase{"Up", {0, 40, 20}, {0, 40, 11.99f}},
                                           ClampCase{"Down", {0, 40, -50}, {0, 40, -44.99f}},
                                           ClampCase{"Inside", {5, 40, -10}, {5, 40, -10}}),
                         [](const auto& test) { return std::string(test.param.name); });

struct TapPair {
    const char* name;
    float secondsApart;
    float pixelsApart;
    bool isDouble;
};

class DoubleTapTest : public MapNavigationTest, public ::testing::WithParamInterface<TapPair> {};

TEST_P(DoubleTapTest, TwoPressesCloseInTimeAndPlaceAreADoubleTap) {
    run(1.0f); // well away from the start, where a press near the corner would pair with nothing
    input.touchDown(0, {300, 300});
    step();
    input.touchUp(0, {300, 300});
    // One frame is taken off because the first press has already used one, so the two presses are
    // exactly secondsApart apart.
    run(GetParam().secondsApart - frame);
    input.touchDown(0, {300 + GetParam().pixelsApart, 300});
    step();
    EXPECT_EQ(tm->dt, GetParam().isDouble);
}

// Each failing pair differs from the quick one in a single value, so time and distance are tested
// separately.
INSTANTIATE_TEST_SUITE_P(Pairs, DoubleTapTest,
                         ::testing::Values(TapPair{"Quick", 0.2f, 10, true}, TapPair{"TooSlow", 0.35f, 10, false},
                                           TapPair{"TooFar", 0.2f, 30, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MapNavigationTest, AnyMoveClearsTheDoubleTap) {
    run(1.0f);
    input.touchDown(0, {300, 300});
    step();
    input.touchUp(0, {300, 300});
    run(0.1f);
    input.touchDown(0, {305, 300});
    step();
    // Without a recognised double tap at this point the last check would hold for the wrong
    // reason.
    ASSERT_TRUE(tm->dt);
    input.touchMove(0, {340, 300});
    step();
    EXPECT_FALSE(tm->dt);
}

// A press of the real mouse brings the pointer to the press point, which counts as a move of its own.
TEST_F(MapNavigationTest, TheMouseDragsTheMapFingerZeroDownThenMovesAsMinusOne) {
    auto& probe = world.createObject("Probe").addComponent<TouchProbe>();
    step();
    input.mouseButton(0, true, {400, 300});
    step();
    input.mouseMove({430, 300});
    step();
    input.mouseButton(0, false, {430, 300});
    step();
    // Events count y from the top, so a press at 300 on the 720 pixel screen reads 420. The button
    // keeps its own number, while pointer moves are always -1 here.
    EXPECT_EQ(probe.take(), (std::vector<std::string>{"begin 0 (400, 420)", "moved -1 (400, 420)",
                                                      "moved -1 (430, 420)", "ended 0 (430, 420)"}));
    // The move onto the press point adds nothing; the 30 pixels that follow are the whole
    // momentum.
    EXPECT_FLOAT_EQ(tm->Mag.x, 30.0f);
}

TEST_F(MapNavigationTest, TheOtherMouseButtonsAndALeavingPointer) {
    auto& probe = world.createObject("Probe").addComponent<TouchProbe>();
    // Brings the pointer to the spot beforehand and drops that move, so the buttons below cause
    // nothing but begin and end.
    input.mouseMove({100, 100});
    step();
    probe.take();
    input.mouseButton(1, true, {100, 100});
    step();
    input.mouseButton(1, false, {100, 100});
    step();
    input.mouseButton(2, true, {100, 100});
    step();
    input.mouseButton(2, false, {100, 100});
    step();
    // Outside the screen the pointer is reported as moved once more; the cancel follows in the
    // next frame, hence the two steps.
    input.mouseMove({-20, 100});
    step();
    step();
    EXPECT_EQ(probe.take(), (std::vector<std::string>{"begin 1 (100, 620)", "ended 1 (100, 620)",
                                                      "begin 2 (100, 620)", "ended 2 (100, 620)",
                                                      "moved -1 (-20, 620)", "cancelled -1 (-20, 620)"}));
}

TEST_F(MapNavigationTest, WithoutTheMouseStandingInTouchesAreDispatchedByPhase) {
    TouchHandler::desktopPlatform = false;
    auto& probe = world.createObject("Probe").addComponent<TouchProbe>();
    step();
    input.touchDown(3, {100, 700});
    step();
    // A frame without movement, which is what produces the stationary event.
    step();
    input.touchMove(3, {110, 700});
    step();
    input.touchUp(3, {110, 700});
    step();
    EXPECT_EQ(probe.take(), (std::vector<std::string>{"begin 3 (100, 20)", "stationary 3 (100, 20)",
                                                      "moved 3 (110, 20)", "ended 3 (110, 20)"}));
}

TEST_F(MapNavigationTest, ADisabledMapStillHearsTheFingersButDoesNotMove) {
    // The listeners stay attached, so the momentum still builds. What stops is the map's own frame
    // update, which would turn it into movement.
    tm->setEnabled(false);
    const glm::vec3 still = eye();
    drag({400, 300}, {10, 0}, 10);
    EXPECT_FLOAT_EQ(tm->Mag.x, 100.0f);
    run(0.5f);
    EXPECT_EQ(eye(), still);
}

TEST_F(MapNavigationTest, OneDispatcherSurvivesSceneLoadsAndForgetsADestroyedMap) {
    TouchHandler& shared = TouchHandler::SharedHandler(world);
    EXPECT_EQ(&TouchHandler::SharedHandler(world), &shared);
    EXPECT_EQ(shared.gameObject().name(), "TouchHandler");
    EXPECT_TRUE(TouchHandler::stimulateMouseTouches) << "the map asks for the mouse to stand in";
    // The map is the only listener, with one entry in each of the two lists checked.
    EXPECT_EQ(shared.onTouchesBegin.size(), 1u);
    EXPECT_EQ(shared.onTouchesStationary.size(), 1u);
    // The map belongs to no kept object and goes with this load, while the dispatcher is carried
    // over, so `shared` stays usable below.
    scenes.loadNow("LevelSelection");
    step();
    EXPECT_EQ(TouchHandler::handler.get(), &shared);
    EXPECT_TRUE(shown("TouchHandler"));
    for (auto* list : {&shared.onTouchesBegin, &shared.onTouchesMoved, &shared.onTouchesStationary,
                       &shared.onTouchesEnded, &shared.onTouchesCancelled})
        EXPECT_TRUE(list->empty()) << "the map's listeners went with it";
}

TEST_F(MapNavigationTest, QuittingEmptiesTheListsAndRemovesTheDispatcher) {
    TouchHandler& shared = TouchHandler::SharedHandler(world);
    world.quit();
    // The lists are read before the next step, because that step removes the dispatcher. After it
    // only the static handler is asked and `shared` is not touched again.
    EXPECT_TRUE(shared.onTouchesBegin.empty());
    EXPECT_TRUE(shared.onTouchesMoved.empty());
    step();
    EXPECT_FALSE(TouchHandler::handler);
}

// The real map, panned through input scripts.
class MapPanTest : public FrontendWorld {
protected:
    void SetUp() override {
        scenes.loadNow("MissionSelection");
        step();
    }
    glm::vec3 eye() { return camera().transform().position(); }
};

TEST_F(MapPanTest, DraggingTheMapByTouchSlidesTheCamera) {
    const glm::vec3 start = eye();
    play("at 0 drag 300 200 to 500 200 over 0.5");
    // The momentum outlasts the drag, so part of the distance is covered after the finger has been
    // lifted.
    run(1.0f);
    EXPECT_LT(eye().x, start.x - 1.0f) << "dragged right, the camera went left";
    EXPECT_NEAR(eye().z, start.z, 1e-3f);
    EXPECT_FALSE(shown("BriefingPanel")) << "a drag is no tap";
}

TEST_F(MapPanTest, DraggingTheMapWithTheMouseSlidesTheCamera) {
    const glm::vec3 start = eye();
    // Each move goes 30 pixels right and 30 down in one frame. Script positions count from the
    // bottom, so y falls from 200 to 110 and the camera is pushed along both axes at once.
    play("frame 0 mouse down 0 300 200\n"
         "frame 1 mouse move 330 170\n"
         "frame 2 mouse move 360 140\n"
         "frame 3 mouse move 390 110\n"
         "frame 4 mouse up 0 390 110\n");
    run(1.0f);
    EXPECT_LT(eye().x, start.x - 0.5f);
    EXPECT_GT(eye().z, start.z + 0.5f) << "dragged down the screen, the camera went forward";
}

} // namespace
} // namespace vellorin::testing
