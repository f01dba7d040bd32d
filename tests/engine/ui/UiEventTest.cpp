// UI event bindings: calls by operation name on a named object's components, arguments, and how they are
// read from scene content (with the problems reported by field).
#include "UiFixture.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/ui/GUISkin.h"
#include "tests/engine/base/FieldContextStub.h"

namespace vellorin::testing {
namespace {

using test_support::FieldContextStub;

// Puts two Receivers on one object, so that a test can tell a call to the first component from a
// call to all of them. The object is called "GameController" but has the id "gc" in content, which
// keeps lookups by name and by id apart.
class UiEventTest : public UiFixture {
protected:
    UiEventTest() : target(world.createObject("GameController")), source(world.createObject("PauseButton")) {
        first = &target.addComponent<Receiver>();
        second = &target.addComponent<Receiver>();
        context.ids["gc"] = &target;
    }
    // Goes through the component's type description, as content does. The field must exist, since
    // the result is used unchecked, and the JSON must be well formed, since parse throws
    // otherwise.
    bool decode(Component& c, const char* field, const char* json) {
        return c.type().field(field)->decode(c, nlohmann::json::parse(json), context);
    }

    GameObject& target;
    GameObject& source;
    Receiver* first;
    Receiver* second;
    // Failures pile up over a test: front() is the first one reported, back() the latest.
    FieldContextStub context{world};
};

TEST_F(UiEventTest, ACallWithoutAComponentReachesEveryComponentWithTheOperation) {
    UiEvent e;
    // The empty last argument replaces callTo's default of "Receiver" and leaves the component
    // open.
    e.calls.push_back(callTo(target, "Clicked", ""));
    e.Invoke(source, "onClick");
    EXPECT_EQ(first->clicks, 1);
    EXPECT_EQ(second->clicks, 1);
    e.calls[0].component = "Receiver";
    e.Invoke(source, "onClick");
    EXPECT_EQ(first->clicks, 2) << "a named component type means its first component";
    EXPECT_EQ(second->clicks, 1);
}

// The two calls differ only in the argument. The first passes on the event's 7.5, the second sends
// its own 4, and the listener hears 7.5 because a call's argument is no concern of listeners.
TEST_F(UiEventTest, AGivenArgumentWinsOverTheEventsValue) {
    UiEvent e;
    e.calls.push_back(callTo(target, "Zoom"));
    e.calls.push_back(callTo(target, "Zoom"));
    e.calls[1].argument = 4;
    // A value the event never sends, so a listener that was not called shows up.
    float heard = -1;
    e.AddListener([&](float v) { heard = v; });
    e.Invoke(source, "onValueChanged", 7.5f);
    EXPECT_EQ(first->values, (std::vector<float>{7.5f, 4.0f}));
    EXPECT_FLOAT_EQ(heard, 7.5f);
}

// The name is looked up at each Invoke, not when the call is made. The same event first logs a
// missing object and carries on, then works once that object exists.
TEST_F(UiEventTest, TargetsByNameAreFoundWhenTheEventFires) {
    UiEvent e;
    UiCall call;
    call.targetName = "adsManager";
    call.operation = "Clicked";
    e.calls.push_back(call);
    // Has to exist before Invoke to catch the line it logs.
    LogCapture capture;
    e.Invoke(source, "onClick");
    EXPECT_TRUE(capture.contains("\"PauseButton\" onClick call \"Clicked\": no object named \"adsManager\""));
    auto& ads = world.createObject("adsManager").addComponent<Receiver>();
    e.Invoke(source, "onClick");
    EXPECT_EQ(ads.clicks, 1);
}

TEST_F(UiEventTest, ContentBindsAButtonToAnOperationOfAnObjectsComponent) {
    Button& b = source.addComponent<Button>();
    // The first call finds its object by id and names a component, so only the first Receiver gets
    // "pause". The second finds it by name without a component, so both Receivers are clicked. The
    // failure text is evaluated only if decoding fails.
    ASSERT_TRUE(decode(b, "onClick",
                       R"([{"target": "gc", "component": "Receiver", "operation": "Named", "argument": "pause"},
                           {"targetName": "GameController", "operation": "Clicked"}])"))
        << context.failures.front();
    b.onClick.Invoke(source, "onClick");
    EXPECT_EQ(first->names, (std::vector<std::string>{"pause"}));
    EXPECT_EQ(second->clicks, 1);

    nlohmann::json written;
    // Writes the field back out, to show that the argument and the lookup by name survive the way
    // through the component.
    written = b.type().field("onClick")->encoded(b);
    EXPECT_EQ(written[0]["operation"], "Named");
    EXPECT_EQ(written[0]["argument"], "pause");
    EXPECT_EQ(written[1]["targetName"], "GameController");
}

struct BadBinding {
    const char* json;
    const char* error;
    // Lets googletest print a failing case as its JSON and not as raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const BadBinding& b) { return out << b.json; }
};

// UiEventTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UiEventErrors : public UiEventTest, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(UiEventErrors, AreReportedAndLeaveTheFieldAlone) {
    Button& b = source.addComponent<Button>();
    // One call is there beforehand, so the test can see whether a failed decode replaced, cleared
    // or added to it.
    b.onClick.calls.push_back(callTo(target, "Clicked"));
    EXPECT_FALSE(decode(b, "onClick", GetParam().json));
    ASSERT_FALSE(context.failures.empty());
    EXPECT_EQ(context.failures.front(), GetParam().error);
    EXPECT_EQ(b.onClick.calls.size(), 1u);
}

// Each entry breaks one rule and is otherwise in order, so the first failure reported is the one
// expected. "Click" is one such case: the component is found, but its operation is called
// "Clicked".
INSTANTIATE_TEST_SUITE_P(
    Cases, UiEventErrors,
    ::testing::Values(BadBinding{R"({"operation": "Clicked"})", "expected a list of calls"},
                      BadBinding{R"([{"target": "gc"}])", "a call needs an \"operation\""},
                      BadBinding{R"([{"operation": "Clicked"}])",
                                 "call \"Clicked\" needs a \"target\" or a \"targetName\""},
                      BadBinding{R"([{"target": "nobody", "operation": "Clicked"}])", "no object with id \"nobody\""},
                      BadBinding{R"([{"target": "gc", "component": "Missing", "operation": "Clicked"}])",
                                 "call \"Clicked\": no component type \"Missing\""},
                      BadBinding{R"([{"target": "gc", "component": "Receiver", "operation": "Click"}])",
                                 "Receiver has no operation \"Click\""},
                      BadBinding{R"([{"target": "gc", "operation": "Zoom", "argument": [1]}])",
                                 "argument: expected a number, a string or true/false"}));

TEST_F(UiEventTest, SlidersAndTextsReadTheirFieldsFromContent) {
    GameObject& o = world.createObject("Slider");
    Slider& s = o.addComponent<Slider>();
    ASSERT_TRUE(decode(s, "direction", R"("BottomToTop")"));
    ASSERT_TRUE(decode(s, "value", "5"));
    EXPECT_EQ(s.direction, Slider::Direction::BottomToTop);
    EXPECT_FLOAT_EQ(s.value(), 5.0f);
    // An unknown direction is refused with the list of names that would do, and the message is the
    // latest in the context because the reads before it succeeded.
    EXPECT_FALSE(decode(s, "direction", R"("Upwards")"));
    EXPECT_EQ(context.failures.back(), "expected one of LeftToRight, RightToLeft, BottomToTop, TopToBottom");

    Text& t = o.addComponent<Text>();
    ASSERT_TRUE(decode(t, "alignment", R"("MiddleCenter")"));
    // Four numbers in the order red, green, blue, alpha.
    ASSERT_TRUE(decode(t, "color", "[1, 0, 0, 0.5]"));
    EXPECT_EQ(t.alignment, TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(t.color.a, 0.5f);
}

TEST_F(UiEventTest, SkinsReadFromContentKeepTheBuiltInLooksTheyDoNotMention) {
    GUISkin skin;
    FieldContextStub ctx(world);
    // The button entry names a font size and a background but no alignment, so the MiddleCenter
    // checked below can only be the built-in one.
    const char* content = R"({"button": {"fontSize": 20, "normal": {"background": "ui/btn"}},
        "customStyles": [{"alignment": "LowerRight", "active": {"textColor": [1, 0, 0, 1]}}]})";
    ASSERT_TRUE(FieldCodec<GUISkin>::decode(nlohmann::json::parse(content), skin, ctx));
    EXPECT_EQ(skin.button.fontSize, 20);
    EXPECT_EQ(skin.button.normal.background.name, "ui/btn");
    EXPECT_EQ(skin.button.alignment, TextAnchor::MiddleCenter);
    ASSERT_EQ(skin.customStyles.size(), 1u);
    EXPECT_EQ(skin.customStyles[0].alignment, TextAnchor::LowerRight);
    EXPECT_EQ(skin.customStyles[0].active.textColor, glm::vec4(1, 0, 0, 1));

    // The setting is unknown two levels down, and the message gives the way there from the outside
    // in: button, then normal.
    EXPECT_FALSE(
        FieldCodec<GUISkin>::decode(nlohmann::json::parse(R"({"button": {"normal": {"colour": 1}}})"), skin, ctx));
    EXPECT_EQ(ctx.failures.back(), "button: normal: unknown setting \"colour\"");
    EXPECT_EQ(skin.button.fontSize, 20) << "a skin that fails to read is left as it was";
}

} // namespace
} // namespace vellorin::testing
