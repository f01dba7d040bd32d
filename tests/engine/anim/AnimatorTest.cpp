// The clip state machine: its default state, playing states by name, moving on at a clip's end, speed, the
// on/off switch that pauses it, and states written in scene fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClipLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "tests/engine/anim/SlideClip.h"
#include "tests/engine/base/FieldContextStub.h"

namespace vellorin {
namespace {

using test_support::FieldContextStub;

using testing::clipFrame;

// The empty path makes the clip move the object that holds the animator, which is why x() reads
// the tag's own position.
ClipRef slideRef(std::string name, float from, float to, float length, WrapMode wrap) {
    return ClipRef{testing::slideClip(std::move(name), "", from, to, length, wrap)};
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAnimTypes(TypeRegistry::global());
        tag = &world.createObject("EquippedTag");
        // The tag stays inactive until start(), so each test can change states or the default
        // before the animator first looks at them.
        tag->setActive(false);
        animator = &tag->addComponent<Animator>();
        // Each entry gives the name, clip, rate and next state. Only SlideIn leads on to another
        // state; Shown simply ends, and Empty has no clip at all.
        animator->states = {{"Idle", slideRef("pulse", 0.0f, 1.0f, 1.0f, WrapMode::Loop), 1.0f, ""},
                            {"SlideIn", slideRef("slideIn", 10.0f, 20.0f, 0.5f, WrapMode::Once), 1.0f, "Idle"},
                            {"Shown", slideRef("shown", 30.0f, 30.0f, 0.5f, WrapMode::Once), 1.0f, ""},
                            {"Empty", {}, 1.0f, ""}};
    }
    void start() { tag->setActive(true); }
    void steps(int count) {
        for (int i = 0; i < count; ++i) world.step(clipFrame);
    }
    float x() const { return tag->transform().localPosition().x; }

    World world;
    GameObject* tag = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EntersItsDefaultStateOrElseTheFirst) {
    start();
    steps(2);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(x(), 0.25f);

    GameObject& other = world.createObject("Other");
    Animator& second = other.addComponent<Animator>();
    // This object is active from the beginning, so its states are set after the component was
    // added but before the first step. That is still early enough for the default to be found.
    second.states = animator->states;
    second.defaultState = "Shown";
    steps(1);
    EXPECT_TRUE(second.IsInState("Shown"));
    EXPECT_EQ(other.transform().localPosition().x, 30.0f);
}

TEST_F(AnimatorTest, PlayEntersAStateFromItsStartAndItsNextFollowsAtTheEnd) {
    start();
    animator->Play("SlideIn");
    // Two frames are 0.25 of the clip's 0.5 seconds, so x is halfway from 10 to 20.
    steps(2);
    EXPECT_TRUE(animator->IsInState("SlideIn"));
    EXPECT_FLOAT_EQ(x(), 15.0f);
    // Unlike Animation, where playing a running clip again carries on, the animator rewinds. One
    // frame then gives 10 + 10 * 0.25 = 12.5 instead of 17.5.
    animator->Play("SlideIn");
    steps(1);
    EXPECT_FLOAT_EQ(x(), 12.5f) << "playing the current state again starts it over";
    // These bring the slide to 0.5, its end. In that same frame the animator changes to Idle, but
    // the pose still comes from the slide; Idle moves the tag only on the step after.
    steps(3);
    EXPECT_EQ(x(), 20.0f) << "the end of the clip is shown before moving on";
    EXPECT_TRUE(animator->IsInState("Idle"));
    steps(1);
    EXPECT_FLOAT_EQ(x(), clipFrame);
}

TEST_F(AnimatorTest, AStateWithoutNextHoldsTheEndOfItsClip) {
    start();
    animator->Play("Shown");
    // Ten frames are 1.25 seconds on a clip of 0.5, and still the normalized time stops at 1
    // instead of growing to 2.5.
    steps(10);
    EXPECT_TRUE(animator->IsInState("Shown"));
    EXPECT_EQ(animator->normalizedTime(), 1.0f);
    EXPECT_EQ(x(), 30.0f);
}

TEST_F(AnimatorTest, AStateWithoutAClipLeavesThePoseAlone) {
    start();
    steps(1);
    animator->Play("Empty");
    // No clip here can produce -3, so any write to the pose would be noticed.
    tag->transform().setLocalPosition({-3, 0, 0});
    steps(2);
    EXPECT_TRUE(animator->IsInState("Empty"));
    EXPECT_EQ(x(), -3.0f);
}

TEST_F(AnimatorTest, SpeedScalesEveryStateAndTheStatesOwnRateMultiplies) {
    start();
    animator->speed = 2.0f;
    steps(1);
    EXPECT_FLOAT_EQ(x(), 0.25f);
    // The two rates multiply to 2 * 0.5 = 1, so two frames add 0.25 to the 0.25 already reached.
    animator->states[0].speed = 0.5f;
    steps(2);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    animator->speed = 0.0f;
    steps(3);
    EXPECT_FLOAT_EQ(x(), 0.5f);
}

TEST_F(AnimatorTest, SwitchingItOffPausesAndSwitchingItOnResumes) {
    start();
    animator->Play("SlideIn");
    steps(1);
    // Switching off keeps the state and its time, where Animation stops its clips. After the pause
    // the next frame reaches 0.25 of 0.5 seconds, which is x = 15, and the position set by hand is
    // overwritten.
    animator->setEnabled(false);
    tag->transform().setLocalPosition({-1, 0, 0});
    steps(4);
    EXPECT_EQ(x(), -1.0f);
    EXPECT_TRUE(animator->IsInState("SlideIn"));
    animator->setEnabled(true);
    steps(1);
    EXPECT_FLOAT_EQ(x(), 15.0f) << "carries on from where it was paused";
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesIt) {
    start();
    steps(1);
    world.time().timeScale = 0.0f;
    steps(5);
    // The state's own time is checked along with the pose, since a time that kept running would
    // make the clip jump once the game goes on.
    EXPECT_FLOAT_EQ(animator->currentStateTime(), clipFrame);
    EXPECT_FLOAT_EQ(x(), clipFrame);
}

TEST_F(AnimatorTest, UnknownStatesAreReported) {
    // Both names are broken before start(), because the check of the states and of the default is
    // made as the animator starts.
    animator->states[1].next = "Gone";
    animator->defaultState = "Missing";
    LogCapture log;
    start();
    EXPECT_TRUE(log.contains("Animator on \"EquippedTag\": states[1].next: no state named \"Gone\""));
    EXPECT_TRUE(log.contains("Animator on \"EquippedTag\": defaultState: no state named \"Missing\""));
    steps(1);
    EXPECT_TRUE(animator->IsInState("Idle")) << "an unknown default falls back to the first state";
    // Emptied so that the last check can only be met by the report from Play.
    log.clear();
    animator->Play("LineUpMenu_Anim");
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(log.contains("Play(\"LineUpMenu_Anim\"): no state of that name"));
}

// Counts the messages a state's clip sends to its object.
class Beeper : public Component {
public:
    static void describe(Describe<Beeper>& d) { d.op<&Beeper::Beep>("Beep"); }
    std::vector<std::string> beeps;
    void Beep(std::string what) { beeps.push_back(std::move(what)); }
};

TEST_F(AnimatorTest, EventsFireOnEachPassOfALoopAndWhenANextStateStarts) {
    TypeRegistry::global().add<Beeper>("Beeper");
    Beeper& beeper = tag->addComponent<Beeper>();
    // Works on a copy, so the event is added without changing the clip the state held before.
    auto pulse = std::make_shared<AnimationClip>(*animator->states[0].clip.clip);
    pulse->addEvent(0.0f, "Beep", std::string("pulse"));
    animator->states[0].clip = ClipRef{pulse};
    auto slideIn = std::make_shared<AnimationClip>(*animator->states[1].clip.clip);
    slideIn->addEvent(0.25f, "Beep", std::string("half"));
    animator->states[1].clip = ClipRef{slideIn};
    animator->defaultState = "SlideIn";
    start();
    // Time is exactly 0.25, and an event lying on that moment fires in this frame.
    steps(2);
    EXPECT_EQ(beeper.beeps, (std::vector<std::string>{"half"}));
    steps(3); // the slide ends on the fourth frame; Idle starts on the fifth
    EXPECT_EQ(beeper.beeps, (std::vector<std::string>{"half", "pulse"}));
    // Idle stands at 0.125 after its first frame, and eight more take it to 1.125. It passes its
    // length of one second once, so exactly one more pulse is sent.
    steps(8);
    EXPECT_EQ(beeper.beeps, (std::vector<std::string>{"half", "pulse", "pulse"}));
}

TEST_F(AnimatorTest, StatesComeFromSceneFields) {
    AnimationClipLibrary::of(world).add(slideRef("fade", 0.0f, 1.0f, 1.0f, WrapMode::Once).clip);
    const FieldInfo& field = *animator->type().field("states");
    FieldContextStub ctx(world);
    const nlohmann::json states = nlohmann::json::parse(
        R"([{"name": "MenuSettingBtnFade_Anim", "clip": "fade", "speed": 2, "next": "Rest"}, {"name": "Rest"}])");
    ASSERT_TRUE(field.decode(*animator, states, ctx)) << (ctx.failures.empty() ? "" : ctx.failures[0]);
    ASSERT_EQ(animator->states.size(), 2u);
    EXPECT_EQ(animator->states[0].clip.name(), "fade");
    EXPECT_EQ(animator->states[0].speed, 2.0f);
    EXPECT_EQ(animator->states[0].next, "Rest");
    EXPECT_FALSE(animator->states[1].clip);
    // Only what differs from the defaults is written back: Rest has no clip, rate or next state in
    // the output either. The rate, read as 2.0, still equals the 2 in the input because the JSON
    // library compares numbers by value.
    EXPECT_EQ(field.encoded(*animator), states);

    struct Bad {
        const char* json;
        const char* expected;
    };
    // One mistake per entry: a missing name, an unknown key, a wrong type, an unknown clip, an
    // empty name, and a plain string in place of an object.
    for (const Bad& bad : {Bad{R"([{"clip": "fade"}])", "needs a \"name\""},
                           Bad{R"([{"name": "A", "nxt": "B"}])", "unknown key \"nxt\""},
                           Bad{R"([{"name": "A", "speed": "fast"}])", "expected a number"},
                           Bad{R"([{"name": "A", "clip": "nothing"}])", "animation clip \"nothing\""},
                           Bad{R"([{"name": ""}])", "name is empty"}, Bad{R"(["A"])", "expected an animator state"}}) {
        // Cleared for each entry so that the first message belongs to this one and not to an
        // earlier mistake.
        ctx.failures.clear();
        LogCapture quiet;
        EXPECT_FALSE(field.decode(*animator, nlohmann::json::parse(bad.json), ctx)) << bad.json;
        ASSERT_FALSE(ctx.failures.empty()) << bad.json;
        EXPECT_NE(ctx.failures[0].find(bad.expected), std::string::npos) << ctx.failures[0];
    }
    EXPECT_EQ(animator->states.size(), 2u) << "a rejected value leaves the field as it was";
}

} // namespace
} // namespace vellorin
