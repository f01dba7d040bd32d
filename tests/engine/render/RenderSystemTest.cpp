// The drawing service over whole frames: which cameras are drawn and in what order, on-demand draws
// from the GUI pass, effects, the part of a view in sight, culling, draw order of see-through surfaces, lights and scene settings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/base/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MotionBlur.h"
#include "engine/render/NightVision.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

using vellorin::testing::frame;
using Names = std::vector<std::string>;

// Draws a camera on every GUI pass, as the rifle does with the HUD camera over the scope.
class DrawsOnGui : public Component {
public:
    // Describes no fields, so `target` is not known to the registry and has to be set in code by
    // the test.
    static void describe(Describe<DrawsOnGui>&) {}
    Ref<Camera> target;
    // An unset target makes the pass do nothing.
    void OnGUI() override {
        if (target) target->Render();
    }
};

// Gives each test its own world, while the type registry behind it is global and shared by all of
// them.
class RenderSystemTest : public ::testing::Test {
protected:
    // Runs before each test on the one global registry, so a process that runs several tests
    // registers the same names repeatedly.
    void SetUp() override {
        registerRenderTypes(TypeRegistry::global());
        TypeRegistry::global().add<DrawsOnGui>("DrawsOnGui");
    }
    // Leaves clearFlags and rect at their defaults, with which a camera paints the whole screen
    // and hides those of lower depth. A test that wants the lower cameras kept has to choose Depth
    // or a smaller rect.
    Camera& camera(const char* name, float depth) {
        Camera& c = world.createObject(name).addComponent<Camera>();
        c.depth = depth;
        return c;
    }
    // The alpha decides how the box is sorted: the default of 1 makes it opaque, a value below 1
    // see-through.
    MeshRenderer& box(const char* name, glm::vec3 position, float alpha = 1.0f) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<MeshFilter>().mesh = MeshLibrary::global().find("primitive:box");
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.material.color.a = alpha;
        return r;
    }
    // Valid only while the null backend is installed. The test that installs its own backend reads
    // that object directly instead.
    NullRenderBackend& backend() { return *RenderSystem::of(world).backendAs<NullRenderBackend>(); }
    // Each call advances the world by one whole frame, so calling it twice draws twice. A test
    // that checks several things about one frame keeps the returned record.
    const NullRenderBackend::FrameRecord& drawn() {
        world.step(frame);
        return backend().lastPresented();
    }
    World world;
};

TEST_F(RenderSystemTest, EnabledCamerasAreDrawnInDepthOrderOncePerFrame) {
    camera("Scope", 2).clearFlags = CameraClearFlags::Depth; // drawn over what is below
    camera("World", -1);
    Camera& off = camera("Disabled", 0);
    off.setEnabled(false);
    // Matters once the camera is switched on: at depth 0 it lies above World at -1, and a default
    // clear would paint World over and drop it from the second list.
    off.clearFlags = CameraClearFlags::Depth;
    Camera& hidden = camera("Inactive", 0);
    hidden.gameObject().setActive(false);
    hidden.clearFlags = CameraClearFlags::Depth;
    // Shares depth 2 with Scope but is created after it, so its place in the lists shows that
    // equal depths keep the order of creation.
    camera("SameDepthLater", 2).clearFlags = CameraClearFlags::Depth;
    EXPECT_EQ(drawn().cameraNames(), (Names{"World", "Scope", "SameDepthLater"}));
    off.setEnabled(true);
    hidden.gameObject().setActive(true);
    EXPECT_EQ(drawn().cameraNames(), (Names{"World", "Disabled", "Inactive", "Scope", "SameDepthLater"}));
    EXPECT_EQ(backend().framesPresented(), 2u);
    // Three cameras in the first frame and five in the second make eight.
    EXPECT_EQ(backend().camerasDrawn(), 8u);
}

TEST_F(RenderSystemTest, CamerasHiddenByALaterOneThatPaintsTheWholeScreenAreNotDrawn) {
    // World, one step higher with a default clear over the full screen, paints over this camera,
    // so it is missing from both lists.
    camera("Map", -2);
    camera("World", -1);
    Camera& corner = camera("Mirror", 0);
    // Half the width and half the height cover a quarter of the screen. World stays visible around
    // it and must still be drawn, although Mirror has a default clear.
    corner.rect = {0.0f, 0.0f, 0.5f, 0.5f}; // paints only its corner
    Camera& overlay = camera("Hud", 1);
    overlay.clearFlags = CameraClearFlags::Depth;
    EXPECT_EQ(drawn().cameraNames(), (Names{"World", "Mirror", "Hud"}));
    // A full-screen clear at the highest depth hides everything below it, the Hud overlay
    // included.
    camera("Menu", 3).clearFlags = CameraClearFlags::SolidColor;
    EXPECT_EQ(drawn().cameraNames(), (Names{"Menu"}));
}

TEST_F(RenderSystemTest, DestroyedCamerasStopBeingDrawn) {
    Camera& gone = camera("Bullet", 5);
    gone.clearFlags = CameraClearFlags::Depth;
    camera("World", 0);
    EXPECT_EQ(drawn().cameraNames(), (Names{"World", "Bullet"}));
    // The object survives until the end of the step that follows, so only the frame after that
    // step is checked. `gone` must not be used once that step has run.
    gone.gameObject().destroy();
    world.step(frame); // destroyed at the end of this frame
    EXPECT_EQ(drawn().cameraNames(), (Names{"World"}));
}

TEST_F(RenderSystemTest, RenderDrawsOnDemandInsideTheFrameEvenWhenDisabled) {
    camera("FPSCamera", 0);
    Camera& hud = camera("GUICamera", 1);
    // Takes the camera off the schedule, so that a draw of it can come only from the Render call
    // in OnGUI.
    hud.setEnabled(false);
    world.createObject("Gun").addComponent<DrawsOnGui>().target = &hud;
    const auto& record = drawn();
    // GUICamera has a default clear and the higher depth, yet FPSCamera is still drawn: a draw on
    // demand does not count when hidden cameras are left out. It comes second because the GUI pass
    // follows the scheduled draws.
    ASSERT_EQ(record.cameraNames(), (Names{"FPSCamera", "GUICamera"}));
    EXPECT_FALSE(record.cameras[0].onDemand);
    EXPECT_TRUE(record.cameras[1].onDemand);
}

TEST_F(RenderSystemTest, RenderOutsideAFrameOpensOneThatTheNextFramePresents) {
    Camera& c = camera("Map", 0);
    // No step has run yet, so this call itself has to begin the frame. The draw sits in the
    // backend's current record until a step presents it.
    c.Render();
    EXPECT_EQ(backend().framesBegun(), 1u);
    EXPECT_EQ(backend().current().cameraNames(), (Names{"Map"}));
    EXPECT_EQ(drawn().cameraNames(), (Names{"Map", "Map"})) << "one frame: the early draw, then the scheduled one";
    // Still one: the step went on with the frame that was already open instead of beginning
    // another.
    EXPECT_EQ(backend().framesBegun(), 1u);
}

TEST_F(RenderSystemTest, EffectsAreHandedOverOnlyWhileEnabled) {
    Camera& fps = camera("FPSCamera", 0);
    NightVision& nv = fps.gameObject().addComponent<NightVision>();
    nv.grain = 0.3f;
    MotionBlur& blur = fps.gameObject().addComponent<MotionBlur>();
    blur.blurAmount = 5.0f; // out of range: clamped for the backend
    blur.setEnabled(false);
    CameraEffects e = drawn().cameras.at(0).effects;
    EXPECT_TRUE(e.nightVision);
    EXPECT_FLOAT_EQ(e.grain, 0.3f);
    EXPECT_FALSE(e.motionBlur);
    // Swaps the two effects, so the second frame shows that a disabled one disappears again and
    // that the settings are gathered anew per frame.
    nv.setEnabled(false);
    blur.setEnabled(true);
    e = drawn().cameras.at(0).effects;
    EXPECT_FALSE(e.nightVision);
    EXPECT_TRUE(e.motionBlur);
    // The 5.0 set above arrives as the upper limit, 0.95.
    EXPECT_FLOAT_EQ(e.blurAmount, 0.95f);
}

// One row of the table: the camera's settings and what the backend should record for them. In a
// row with `drawn` false, `shown` and `disc` are not looked at, since there is no record to
// compare.
struct ShownCase {
    const char* what;
    glm::vec4 rect;                   // the camera's viewport, fractions of the 1280 x 720 screen
    std::optional<glm::vec4> area;    // the camera's shown area, pixels
    bool drawn;
    std::optional<glm::vec4> shown;   // what the backend is told to draw, pixels
    std::optional<float> radius = {}; // the camera's round part, a share of the area's shorter side
    std::optional<glm::vec3> disc = {}; // what the backend is told of it: centre and radius, pixels
};

class ShownArea : public RenderSystemTest, public ::testing::WithParamInterface<ShownCase> {};

// The interface hiding part of a view (the scope's black beside its disc) narrows what is drawn to the rest,
// cut to the camera's viewport; a camera hidden whole is not drawn. Its meshes are all still handed over. A round
// part of the area is told as its circle in pixels, about the area's middle even where the viewport cuts it; a
// circle of no size is not told (it would hide the whole view).
TEST_P(ShownArea, OnlyThePartInSightIsDrawn) {
    const ShownCase& c = GetParam();
    // The viewport is given in fractions and the area in pixels, so the expected numbers hold only
    // for this screen size.
    world.screen().width = 1280;
    world.screen().height = 720;
    Camera& cam = camera("FPSCamera", 0);
    cam.rect = c.rect;
    cam.shownArea = c.area;
    cam.shownRadius = c.radius;
    box("Ahead", {0, 0, 10});
    box("LeftOfTheSight", {-6, 0, 10});
    const auto& record = drawn();
    ASSERT_EQ(record.cameras.size(), c.drawn ? 1u : 0u) << c.what;
    // A camera that is not drawn leaves the record empty, and cameras[0] below would not exist.
    if (!c.drawn) return;
    // Compares optionals, so a row without a value demands that the backend is told of no limit at
    // all.
    EXPECT_EQ(record.cameras[0].shownRect, c.shown) << c.what;
    EXPECT_EQ(record.cameras[0].shownDisc.has_value(), c.disc.has_value()) << c.what;
    // The check above does not stop the test when it fails, so both values are tested before they
    // are read.
    if (c.disc && record.cameras[0].shownDisc) {
        EXPECT_NEAR(glm::distance(*record.cameras[0].shownDisc, *c.disc), 0.0f, 1e-3f) << c.what;
    }
    // A viewport of half the width has a different view, so the list of meshes is checked only for
    // full-screen rows.
    if (c.rect == glm::vec4(0, 0, 1, 1)) {
        EXPECT_EQ(record.cameras[0].objects, (Names{"Ahead", "LeftOfTheSight"})) << c.what << ": their shadows may fall in";
    }
}

// The area 280 to 1000 cut by a viewport starting at 640 leaves 640 to 1000, a width of 360. The
// area 0 to 320 does not meet that viewport at all. A radius of 0.47 of 720 is 338.4 about the
// middle (640, 360), the same with or without the cut. In the wide area the shorter side is 400,
// so 0.5 gives 200 about (640, 300).
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownArea,
    ::testing::Values(ShownCase{"all of it", {0, 0, 1, 1}, std::nullopt, true, std::nullopt},
                      ShownCase{"the scope", {0, 0, 1, 1}, glm::vec4(280, 0, 720, 720), true, glm::vec4(280, 0, 720, 720)},
                      ShownCase{"cut to the viewport", {0.5f, 0, 0.5f, 1}, glm::vec4(280, 0, 720, 720), true,
                                glm::vec4(640, 0, 360, 720)},
                      ShownCase{"beside the viewport", {0.5f, 0, 0.5f, 1}, glm::vec4(0, 0, 320, 720), false, std::nullopt},
                      ShownCase{"the round scope", {0, 0, 1, 1}, glm::vec4(280, 0, 720, 720), true,
                                glm::vec4(280, 0, 720, 720), 0.47f, glm::vec3(640, 360, 338.4f)},
                      ShownCase{"round, cut to the viewport", {0.5f, 0, 0.5f, 1}, glm::vec4(280, 0, 720, 720), true,
                                glm::vec4(640, 0, 360, 720), 0.47f, glm::vec3(640, 360, 338.4f)},
                      ShownCase{"round in a wide area", {0, 0, 1, 1}, glm::vec4(0, 100, 1280, 400), true,
                                glm::vec4(0, 100, 1280, 400), 0.5f, glm::vec3(640, 300, 200)},
                      ShownCase{"a round part without an area", {0, 0, 1, 1}, std::nullopt, true, std::nullopt, 0.47f,
                                std::nullopt},
                      ShownCase{"a circle of no size", {0, 0, 1, 1}, glm::vec4(280, 0, 720, 720), true,
                                glm::vec4(280, 0, 720, 720), 0.0f, std::nullopt}));

TEST_F(RenderSystemTest, OnlyRenderersInsideTheViewAreDrawn) {
    camera("Cam", 0).farClipPlane = 100.0f;
    box("Ahead", {0, 0, 10});
    box("Behind", {0, 0, -10});
    box("FarLeft", {-80, 0, 10});
    box("BeyondFar", {0, 0, 150});
    // The centre lies past the far plane at 100, but the near side of the box reaches inside it,
    // so culling has to go by extent and not by position.
    box("StraddlingFar", {0, 0, 100.2f});
    // Stands in plain view, as does NoMesh below, so only its state can keep it out of the list.
    MeshRenderer& off = box("Disabled", {0, 0, 5});
    off.setEnabled(false);
    GameObject& bare = world.createObject("NoMesh");
    bare.transform().setPosition({0, 0, 5});
    bare.addComponent<MeshRenderer>();
    EXPECT_EQ(drawn().cameras.at(0).objects, (Names{"Ahead", "StraddlingFar"}));
}

TEST_F(RenderSystemTest, SeeThroughSurfacesComeAfterOpaqueOnesFarthestFirst) {
    camera("Cam", 0);
    // Created before the farther glass, so the expected order must come from distance: 12 before
    // 5. Blending needs what lies behind to be painted already.
    box("NearGlass", {0, 0, 5}, 0.5f);
    box("Wall", {0, 0, 30});
    box("FarGlass", {0, 0, 12}, 0.5f);
    box("Crate", {1, 0, 8});
    EXPECT_EQ(drawn().cameras.at(0).objects, (Names{"Wall", "Crate", "FarGlass", "NearGlass"}));
}

TEST_F(RenderSystemTest, LightsAndSceneSettingsReachTheBackend) {
    struct Capture : RenderBackend {
        std::vector<LightItem> lights;
        Environment environment;
        void beginFrame(const FrameInfo&) override {}
        void drawCamera(const CameraDraw& d) override {
            // Copies the lights and settings out of the draw, so the test can read them after the
            // step has ended.
            lights.assign(d.lights.begin(), d.lights.end());
            environment = d.environment;
        }
        void present() override {}
    };
    auto owned = std::make_unique<Capture>();
    // Taken before the pointer is moved away. The object itself does not move, so the reference
    // stays good while the render service owns it.
    Capture& capture = *owned;
    RenderSystem::of(world).setBackend(std::move(owned));
    camera("Cam", 0);
    GameObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({90, 0, 0});
    sun.addComponent<Light>().intensity = 0.7f;
    // A disabled light must not be handed over, which is why exactly one is expected.
    world.createObject("Moon").addComponent<Light>().setEnabled(false);
    world.step(frame);
    ASSERT_EQ(capture.lights.size(), 1u);
    EXPECT_NEAR(capture.lights[0].direction.y, -1.0f, 1e-5f) << "a light pitched 90 degrees shines straight down";
    EXPECT_FLOAT_EQ(capture.lights[0].intensity, 0.7f);
    // No RenderSettings exists in the world yet, and without one there is no fog.
    EXPECT_FALSE(capture.environment.fog);
    RenderSettings& settings = world.createObject("Settings").addComponent<RenderSettings>();
    settings.fog = true;
    settings.fogStart = 80.0f;
    settings.fogEnd = 20.0f;
    world.step(frame);
    EXPECT_TRUE(capture.environment.fog);
    EXPECT_GT(capture.environment.fogEnd, capture.environment.fogStart) << "a reversed fog range is widened";
}

} // namespace
} // namespace vellorin
