// SDL's events on their way to the controls: points scaled to the drawable and turned upside down, keys mapped,
// repeats and touch-made mouse events dropped, the wheel's direction honoured.
#include <gtest/gtest.h>

#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_touch.h>

#include "app/DesktopControls.h"
#include "app/SdlEventFeed.h"
#include "engine/base/World.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

using vellorin::testing::frame;

// A window of 640 x 360 points on a dense screen that gives it 1280 x 720 pixels.
const PointerSpace dense{{640, 360}, {1280, 720}};

// A window point maps to the middle of the pixels it covers: at scale 2, point 0 gives (0 + 0.5) *
// 2 = 1, and the flipped y gives 720 - 1 = 719. Touches are fractions of the window and get no
// half-point shift: 0.5 * 1280 = 640 and (1 - 0.25) * 720 = 540.
TEST(SdlEventFeed, WindowPointsBecomeDrawablePixelsFromTheBottomLeft) {
    EXPECT_EQ(dense.fromWindow(0, 0), glm::vec2(1, 719));
    EXPECT_EQ(dense.fromWindow(639, 359), glm::vec2(1279, 1));
    EXPECT_EQ(dense.fromTouch(0.5f, 0.25f), glm::vec2(640, 540));
    EXPECT_EQ(dense.fromTouch(0.0f, 1.0f), glm::vec2(0, 0));
}

// An empty engine key means the scancode has no mapping and must yield nothing, as F11 does below.
struct KeyCase {
    SDL_Scancode sdl;
    std::optional<KeyCode> engine;
};

class SdlKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeys, MapToTheEngineKey) { EXPECT_EQ(keyFromScancode(GetParam().sdl), GetParam().engine); }

INSTANTIATE_TEST_SUITE_P(SdlEventFeed, SdlKeys,
                         ::testing::Values(KeyCase{SDL_SCANCODE_A, KeyCode::A}, KeyCase{SDL_SCANCODE_W, KeyCode::W},
                                           KeyCase{SDL_SCANCODE_Z, KeyCode::Z}, KeyCase{SDL_SCANCODE_0, KeyCode::Alpha0},
                                           KeyCase{SDL_SCANCODE_1, KeyCode::Alpha1}, KeyCase{SDL_SCANCODE_9, KeyCode::Alpha9},
                                           KeyCase{SDL_SCANCODE_ESCAPE, KeyCode::Escape},
                                           KeyCase{SDL_SCANCODE_AC_BACK, KeyCode::Escape},
                                           KeyCase{SDL_SCANCODE_SPACE, KeyCode::Space},
                                           KeyCase{SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
                                           KeyCase{SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
                                           KeyCase{SDL_SCANCODE_F11, std::nullopt}));

// Tests feed events first and step the world afterwards, then read the result from the input. The
// world is declared before the input reference and the controls because both are built from it,
// and members are initialised in that order.
class SdlEventFeedTest : public ::testing::Test {
protected:
    // The result tells whether the feed took the event; false leaves it to the caller.
    bool feed(const SDL_Event& e) { return feedEvent(e, dense, controls); }
    void step() { world.step(frame); }

    // The default device 0 stands for a real mouse. SDL marks mouse events it makes from touches
    // with SDL_TOUCH_MOUSEID instead.
    static SDL_Event button(Uint32 type, Uint8 which, int x, int y, Uint32 device = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.which = device;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    }

    World world;
    Input& input = Input::of(world);
    DesktopControls controls{world};
};

TEST_F(SdlEventFeedTest, AClickLandsAsFingerZeroAtTheScaledPoint) {
    EXPECT_TRUE(feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50)));
    step();
    ASSERT_EQ(input.touchCount(), 1);
    // x is (100 + 0.5) * 2 = 201, and y is 720 - (50 + 0.5) * 2 = 619.
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(201, 619));
}

TEST_F(SdlEventFeedTest, MouseEventsMadeUpFromTouchesAreDropped) {
    // The touch itself arrives as a finger event, so letting this copy through would count one tap
    // twice.
    feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50, SDL_TOUCH_MOUSEID));
    step();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(SdlEventFeedTest, TouchesArriveAsFingers) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // SDL's finger ids can be any number, so the controls must translate them into small indices;
    // the first finger down becomes 0.
    e.tfinger.fingerId = 123456789;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    feed(e);
    step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(320, 360));
    EXPECT_EQ(controls.fingerOf(123456789), 0);
}

TEST_F(SdlEventFeedTest, KeyRepeatsAreDroppedSoAHeldKeyIsReleasedOnce) {
    feed(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    step();
    // The repeat and the release fall within the same step, where a repeat taken for a new press
    // could blur the release or leave the key held.
    feed(key(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
    feed(key(SDL_KEYUP, SDL_SCANCODE_W));
    step();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
    step();
    EXPECT_FALSE(input.GetKey(KeyCode::W));
}

TEST_F(SdlEventFeedTest, AFlippedWheelTurnsTheOtherWay) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 2.0f;
    // A flipped wheel reports its amounts with the opposite sign, so 2 has to reach the axis as
    // -2.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    feed(e);
    step();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -2.0f);
}

TEST_F(SdlEventFeedTest, AMouseMovementIsScaledToPixelsWithUpPositive) {
    // A movement is a difference, so it is scaled and its y negated, but it gets neither the
    // half-point shift nor the offset from the window's height: (3, -2) gives (6, 4).
    EXPECT_EQ(dense.movedFromWindow(3, -2), glm::vec2(6, 4));
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 10;
    e.motion.xrel = 5;
    e.motion.yrel = 5;
    feed(e);
    step();
    // The position comes from the event's x and y alone, (10 + 0.5) * 2 = 21 and 720 - 21 = 699;
    // the relative 5, 5 is not added to it.
    EXPECT_EQ(input.mousePosition(), glm::vec3(21, 699, 0)) << "outside a mission the pointer just moves";
}

TEST_F(SdlEventFeedTest, ControllerButtonsAndAxesReachTheControls) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 4;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // 32767 is the top of SDL's axis range, a trigger pulled all the way.
    axis.caxis.value = 32767;
    EXPECT_TRUE(feed(axis));
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.which = 4;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    EXPECT_TRUE(feed(button));
    step();
    EXPECT_TRUE(input.heldButton("Fire").pressed) << "the right trigger fires";
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape)) << "B is the back key";
    // This value is one past SDL's last known button, so it must not be used to index a table. The
    // event still counts as taken.
    button.cbutton.button = SDL_CONTROLLER_BUTTON_MAX; // a button SDL may add later is left alone
    EXPECT_TRUE(feed(button));

    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    // The id matches the one in the axis and button events. No trigger or button release is sent,
    // so the removal alone has to let go of both.
    gone.cdevice.which = 4;
    EXPECT_TRUE(feed(gone));
    step();
    EXPECT_TRUE(input.heldButton("Fire").released) << "a controller pulled out lets go of its trigger";
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
}

TEST_F(SdlEventFeedTest, AControllerThatCannotBeOpenedIsNotCounted) {
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // In an added event this is a device index, not the instance id of the other controller
    // events. Failing to open it must leave the gamepad list empty, though the event is still
    // taken.
    added.cdevice.which = 99;
    EXPECT_TRUE(feed(added));
    EXPECT_TRUE(input.gamepads.empty());
}

TEST_F(SdlEventFeedTest, WindowEventsAreLeftToTheCaller) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(feed(e));
    e.type = SDL_QUIT;
    EXPECT_FALSE(feed(e));
}

} // namespace
} // namespace vellorin
