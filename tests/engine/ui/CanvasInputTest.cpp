// Touches and clicks on canvas buttons and sliders: what counts as a click, what is hit and what blocks,
// and sliders calling their bound operation with the value.
#include "UiFixture.h"

#include "engine/base/Log.h"
#include "engine/input/InputScript.h"

namespace vellorin::testing {
namespace {

// Sends touches, mouse clicks and scripted taps at canvas elements and checks which bound
// operations ran. Input is queued on the fixture's input object and takes effect in the next step,
// so a press and its release are usually followed by a step each. Buttons and sliders are bound to
// one Receiver on the GameController object, which counts the clicks and collects the slider
// values. SliderTest builds on the same canvas and receiver and adds one vertical slider.
class CanvasInput : public UiFixture {
protected:
    CanvasInput() : canvas(makeCanvas("Canvas")), target(world.createObject("GameController")) {
        receiver = &target.addComponent<Receiver>();
    }
    Button& boundButton(const std::string& name, glm::vec2 position, glm::vec2 size = {100, 50}) {
        Button& b = button(name, canvas, position, size);
        // Buttons made here share the one receiver, so its count is a total over them. Tests with
        // two buttons tell them apart by when the count rises.
        b.onClick.calls.push_back(callTo(target, "Clicked"));
        return b;
    }

    GameObject& canvas;
    GameObject& target;
    Receiver* receiver;
};

// On the 800 × 600 test screen this is where an element at canvas position {0, 0} has its centre.
constexpr glm::vec2 screenCentre{400, 300};

TEST_F(CanvasInput, PressAndReleaseInsideIsAClick) {
    boundButton("Pause", {0, 0});
    // The button covers x 350 to 450 and y 275 to 325, so the release at (430, 310) is still
    // inside.
    tap(screenCentre, screenCentre + glm::vec2(30, 10));
    EXPECT_EQ(receiver->clicks, 1);
    // A further frame without input must not repeat the click.
    step();
    EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(CanvasInput, ReleaseOutsideOrPressOutsideIsNoClick) {
    boundButton("Pause", {0, 0});
    tap(screenCentre, {700, 300});
    // The reverse of the line before: the press misses and the release lands on the button. A
    // click needs both.
    tap({700, 300}, screenCentre);
    EXPECT_EQ(receiver->clicks, 0);
}

TEST_F(CanvasInput, MouseClicksWorkLikeTouches) {
    boundButton("Pause", {0, 0});
    input.mouseButton(0, true, screenCentre);
    step();
    input.mouseButton(0, false, screenCentre);
    step();
    EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(CanvasInput, InactiveOrDisabledElementsAreNotHitAndTheTouchReachesWhatIsBelow) {
    boundButton("Below", {0, 0});
    // Made after Below on the same canvas, so it lies on top and gets the touch first.
    Button& above = button("Above", canvas, {0, 0}, {100, 50});
    int aboveClicks = 0;
    above.onClick.AddListener([&] { ++aboveClicks; });

    tap(screenCentre);
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(receiver->clicks, 0) << "the button on top takes the touch";

    above.gameObject().setActive(false);
    tap(screenCentre);
    EXPECT_EQ(receiver->clicks, 1);

    // Active again, so the disabled Image is the only reason left for the touch to fall through.
    above.gameObject().setActive(true);
    above.gameObject().getComponent<Image>()->setEnabled(false);
    tap(screenCentre);
    EXPECT_EQ(receiver->clicks, 2) << "a button without a graphic to touch is not hit";
    EXPECT_EQ(aboveClicks, 1);
}

TEST_F(CanvasInput, NotInteractableButtonsAndPlainPicturesBlockWithoutClicking) {
    Button& b = boundButton("Pause", {0, 0});
    b.interactable = false;
    tap(screenCentre);
    EXPECT_EQ(receiver->clicks, 0);

    b.interactable = true;
    // Covers the whole canvas and comes after the button. It is half transparent and has no Button
    // of its own, yet it still stops the touch.
    GameObject& cover = element("DialoguePanel", canvas, {0, 0}, {800, 600});
    cover.addComponent<Image>().color = {0, 0, 0, 0.5f};
    tap(screenCentre);
    EXPECT_EQ(receiver->clicks, 0) << "a picture over the button swallows the touch";
    cover.getComponent<Image>()->raycastTarget = false;
    tap(screenCentre);
    EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(CanvasInput, TouchOnAButtonsLabelClicksTheButton) {
    Button& b = boundButton("Play", {0, 0});
    // The label covers its button completely, so the touch meets the text first and has to be
    // passed up to the Button on the parent.
    GameObject& label = element("Label", b.gameObject(), {0, 0}, {100, 50});
    label.addComponent<Text>().text = "Play";
    tap(screenCentre);
    EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(CanvasInput, ButtonDeactivatedWhilePressedDoesNotClick) {
    Button& b = boundButton("Pause", {0, 0});
    input.touchDown(0, screenCentre);
    step();
    // Hidden between the press and the release, so the press already taken must be dropped.
    b.gameObject().setActive(false);
    input.touchUp(0, screenCentre);
    step();
    EXPECT_EQ(receiver->clicks, 0);
}

TEST_F(CanvasInput, TwoFingersClickTwoButtonsIndependently) {
    boundButton("Left", {-200, 0});
    boundButton("Right", {200, 0});
    input.touchDown(0, {200, 300});
    input.touchDown(1, {600, 300});
    step();
    // Finger 1 went down last and lifts first. Each finger has to remember its own pressed button
    // for both clicks to count.
    input.touchUp(1, {600, 300});
    step();
    EXPECT_EQ(receiver->clicks, 1);
    input.touchUp(0, {200, 300});
    step();
    EXPECT_EQ(receiver->clicks, 2);
}

TEST_F(CanvasInput, AScriptTapsAButtonByName) {
    boundButton("Next Mission", {200, -100});
    // The name holds a space, hence the inner quotes. The four steps below leave room for the
    // tap's press and release.
    ASSERT_TRUE(InputScript::of(world).play("frame 1 tap \"Next Mission\""));
    for (int i = 0; i < 4; ++i) step();
    EXPECT_EQ(receiver->clicks, 1);
}

class SliderTest : public CanvasInput {
protected:
    // The zoom slider: vertical, 0 to 12 in whole steps, 40 × 400 at the screen centre.
    Slider& zoomSlider() {
        GameObject& o = element("Slider", canvas, {0, 0}, {40, 400});
        // Gives the slider a graphic to touch.
        o.addComponent<Image>();
        Slider& s = o.addComponent<Slider>();
        s.direction = Slider::Direction::BottomToTop;
        s.maxValue = 12;
        s.wholeNumbers = true;
        s.onValueChanged.calls.push_back(callTo(target, "Zoom"));
        return s;
    }
};

TEST_F(SliderTest, SettingTheValueCallsTheBoundOperationWithIt) {
    Slider& s = zoomSlider();
    // Otherwise 2.5 would be rounded to a whole number.
    s.wholeNumbers = false;
    s.setValue(2.5f);
    s.setValue(2.5f);
    // Clamped to the maximum of 12, which is the second value received.
    s.setValue(40.0f);
    s.SetValueWithoutNotify(1.0f);
    // Not a number is ignored: no call is made and the value stays at the 1 set silently before.
    s.setValue(std::nanf(""));
    EXPECT_EQ(receiver->values, (std::vector<float>{2.5f, 12.0f})) << "no call when nothing changed";
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
}

TEST_F(SliderTest, WholeNumbersRoundToTheNearest) {
    Slider& s = zoomSlider();
    s.setValue(5.4f);
    s.setValue(5.6f);
    // 5.4 gives 5 and 5.6 gives 6. 6.2 rounds to 6 again, which is no change and so no call, and
    // -3 is clamped to 0.
    s.setValue(6.2f);
    s.setValue(-3.0f);
    EXPECT_EQ(receiver->values, (std::vector<float>{5.0f, 6.0f, 0.0f}));
}

TEST_F(SliderTest, DraggingAlongTheSliderSetsTheValue) {
    Slider& s = zoomSlider(); // from y 100 (value 0) to y 500 (value 12)
    // The value is (y - 100) / 400 × 12, so y 200 gives 3.
    input.touchDown(0, {400, 200});
    step();
    EXPECT_FLOAT_EQ(s.value(), 3.0f) << "the press itself moves the value";
    // y 310 works out at 6.3 and rounds to 6. x 450 lies beside the slider, which spans 380 to
    // 420, but a drag that began on it goes on.
    input.touchMove(0, {450, 310});
    step();
    input.touchMove(0, {450, 900});
    step();
    input.touchUp(0, {450, 900});
    step();
    // The finger is up, so this move must not bring the value down to 0.
    input.touchMove(0, {450, 100});
    step();
    EXPECT_EQ(receiver->values, (std::vector<float>{3.0f, 6.0f, 12.0f})) << "dragging off the end keeps the top";
}

TEST_F(SliderTest, ASliderHiddenDuringADragKeepsItsValue) {
    Slider& s = zoomSlider();
    input.touchDown(0, {400, 200});
    step();
    s.gameObject().setActive(false);
    input.touchMove(0, {400, 450});
    step();
    s.gameObject().setActive(true);
    // Showing the slider again doesn't resume the drag. Followed, this move would give 11.4,
    // rounded to 11.
    input.touchMove(0, {400, 480});
    step();
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    EXPECT_FALSE(s.pressed());
}

TEST_F(SliderTest, NotInteractableSlidersIgnoreTouches) {
    Slider& s = zoomSlider();
    s.interactable = false;
    // On a working slider this touch would set 9.
    tap({400, 400});
    EXPECT_FLOAT_EQ(s.value(), 0.0f);
    EXPECT_TRUE(receiver->values.empty());
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    Slider& s = zoomSlider();
    GameObject& fill = element("Fill", s.gameObject(), {0, 0}, {0, 0});
    GameObject& handle = element("Handle", s.gameObject(), {0, 0}, {0, 20});
    s.fillRect = Ref<GameObject>(&fill);
    s.handleRect = Ref<GameObject>(&handle);
    // 3 of 12 is a quarter of the 400 px height. The slider ends at y 500 counted from the top, so
    // the fill runs from 400 to 500 and the 20 px handle is centred on 400. Both take the slider's
    // width of 40 although they were made with width 0.
    s.setValue(3);
    EXPECT_EQ(ui.guiRect(fill), Rect(380, 400, 40, 100)) << "the bottom quarter";
    EXPECT_EQ(ui.guiRect(handle), Rect(380, 390, 40, 20));
}

TEST_F(SliderTest, ABrokenBindingIsReportedWithTheSliderAndTheOperation) {
    Slider& s = zoomSlider();
    s.onValueChanged.calls[0].operation = "Zoooom";
    LogCapture capture;
    s.setValue(4);
    EXPECT_TRUE(capture.contains(
        "\"Slider\" onValueChanged call \"Zoooom\": \"GameController\" has no Receiver with that operation"))
        << (capture.lines().empty() ? "" : capture.lines()[0]);
    target.destroy();
    // The step lets the destruction take effect, and clearing the capture keeps the earlier
    // message out of the next check.
    step();
    capture.clear();
    // Has to differ from the 4 set before, since an unchanged value makes no call and would report
    // nothing.
    s.setValue(5);
    EXPECT_TRUE(capture.contains("its target object is gone"));
}

} // namespace
} // namespace vellorin::testing
