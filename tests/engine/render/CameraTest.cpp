// Camera geometry: rays through screen points, screen and world conversions, projection, viewports,
// the main-camera look-up and the repair of impossible scene values.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"

namespace vellorin {
namespace {

// Poses cameras in a fresh World with a 1280 by 720 screen and compares their results with
// geometry worked out in the tests. The fixture registers the render types, then make creates an
// object, poses it and adds the Camera; the tests adjust its public fields and call it directly.
// One table of screen points serves both the perspective and the orthographic ray test. The
// main-camera and object look-ups go through the World instead, so there tags, enabled flags and
// active objects decide the result.
constexpr float tolerance = 1e-4f;

void expectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is global while SetUp runs before each test, so registration must tolerate
        // being repeated in one process.
        registerRenderTypes(TypeRegistry::global());
        // The expected pixels and aspect ratios below are written for this size, so changing it
        // means changing them too.
        world.screen() = {1280, 720, 96.0f};
    }
    // The object is posed before the Camera is added. Angles are in degrees, and the returned
    // reference is to a component on an object held by the fixture's world.
    Camera& make(const char* name, glm::vec3 position = {}, glm::vec3 euler = {}) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        return o.addComponent<Camera>();
    }
    World world;
};

struct RayCase {
    const char* name;
    glm::vec2 screen;
    glm::vec2 ndc; // where the point lies in the view, -1 .. 1 each way
};

// Screen y grows upwards: (0, 0) is the bottom left and maps to (-1, -1), while 1280 maps to 1280
// / 1280 * 2 - 1 = 1.
const RayCase rayCases[] = {
    {"centre", {640, 360}, {0, 0}},       {"top right", {1280, 720}, {1, 1}}, {"bottom left", {0, 0}, {-1, -1}},
    {"top left", {0, 720}, {-1, 1}},      {"bottom right", {1280, 0}, {1, -1}},
    {"right edge middle", {1280, 360}, {1, 0}},
};

TEST_F(CameraTest, PerspectiveRaysSpreadByFieldOfViewAndAspect) {
    Camera& camera = make("cam", {1, 2, 3});
    camera.fieldOfView = 50.0f;
    // The field of view is the full vertical angle, so half of 50 degrees enters the tangent. At
    // depth 1 the top edge is then about 0.466 up and the right edge 0.466 * 16 / 9, about 0.829,
    // across.
    const float t = std::tan(glm::radians(25.0f)), aspect = 1280.0f / 720.0f;
    for (const RayCase& c : rayCases) {
        const Ray ray = camera.ScreenPointToRay(c.screen);
        const glm::vec3 expected = glm::normalize(glm::vec3(c.ndc.x * t * aspect, c.ndc.y * t, 1.0f));
        expectNear(ray.direction, expected, c.name);
        // The ray starts on the near plane, on its own line through the camera's position.
        expectNear(ray.origin, glm::vec3(1, 2, 3) + expected * (camera.nearClipPlane / expected.z), c.name);
    }
    const Ray top = camera.ScreenPointToRay(glm::vec2(640, 720));
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 25.0f, 1e-3f) << "half the vertical view";
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpreadByOrthographicSize) {
    Camera& camera = make("cam", {0, 10, 0});
    camera.orthographic = true;
    camera.orthographicSize = 4.0f;
    const float aspect = 1280.0f / 720.0f;
    for (const RayCase& c : rayCases) {
        const Ray ray = camera.ScreenPointToRay(c.screen);
        expectNear(ray.direction, {0, 0, 1}, c.name);
        // The size is half the view's height: 4 puts the top edge at y = 10 + 4 = 14 and the right
        // edge at x = 4 * 16 / 9, about 7.11.
        expectNear(ray.origin, glm::vec3(c.ndc.x * 4.0f * aspect, 10 + c.ndc.y * 4.0f, camera.nearClipPlane), c.name);
    }
}

TEST_F(CameraTest, RaysFollowTheCameraRotation) {
    Camera& yawed = make("yawed", {}, {0, 90, 0});
    expectNear(yawed.ScreenPointToRay(glm::vec2(640, 360)).direction, {1, 0, 0}, "yaw 90 looks along +X");
    const Ray right = yawed.ScreenPointToRay(glm::vec2(1280, 360));
    EXPECT_LT(right.direction.z, 0.0f) << "the right of a camera facing +X is -Z";
    Camera& down = make("down", {0, 50, 0}, {90, 0, 0});
    expectNear(down.ScreenPointToRay(glm::vec2(640, 360)).direction, {0, -1, 0}, "pitch 90 looks down");
    EXPECT_GT(down.ScreenPointToRay(glm::vec2(640, 720)).direction.z, 0.0f) << "the top of a downward view is ahead (+Z)";
}

TEST_F(CameraTest, WorldAndScreenPointsConvertBothWays) {
    for (bool orthographic : {false, true}) {
        Camera& camera = make("cam", {3, 1, -2}, {10, 30, 0});
        camera.orthographic = orthographic;
        const glm::vec3 point{7.0f, 2.5f, 12.0f};
        const glm::vec3 screen = camera.WorldToScreenPoint(point);
        EXPECT_GT(screen.z, 0.0f);
        // The z of the screen point carries its depth; x and y alone would fix only a line, not a
        // point on it.
        expectNear(camera.ScreenToWorldPoint(screen), point, orthographic ? "orthographic" : "perspective");
        const Ray ray = camera.ScreenPointToRay(screen);
        const glm::vec3 toPoint = point - ray.origin;
        // For a unit direction, the length of this cross product is the distance from the point to
        // the ray's line.
        EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 1e-3f) << "the ray passes through the point";
    }
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheClipRange) {
    Camera& camera = make("cam");
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 200.0f;
    const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    // Depth is known only after dividing by w. The camera sits unrotated at the origin, so world z
    // is the distance ahead, and near and far must land on -1 and 1, not 0 and 1.
    auto depthOf = [&](float z) {
        const glm::vec4 c = viewProjection * glm::vec4(0, 0, z, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(depthOf(0.5f), -1.0f, 1e-4f);
    EXPECT_NEAR(depthOf(200.0f), 1.0f, 1e-4f);
    const glm::vec4 right = viewProjection * glm::vec4(1, 0, 10, 1);
    EXPECT_GT(right.x / right.w, 0.0f) << "+X is to the right on screen";
}

TEST_F(CameraTest, ViewportRectConfinesTheRaysToItsPartOfTheScreen) {
    Camera& camera = make("cam");
    // The rect holds fractions of the screen as x, y, width and height: this is the bottom right
    // quarter, whose centre is (640 + 320, 180).
    camera.rect = {0.5f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(camera.pixelRect(), glm::vec4(640, 0, 640, 360));
    EXPECT_FLOAT_EQ(camera.aspect(), 640.0f / 360.0f);
    expectNear(camera.ScreenPointToRay(glm::vec2(960, 180)).direction, {0, 0, 1}, "centre of the viewport");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // Created first and left untagged, so a look-up that ignored the tag would return this one.
    Camera& other = make("other");
    Camera& first = make("first");
    Camera& second = make("second");
    first.gameObject().setTag("MainCamera");
    second.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(world), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &second);
    second.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
    EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{&other, &first})) << "disabled ones count, inactive ones not";
}

TEST_F(CameraTest, ImpossibleSettingsAreReportedAndNeverGiveNaN) {
    GameObject& o = world.createObject("BadCam");
    o.setActive(false); // scene values are in place before the camera wakes
    Camera& camera = o.addComponent<Camera>();
    camera.fieldOfView = 0.0f;
    camera.orthographicSize = -2.0f;
    camera.farClipPlane = 0.1f;
    // Capturing must begin before the object is activated, because the reports are expected from
    // that step.
    LogCapture log;
    o.setActive(true);
    EXPECT_TRUE(log.contains("\"BadCam\": fieldOfView"));
    EXPECT_TRUE(log.contains("\"BadCam\": orthographicSize"));
    EXPECT_TRUE(log.contains("\"BadCam\": farClipPlane"));
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f);
    // Code may still set nonsense later; the matrices stay finite.
    camera.fieldOfView = 400.0f;
    camera.nearClipPlane = -1.0f;
    // A plain width / height would be 0 / 0 here, which is NaN and would spread through the
    // matrix.
    world.screen() = {0, 0, 96.0f};
    const glm::mat4 p = camera.projectionMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(p[i / 4][i % 4]));
    const Ray ray = camera.ScreenPointToRay(glm::vec2(5, 5));
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.z));
    // The camera's own position has zero depth, where a plain perspective divide would be by zero.
    EXPECT_TRUE(std::isfinite(camera.WorldToScreenPoint(camera.transform().position()).x));
}

TEST_F(CameraTest, ObjectsAreLocatedWhereTheMainCameraShowsThemAndOnlyThere) {
    Camera& camera = make("cam");
    camera.gameObject().setTag("MainCamera");
    world.createObject("Ahead").transform().setPosition({0, 0, 10});
    world.createObject("Behind").transform().setPosition({0, 0, -10});
    world.createObject("Aside").transform().setPosition({100, 0, 10});
    world.createObject("Hidden").setActive(false);
    const auto ahead = Camera::locateInView(world, "Ahead");
    ASSERT_TRUE(ahead);
    EXPECT_NEAR(ahead->x, 640.0f, tolerance);
    EXPECT_NEAR(ahead->y, 360.0f, tolerance);
    // Behind lies on the view axis, so without a depth check it would project to the centre just
    // like Ahead. Aside is about 84 degrees off the axis.
    for (const char* name : {"Behind", "Aside", "Hidden", "Nobody"})
        EXPECT_FALSE(Camera::locateInView(world, name)) << name;
    camera.gameObject().setTag("Untagged");
    EXPECT_FALSE(Camera::locateInView(world, "Ahead")) << "no main camera";
}

} // namespace
} // namespace vellorin
