// Input scripts and recordings: parse errors name the line and field, events land on their frames, and a
// script or a recording replayed in fresh worlds gives the same run frame for frame.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

using vellorin::testing::frame;

const char* phaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    // Reached for a value outside the enumerators; without it the function would run off its end.
    return "?";
}

// Writes one line per frame of everything the game can read from the input.
class InputProbe : public Component {
public:
    static void describe(Describe<InputProbe>&) {}
    std::vector<std::string> lines;

    // Adds one line per step and frameCount() is 1 in the first, so lines[i] begins with "f" and i
    // + 1. Scripts count from 0, which makes lines[i] the state in script frame i as well.
    void Update() override {
        const Input& in = Input::of(world());
        std::ostringstream out;
        out << "f" << world().frameCount();
        for (const Touch& t : in.touches())
            out << " touch " << t.fingerId << " " << phaseName(t.phase) << " " << t.position.x << "," << t.position.y
                << " d" << t.deltaPosition.x << "," << t.deltaPosition.y << " x" << t.tapCount;
        // The Up test is needed beside the held one: in the frame of the release the button no
        // longer counts as held, and the line would miss the edge.
        for (int b = 0; b < 3; ++b)
            if (in.GetMouseButton(b) || in.GetMouseButtonDown(b) || in.GetMouseButtonUp(b))
                out << " mouse" << b << (in.GetMouseButtonDown(b) ? " down" : "")
                    << (in.GetMouseButtonUp(b) ? " up" : "");
        out << " at " << in.mousePosition().x << "," << in.mousePosition().y;
        // A zero axis is left out, so quiet frames have short lines.
        if (float s = in.GetAxis("Mouse ScrollWheel")) out << " scroll " << s;
        // Keys are written in this fixed order, not in the order they were pressed; expected lines
        // must list W before Space.
        for (KeyCode k : {KeyCode::Escape, KeyCode::W, KeyCode::Space})
            if (in.GetKey(k) || in.GetKeyUp(k))
                out << " " << keyName(k) << (in.GetKeyDown(k) ? " down" : "") << (in.GetKeyUp(k) ? " up" : "");
        lines.push_back(out.str());
    }
};

// Plays a script in a world of its own and returns the probe's lines, so two calls share no state.
// If recording is given, it receives what the recorder wrote during the same frames.
std::vector<std::string> run(const std::string& script, int frames, std::string* recording = nullptr) {
    World world;
    auto& probe = world.createObject("probe").addComponent<InputProbe>();
    // Started before the first step; otherwise the events of frame 0 would be missing from the
    // recording.
    if (recording) InputRecorder::of(world).start();
    // EXPECT, since the fatal ASSERT forms need a function that returns void.
    EXPECT_TRUE(InputScript::of(world).play(script));
    for (int i = 0; i < frames; ++i) world.step(frame);
    if (recording) *recording = InputRecorder::of(world).text();
    return probe.lines;
}

// Mixes both kinds of timing on purpose. At 60 frames a second "at 0.1" is frame 6 and "at 0.2" is
// frame 12, so finger 2 drags from frame 6 to 12 while finger 1 is down from 3 to 9.
const char* const busyScript = R"(# a bit of everything
at 0      tap 100 200
frame 3   touch down 1 300 300
frame 4   touch move 1 320 310
at 0.1    drag 10 10 to 70 40 over 0.1 finger 2
frame 9   touch up 1 330 310
at 0.2    key Escape
frame 12  key down W
frame 14  mouse down 0 50 60
frame 15  mouse move 55 65
frame 15  scroll 1.5
frame 16  mouse up 0 55 65
frame 17  key up W
frame 18  tap 100 200
)";

TEST(InputScriptTest, ReplayingAScriptInTwoFreshWorldsGivesTheSameRun) {
    const auto first = run(busyScript, 30);
    const auto second = run(busyScript, 30);
    EXPECT_EQ(first, second);
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(first.size(), 30u);
    // A bare tap uses finger 0, and that finger also works the left mouse button: it goes down in
    // this frame and up in the next.
    EXPECT_EQ(first[0], "f1 touch 0 Began 100,200 d0,0 x1 mouse0 down at 100,200");
    EXPECT_EQ(first[1], "f2 touch 0 Ended 100,200 d0,0 x1 mouse0 up at 100,200");
    EXPECT_NE(first[12].find("Escape down"), std::string::npos) << first[12];
    // Finger 1 lifts at 330,310, 10 right of its last place. Finger 2 is three of six frames into
    // its drag from 10,10 to 70,40, hence 40,25 with a step of 10,5. The mouse follows finger 1,
    // which touched first.
    EXPECT_EQ(first[9], "f10 touch 1 Ended 330,310 d10,0 x1 touch 2 Moved 40,25 d10,5 x1 mouse0 up at 330,310");
    EXPECT_EQ(first[18], "f19 touch 0 Began 100,200 d0,0 x1 mouse0 down at 100,200")
        << "the second tap of the spot comes too late to count double";
}

TEST(InputScriptTest, RecordingTheRunAndPlayingItBackRepeatsIt) {
    std::string recording;
    const auto original = run(busyScript, 30, &recording);
    // Parsed separately so that a malformed recording fails with the parser's message and not as a
    // long difference between runs.
    ASSERT_TRUE(InputScript::parse(recording).ok()) << InputScript::parse(recording).error;
    // The recording holds frames, not seconds: the drag written as "at 0.1" comes back as a touch
    // down in frame 6.
    EXPECT_NE(recording.find("frame 6 touch down 2 10 10"), std::string::npos) << recording;
    EXPECT_EQ(run(recording, 30), original);
}

TEST(InputScriptTest, TimesCountRealSecondsFromTheScriptsFirstFrameEvenWithTheClockStopped) {
    World world;
    auto& probe = world.createObject("probe").addComponent<InputProbe>();
    // Stops the game clock. The script must still reach 0.5 s, so it cannot be counting game time.
    world.time().timeScale = 0.0f;
    InputScript& script = InputScript::of(world);
    // The event written second fires first, in frame 3, which shows that the order of lines does
    // not hold back an earlier event.
    ASSERT_TRUE(script.play("at 0.5 key Space\nframe 3 key down W\n"));
    for (int i = 0; i < 32; ++i) world.step(frame);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(probe.lines[3], "f4 at 0,0 W down");
    EXPECT_EQ(probe.lines[30], "f31 at 0,0 W Space down") << "0.5 s is the 30th frame after the first";
    // "key" presses for one frame and lets go in the next, while "key down" keeps W held until a
    // matching up.
    EXPECT_EQ(probe.lines[31], "f32 at 0,0 W Space up");
}

TEST(InputScriptTest, DragMovesEveryFrameAlongTheLineAndLiftsAtTheEnd) {
    // 0.1 s is six frames, so the way from 0,0 to 60,30 is cut into steps of 10,5. The touch
    // begins in f1 and arrives in f7.
    const auto lines = run("at 0 drag 0 0 to 60 30 over 0.1", 8);
    EXPECT_EQ(lines[0], "f1 touch 0 Began 0,0 d0,0 x1 mouse0 down at 0,0");
    EXPECT_EQ(lines[2], "f3 touch 0 Moved 20,10 d10,5 x1 mouse0 at 20,10");
    // The last step and the lift share a frame, so the Ended touch still carries a delta.
    EXPECT_EQ(lines[6], "f7 touch 0 Ended 60,30 d10,5 x1 mouse0 up at 60,30");
    // The touch is gone but the mouse position stays where the finger left it.
    EXPECT_EQ(lines[7], "f8 at 60,30");
}

TEST(InputScriptTest, NamedElementsAreFoundWhenTheEventFires) {
    World world;
    Input& input = Input::of(world);
    auto& probe = world.createObject("probe").addComponent<InputProbe>();
    glm::vec2 where{1, 2};
    // Captures the position by reference; the test moves it after play() and before the event, so
    // a script that looked names up early would tap at 1,2.
    input.setElementLocator([&](std::string_view name) -> std::optional<glm::vec2> {
        if (name == "Play Button") return where;
        return std::nullopt;
    });
    ASSERT_TRUE(InputScript::of(world).play("frame 2 tap \"Play Button\"\nframe 5 tap Missing\n", "menu.input"));
    world.step(frame);
    where = {40, 50};
    LogCapture capture;
    // Together with the step above this makes seven frames, enough to pass frame 5, where the
    // unknown name is looked up and reported with its script line.
    for (int i = 0; i < 6; ++i) world.step(frame);
    EXPECT_EQ(probe.lines[2], "f3 touch 0 Began 40,50 d0,0 x1 mouse0 down at 40,50");
    EXPECT_TRUE(capture.contains("menu.input:2: nothing named \"Missing\""));
}

TEST(InputScriptTest, ANameNoUiElementHasIsLookedForInTheView) {
    World world;
    Input& input = Input::of(world);
    auto& probe = world.createObject("probe").addComponent<InputProbe>();
    // "Both" is known to the two locators at different points and "Place" to the view alone, so
    // the tapped position tells which locator answered.
    input.setElementLocator([](std::string_view name) -> std::optional<glm::vec2> {
        if (name == "Both") return glm::vec2(1, 1);
        return std::nullopt;
    });
    input.setViewLocator([](std::string_view name) -> std::optional<glm::vec2> {
        if (name == "Both" || name == "Place") return glm::vec2(700, 500);
        return std::nullopt;
    });
    ASSERT_TRUE(InputScript::of(world).play("frame 0 tap Both\nframe 2 tap Place\n"));
    for (int i = 0; i < 4; ++i) world.step(frame);
    EXPECT_EQ(probe.lines[0], "f1 touch 0 Began 1,1 d0,0 x1 mouse0 down at 1,1") << "the UI comes first";
    EXPECT_EQ(probe.lines[2], "f3 touch 0 Began 700,500 d0,0 x1 mouse0 down at 700,500");
}

TEST(InputScriptTest, AWaitHoldsBackLaterEventsAndShiftsThemByTheTimeItTook) {
    World world;
    Input& input = Input::of(world);
    auto& probe = world.createObject("probe").addComponent<InputProbe>();
    bool menuShown = false;
    // Finds nothing until menuShown is set, which keeps the wait open for as long as the test
    // wants.
    input.setElementLocator([&](std::string_view name) -> std::optional<glm::vec2> {
        if (name == "Menu" && menuShown) return glm::vec2(5, 5);
        return std::nullopt;
    });
    // Frame-timed events go on regardless; the tap at 0.05 s is before the wait and goes at once.
    ASSERT_TRUE(InputScript::of(world).play("at 0.05 tap 1 1\nat 0.1 wait Menu\nat 0.2 tap Menu\nframe 20 key Space\n"));
    for (int i = 0; i < 30; ++i) world.step(frame);
    menuShown = true; // shown in frame 31, 1/3 s after the wait began (frame 7)
    for (int i = 0; i < 30; ++i) world.step(frame);
    std::vector<std::size_t> began;
    // The index is turned into the probe's frame number, which starts at 1.
    for (std::size_t i = 0; i < probe.lines.size(); ++i)
        if (probe.lines[i].find("Began") != std::string::npos) began.push_back(i + 1);
    // 0.05 s is script frame 3, so f4. The second tap was written 0.1 s after the wait; the menu
    // is found in f31, and six frames later is f37.
    EXPECT_EQ(began, (std::vector<std::size_t>{4, 37})) << "0.1 s after the menu showed";
    // Script frame 20 falls within the wait, and the key still fires on time.
    EXPECT_NE(probe.lines[20].find("Space down"), std::string::npos) << probe.lines[20];
}

TEST(InputScriptTest, StoppingLetsGoOfWhatTheScriptHolds) {
    World world;
    InputScript& script = InputScript::of(world);
    // After two steps all three are in progress: the drag would last 60 frames, W is held, and
    // Space went down in the second step with its release still to come.
    ASSERT_TRUE(script.play("frame 0 drag 0 0 to 100 0 over 1\nframe 0 key down W\nframe 1 key Space"));
    world.step(frame);
    world.step(frame);
    script.stop();
    world.step(frame);
    const Input& input = Input::of(world);
    // Read after one more step, because stop() shows its effect in the following frame.
    ASSERT_EQ(input.touchCount(), 1);
    // The unfinished drag ends as Canceled and not as Ended, so a game does not take it for a
    // completed gesture.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(input.GetKey(KeyCode::W)) << "a key the script put down for good stays down";
    world.step(frame);
    EXPECT_EQ(input.touchCount(), 0);
}

// One malformed script and the exact message expected for it. The stream operator lets the test
// framework print the script text when a case fails.
struct BadLine {
    const char* text;
    const char* error;
    friend std::ostream& operator<<(std::ostream& out, const BadLine& b) { return out << '"' << b.text << '"'; }
};

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NameTheLineAndTheField) {
    const InputScriptParse parsed = InputScript::parse(GetParam().text, "level.input");
    EXPECT_EQ(parsed.error, GetParam().error);
    // One bad line rejects the whole script: the second case starts with a valid tap, which must
    // not survive.
    EXPECT_TRUE(parsed.actions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrors,
    ::testing::Values(
        BadLine{"at 0 tap 10", "level.input:1: field \"y\": missing"},
        BadLine{"frame 2 tap 10 10\nat soon tap 1 1", "level.input:2: field \"time\": expected a number, got \"soon\""},
        BadLine{"# header\n\n  at 1 tapp 1 2", "level.input:3: field \"action\": unknown action \"tapp\"; expected "
                                               "tap, drag, touch, mouse, scroll, key or wait"},
        BadLine{"at 1 key Esc", "level.input:1: field \"key\": unknown key \"Esc\""},
        BadLine{"frame -1 tap 1 1",
                "level.input:1: field \"frame\": expected a whole number from 0 to 1000000000, got \"-1\""},
        BadLine{"at -2 tap 1 1", "level.input:1: field \"time\": must not be negative"},
        BadLine{"at 1 drag 0 0 400 0 over 1",
                "level.input:1: field \"to\": expected the word to before the end of the drag"},
        BadLine{"at 1 drag 0 0 to 4 0 over", "level.input:1: field \"duration\": missing"},
        BadLine{"at 1 tap 1 2 3", "level.input:1: unexpected \"3\" after the event"},
        BadLine{"at 1 tap \"Play", "level.input:1: a quoted name is not closed"},
        BadLine{"at 1 mouse down 7 1 2",
                "level.input:1: field \"button\": expected a whole number from 0 to 4, got \"7\""},
        BadLine{"at 1 touch press 0 1 2",
                "level.input:1: field \"touch\": expected down, move, up or cancel, got \"press\""},
        BadLine{"at 1 wait 3 4", "level.input:1: field \"wait\": expected the name of what to wait for"},
        BadLine{"frame 1 wait Menu", "level.input:1: field \"wait\": a wait goes with an \"at\" time, not a frame"},
        BadLine{"soon tap 1 1", "level.input:1: field \"when\": expected at SECONDS or frame N, got \"soon\""}));

TEST(InputScriptTest, ABadScriptIsReportedAndPlaysNothing) {
    World world;
    LogCapture capture;
    InputScript& script = InputScript::of(world);
    // The first line is valid and due at once, so a script that ran up to its error would leave a
    // touch in the frame checked below.
    EXPECT_FALSE(script.play("at 0 tap 1 1\nat 1 tap 5", "a.input"));
    EXPECT_TRUE(capture.contains("a.input:2: field \"y\": missing"));
    EXPECT_FALSE(script.playing());
    world.step(frame);
    EXPECT_EQ(Input::of(world).touchCount(), 0);
}

TEST(InputScriptTest, CommentsBlankLinesAndQuotedNamesParse) {
    const InputScriptParse parsed =
        InputScript::parse("# title\n\nat 1.5 tap \"Zoom Slider\" finger 3  # trailing\nframe 4 touch cancel 2\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.actions.size(), 2u);
    // The line number refers to the source text, past the comment and the blank line, not to the
    // position among the actions.
    EXPECT_EQ(parsed.actions[0].line, 3);
    // The quotes are dropped and the space inside them is kept.
    EXPECT_EQ(parsed.actions[0].from.element, "Zoom Slider");
    // For a tap the id is the finger number.
    EXPECT_EQ(parsed.actions[0].id, 3);
    EXPECT_DOUBLE_EQ(parsed.actions[0].time, 1.5);
    EXPECT_TRUE(parsed.actions[1].atFrame);
    EXPECT_EQ(parsed.actions[1].verb, ScriptAction::Verb::TouchCancel);
}

} // namespace
} // namespace vellorin
