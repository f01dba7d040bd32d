// The first mission (content/) played to a win through SDL's own events only, as a desktop player would: once
// with the mouse and keyboard (the held mouse turns the view, the right button takes the scope up, the left
// button fires, H heals) and once with a game controller (right stick, triggers, D-pad and A on the intro's
// skip button, Y heals). The aim is scripted from where the soldiers are, as the QA bot knows it; only input
// events reach the game.
#include <gtest/gtest.h>

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "ReleaseSuite.h"
#include "app/DesktopControls.h"
#include "app/SdlEventFeed.h"
#include "core/SceneVocabulary.h"
#include "engine/kit/Gun.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Slider.h"
#include "qa/Sight.h"
#include "scenario/MissionScene.h"

namespace vellorin::testing {
namespace {

constexpr float missionSeconds = 300.0f;
constexpr float largestMove = 120.0f; // pixels of mouse movement a frame: a brisk hand
constexpr float steadyDegrees = 0.05f;

// Yaw and pitch (degrees, positive pitch looks down) that look from `eye` at `point`.
glm::vec2 lookAngles(const glm::vec3& eye, const glm::vec3& point) {
    const glm::vec3 to = point - eye;
    return {glm::degrees(std::atan2(to.x, to.z)), glm::degrees(std::atan2(-to.y, std::hypot(to.x, to.z)))};
}

class DesktopMission : public MissionScene {
protected:
    DesktopMission() { world.screen() = Screen{}; }

    bool feed(const SDL_Event& e) { return feedEvent(e, space, controls); }

    // A screen point (origin bottom left) as the window's points (origin top left).
    static SDL_Event mouseButton(Uint32 type, Uint8 button, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(720.0f - at.y);
        return e;
    }
    void click(Uint8 button, glm::vec2 at = {640, 360}) {
        feed(mouseButton(SDL_MOUSEBUTTONDOWN, button, at));
        step();
        feed(mouseButton(SDL_MOUSEBUTTONUP, button, at));
    }
    // A mouse reports whole pixels; what is left over comes with the next movement.
    void moveMouse(glm::vec2 pixels) {
        mouseRest += pixels;
        const glm::vec2 whole = glm::round(mouseRest);
        mouseRest -= whole;
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 640;
        e.motion.y = 360;
        e.motion.xrel = static_cast<int>(whole.x);
        e.motion.yrel = static_cast<int>(-whole.y); // SDL counts down the window
        feed(e);
    }
    void scroll(float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = notches;
        e.wheel.y = static_cast<Sint32>(notches);
        feed(e);
    }
    void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        feed(e);
    }
    void padButton(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = static_cast<Uint8>(button);
        feed(e);
    }
    void padAxis(SDL_GameControllerAxis axis, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
        feed(e);
    }
    void padPress(SDL_GameControllerButton button) {
        padButton(button, true);
        step();
        padButton(button, false);
    }

    bool introShown() const { return shown("SkipButton"); }

    // The turn (degrees of yaw and pitch) that puts the crosshair on the nearest soldier's head in sight, or his
    // body; none when no one is in sight.
    std::optional<glm::vec2> turnToTarget() {
        Gun* gun = Gun::instance.get();
        Camera* camera = gun ? gun->playerCamera() : nullptr;
        if (!camera) return std::nullopt;
        const glm::vec3 eye = camera->transform().position();
        std::vector<SightTarget> seen = sight.visible(eye, tags::EnemyHead);
        if (seen.empty()) seen = sight.visible(eye, tags::Enemy);
        if (seen.empty()) return std::nullopt;
        const auto nearest = std::min_element(seen.begin(), seen.end(), [](const SightTarget& a, const SightTarget& b) {
            return a.distance < b.distance;
        });
        const glm::vec2 want = lookAngles(eye, nearest->point);
        PlayerMotor& m = motor();
        return glm::vec2{std::remainder(want.x - m.yaw(), 360.0f), want.y - m.viewPitch()};
    }
    // Pixels of drag that turn the view by `turn`: the motor's degrees per pixel, slowed as the scope narrows.
    glm::vec2 dragFor(glm::vec2 turn) {
        Camera* camera = Gun::instance->playerCamera();
        if (!startFieldOfView) startFieldOfView = camera->fieldOfView;
        const float perPixel = motor().lookSensitivity * std::clamp(camera->fieldOfView / *startFieldOfView, 0.01f, 1.0f);
        return {turn.x / perPixel, -turn.y / perPixel};
    }
    // On the target: the crosshair within a hair of the aim point, or its ray already on the soldier.
    bool readyToFire(glm::vec2 turn) const {
        if (!Gun::instance || Gun::instance->cycling() || world.time().timeScale < 0.999f) return false;
        if (glm::length(turn) < steadyDegrees) return true;
        const Transform& view = Gun::instance->playerCamera()->transform();
        const GameObject* struck = sight.struck(view.position(), view.forward());
        return struck && (struck->compareTag(tags::EnemyHead) || struck->compareTag(tags::Enemy)) && glm::length(turn) < 0.3f;
    }
    bool won() const { return GameController::isMissionComplete; }

    DesktopControls controls{world};
    const PointerSpace space{{1280, 720}, {1280, 720}};
    Sight sight{world};
    std::optional<float> startFieldOfView;
    glm::vec2 mouseRest{0.0f};
    static constexpr SDL_JoystickID pad = 3;
};

TEST_F(DesktopMission, MouseAndKeyboardAloneWinTheFirstMission) {
    VELLORIN_RELEASE_SUITE_ONLY();
    prefs.setInt(prefkeys::TotalHealthKits, 5);
    begin("Level1", 0);
    int shots = 0, kits = 0;
    bool scoped = false;
    for (int i = framesIn(missionSeconds); i > 0 && !won(); --i) {
        if (introShown()) {
            ASSERT_FALSE(controls.mouseAims()) << "the intro's skip button is clicked, not aimed at";
            click(SDL_BUTTON_LEFT, *UiSystem::of(world).locate("SkipButton"));
        } else if (controls.mouseAims()) {
            if (!scoped) {
                click(SDL_BUTTON_RIGHT);
                step();
                scroll(6.0f); // up to a stronger zoom step
                scoped = true;
            } else if (health() < 0.5f && prefs.getInt(prefkeys::TotalHealthKits) > 0 && kits < 5) {
                key(SDL_SCANCODE_H, true), step(), key(SDL_SCANCODE_H, false), ++kits;
            } else if (const auto turn = turnToTarget()) {
                if (readyToFire(*turn)) {
                    click(SDL_BUTTON_LEFT);
                    ++shots;
                } else {
                    glm::vec2 drag = dragFor(*turn);
                    if (glm::length(drag) > largestMove) drag *= largestMove / glm::length(drag);
                    moveMouse(drag);
                }
            }
        }
        step();
    }
    EXPECT_TRUE(won()) << shots << " shots";
    runUntil([&] { return prefs.getString(prefkeys::levelClear(1)) == "true"; }, 10.0f);
    EXPECT_GT(shots, 0);
    EXPECT_TRUE(Gun::gunIsZoomed || won()) << "the right button took the scope up";
    EXPECT_EQ(prefs.getString(prefkeys::levelClear(1)), "true");
}

TEST_F(DesktopMission, AGameControllerAloneWinsTheFirstMission) {
    VELLORIN_RELEASE_SUITE_ONLY();
    prefs.setInt(prefkeys::TotalHealthKits, 5);
    begin("Level1", 0);
    int shots = 0;
    bool scoped = false;
    double introSkippedAt = -1.0;
    for (int i = framesIn(missionSeconds); i > 0 && !won(); --i) {
        if (introShown()) {
            padPress(SDL_CONTROLLER_BUTTON_DPAD_DOWN); // the focus lands on the only button there is
            step();
            padPress(SDL_CONTROLLER_BUTTON_A);
            introSkippedAt = world.time().time;
        } else if (controls.mouseAims()) {
            if (!scoped) {
                padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f), step(), padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
                for (int notch = 0; notch < 6; ++notch) step(), padPress(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
                scoped = true;
            } else if (health() < 0.5f && prefs.getInt(prefkeys::TotalHealthKits) > 0) {
                padPress(SDL_CONTROLLER_BUTTON_Y);
            } else if (const auto turn = turnToTarget()) {
                if (readyToFire(*turn)) {
                    padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f), padAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0.0f);
                    padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f), step(), padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
                    ++shots;
                } else {
                    // The push that turns the view by the rest of the way in one frame, at most full tilt.
                    const glm::vec2 drag = dragFor(*turn);
                    const float speed = glm::length(drag) / frame;
                    const float push = std::sqrt(std::min(speed / DesktopControls::stickSpeed, 1.0f));
                    const float tilt = DesktopControls::stickDeadZone + push * (1.0f - DesktopControls::stickDeadZone);
                    const glm::vec2 way = drag / glm::length(drag) * std::min(tilt, 0.94f);
                    padAxis(SDL_CONTROLLER_AXIS_RIGHTX, way.x);
                    padAxis(SDL_CONTROLLER_AXIS_RIGHTY, -way.y);
                }
            } else {
                padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f), padAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0.0f);
            }
        }
        step();
    }
    EXPECT_TRUE(won()) << shots << " shots";
    runUntil([&] { return prefs.getString(prefkeys::levelClear(1)) == "true"; }, 10.0f);
    EXPECT_GT(shots, 0);
    EXPECT_GT(introSkippedAt, 0.0);
    EXPECT_LT(introSkippedAt, 1.0) << "D-pad and A pressed the intro's skip button at once";
    EXPECT_EQ(prefs.getString(prefkeys::levelClear(1)), "true");
}

TEST_F(DesktopMission, AnAimSpeedChangedInThePauseMenuAppliesAsPlayResumes) {
    begin("Level1", 0);
    skipBriefing();
    step();
    const auto turnFor = [this](int pixels) {
        const float before = motor().yaw();
        moveMouse({static_cast<float>(pixels), 0.0f});
        step();
        return std::remainder(motor().yaw() - before, 360.0f);
    };
    const float normal = turnFor(40);
    ASSERT_GT(normal, 0.0f);
    key(SDL_SCANCODE_ESCAPE, true), step(), key(SDL_SCANCODE_ESCAPE, false), step();
    ASSERT_TRUE(GameController::isPause);
    step();
    click(SDL_BUTTON_LEFT, *UiSystem::of(world).locate("Controls Button"));
    run(0.1f);
    for (int i = 0; i < 10; ++i) click(SDL_BUTTON_LEFT, *UiSystem::of(world).locate("AimSpeedFaster")), step();
    EXPECT_EQ(prefs.getInt(prefkeys::AimSensitivity), 200);
    for (int i = 0; i < 2; ++i) key(SDL_SCANCODE_ESCAPE, true), step(), key(SDL_SCANCODE_ESCAPE, false), run(0.1f);
    ASSERT_FALSE(GameController::isPause);
    step();
    EXPECT_NEAR(turnFor(40), 2.0f * normal, 1e-3f);
}

TEST_F(DesktopMission, ThePauseMenuAndTheControlsScreenWorkWithAController) {
    begin("Level1", 0);
    skipBriefing();
    padPress(SDL_CONTROLLER_BUTTON_START);
    step();
    ASSERT_TRUE(GameController::isPause);
    step(); // the controls see the pause as the next frame samples
    for (int i = 0; i < 4; ++i) padPress(SDL_CONTROLLER_BUTTON_DPAD_DOWN), step();
    ASSERT_NE(controls.padFocus(), nullptr);
    EXPECT_EQ(controls.padFocus()->gameObject().name(), "Controls Button") << "down the column to its last button";
    padPress(SDL_CONTROLLER_BUTTON_A);
    run(0.1f);
    ASSERT_TRUE(shown(objects::ControlsPanel));
    padPress(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    step();
    EXPECT_EQ(controls.padFocus()->gameObject().name(), "Key0Button") << "the focus moves to the screen on top";
    padPress(SDL_CONTROLLER_BUTTON_B);
    run(0.1f);
    EXPECT_FALSE(shown(objects::ControlsPanel));
    EXPECT_TRUE(GameController::isPause) << "B closed only the controls screen";
    padPress(SDL_CONTROLLER_BUTTON_START);
    run(0.1f);
    EXPECT_FALSE(GameController::isPause);
}

} // namespace
} // namespace vellorin::testing
