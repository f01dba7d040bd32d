// The object model over whole frames: lifecycle order, look-ups, messages, removal and delayed calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "WorldSteps.h"

namespace vellorin {
namespace {

using vellorin::testing::frame;

// Writes every hook it receives into a shared journal as "name:Hook".
class Journal : public Component {
public:
    // These operations can be reached by name, through sendMessage and invoke. The lifecycle hooks
    // are virtual overrides and need no entry here.
    static void describe(Describe<Journal>& d) {
        d.op<&Journal::Ping>("Ping").op<&Journal::Add>("Add").op<&Journal::Tick>("Tick");
    }
    // Static because Awake and OnEnable can run inside addComponent, before a test has a reference
    // through which to hand over a journal. It points into the fixture and owns nothing.
    static inline std::vector<std::string>* log = nullptr;
    // On an active object the first two hooks are written with this placeholder, since the caller
    // can set the label after addComponent returns and no sooner.
    std::string label = "?";
    int total = 0;

    void note(const char* hook) {
        // The pointer is null once TearDown has run, so hooks that arrive while the fixture's
        // world is being destroyed write nothing.
        if (log) log->push_back(label + ":" + hook);
    }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void Ping() { note("Ping"); }
    void Add(int amount) { total += amount; }
    void Tick() { note("Tick"); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test against one process-wide registry. That works because adding the
        // same type under the same name again returns the existing entry.
        TypeRegistry::global().add<Journal>("Journal");
        Journal::log = &journal;
    }
    // The journal dies with the fixture while this static lives on, so it must not keep the
    // address.
    void TearDown() override { Journal::log = nullptr; }

    Journal& make(const std::string& name) {
        auto& j = world.createObject(name).addComponent<Journal>();
        j.label = name;
        return j;
    }
    // Empties the journal as it returns it, so a check sees just the hooks since the previous
    // take().
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    // Declared before the world and therefore destroyed after it.
    std::vector<std::string> journal;
    World world;
};

TEST_F(WorldTest, HooksRunInLifeOrderAcrossFrames) {
    make("a");
    EXPECT_EQ(take(), (std::vector<std::string>{"?:Awake", "?:OnEnable"})) << "label is set after Awake";
    world.step(frame);
    // Start comes in the first step, ahead of Update, and does not come back in the second.
    EXPECT_EQ(take(), (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
    world.step(frame);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:Update", "a:LateUpdate"}));
}

TEST_F(WorldTest, DisabledAndInactiveComponentsSkipUpdatesAndGetEnableHooks) {
    Journal& j = make("a");
    world.step(frame);
    take();
    j.setEnabled(false);
    // The component is already disabled here, so deactivating its object must not produce a second
    // OnDisable; the expected journal holds one.
    j.gameObject().setActive(false);
    j.setEnabled(true); // still inactive: no OnEnable yet
    world.step(frame);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:OnDisable"}));
    j.gameObject().setActive(true);
    world.step(frame);
    // OnEnable returns but Start does not: Start belongs to the first run, not to each time the
    // component is enabled.
    EXPECT_EQ(take(), (std::vector<std::string>{"a:OnEnable", "a:Update", "a:LateUpdate"}));
}

TEST_F(WorldTest, ComponentOnInactiveObjectAwakesOnlyWhenActivated) {
    GameObject& parent = world.createObject("parent");
    parent.setActive(false);
    GameObject& child = world.createObject("child");
    child.transform().setParent(&parent.transform());
    // The parent is inactive, so addComponent does not run Awake. The label is therefore set in
    // time, and the hooks later read "child:" instead of "?:".
    child.addComponent<Journal>().label = "child";
    world.step(frame);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.setActive(true);
    // No step lies between activation and this check: setActive itself runs the hooks that were
    // held back, down through the children.
    EXPECT_EQ(take(), (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
}

TEST_F(WorldTest, LookUpsSeeOnlyActiveObjectsFirstCreatedFirst) {
    GameObject& first = world.createObject("Guard");
    GameObject& second = world.createObject("Guard");
    first.setTag("Enemy");
    second.setTag("Enemy");
    EXPECT_EQ(world.find("Guard"), &first);
    first.setActive(false);
    EXPECT_EQ(world.find("Guard"), &second);
    EXPECT_EQ(world.countWithTag("Enemy"), 1);
    first.setActive(true);
    // Being switched off and on does not cost an object its place; the order is that of creation,
    // not of activation.
    EXPECT_EQ(world.findAllWithTag("Enemy"), (std::vector<GameObject*>{&first, &second}));
    // Tag and name change on different objects, so a look-up that kept stale entries would still
    // return the old match in one of the checks below.
    second.setTag("Untagged");
    first.setName("Other");
    EXPECT_EQ(world.findWithTag("Enemy"), &first);
    EXPECT_EQ(world.find("Guard"), &second);
    EXPECT_EQ(world.find("Nobody"), nullptr);
}

TEST_F(WorldTest, DestroyTakesEffectAtEndOfFrameAndHandlesGoMissing) {
    Journal& j = make("a");
    GameObject& child = world.createObject("child");
    child.transform().setParent(&j.transform());
    Ref<GameObject> handle(&j.gameObject());
    Ref<GameObject> childHandle(&child);
    world.step(frame);
    take();
    j.gameObject().destroy();
    EXPECT_TRUE(handle) << "still there until the frame ends";
    world.step(frame);
    // The object gets a full last frame, Update and LateUpdate, before it is disabled and
    // destroyed.
    EXPECT_EQ(take(), (std::vector<std::string>{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle) << "children go with their parent";
    EXPECT_EQ(world.find("a"), nullptr);
}

TEST_F(WorldTest, AComponentCanBeRemovedAloneAtOnceOrAfterADelay) {
    Journal& first = make("a");
    Journal& second = first.gameObject().addComponent<Journal>();
    second.label = "b";
    world.step(frame);
    take();
    Ref<Journal> firstHandle(&first), secondHandle(&second);
    first.destroy();
    // The delay is 30 frames of 1/60 s. One step follows here and 30 more in the loop, 31 in all,
    // which leaves a frame to spare for rounding.
    second.destroy(0.5f);
    world.step(frame);
    EXPECT_FALSE(firstHandle);
    // Fatal on purpose: the next line uses the component through a plain reference, which would
    // dangle if it were already gone.
    ASSERT_TRUE(secondHandle);
    EXPECT_EQ(world.find("a"), &second.gameObject()) << "the object stays";
    for (int i = 0; i < 30; ++i) world.step(frame);
    EXPECT_FALSE(secondHandle);
    // The journal is read without take(), so the count covers all frames since the last take and
    // would show a hook that ran twice.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:OnDestroy"), 1);
}

TEST_F(WorldTest, MessagesReachEveryReceiverAndReportMissingOnesWhenRequired) {
    Journal& j = make("a");
    j.gameObject().addComponent<Journal>().label = "b";
    take();
    EXPECT_EQ(j.gameObject().sendMessage("Ping"), 2);
    EXPECT_EQ(take(), (std::vector<std::string>{"a:Ping", "b:Ping"}));
    // Add takes an int, so 2.9 is cut to 2. The result counts receivers, not the sum: two
    // components took the message, and each has a total of 2.
    EXPECT_EQ(j.gameObject().sendMessage("Add", 2.9f), 2);
    EXPECT_EQ(j.total, 2);
    LogCapture capture;
    EXPECT_EQ(j.gameObject().sendMessage("Nothing", {}, SendOptions::RequireReceiver), 0);
    EXPECT_TRUE(capture.contains("has no receiver"));
    // Both components know Add but neither can take a string, so no receiver is counted and the
    // log gives a different reason than for an unknown name.
    EXPECT_EQ(j.gameObject().sendMessage("Add", std::string("x")), 0);
    EXPECT_TRUE(capture.contains("cannot take the value"));
}

TEST_F(WorldTest, DelayedCallsFollowTheGameClockPileUpAndCancel) {
    Journal& j = make("a");
    world.step(frame);
    j.invoke("Tick", 0.1f);
    j.invoke("Tick", 0.1f);
    j.invoke("Ping", 0.0f);
    EXPECT_TRUE(j.isInvoking("Tick"));
    world.time().timeScale = 0.0f;
    // 30 frames are 0.5 s of real time, five times the delay, so the calls are still pending only
    // because game time stands still.
    for (int i = 0; i < 30; ++i) world.step(frame);
    std::vector<std::string> frozen = take();
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "a:Tick"), 0) << "a stopped clock holds timed calls";
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "a:Ping"), 1) << "a zero delay runs on the next frame";
    world.time().timeScale = 1.0f;
    // 0.1 s is six frames; the seventh absorbs rounding. Two Tick calls are expected because a
    // second invoke with the same name adds to the first and does not replace it.
    for (int i = 0; i < 7; ++i) world.step(frame);
    std::vector<std::string> ran = take();
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "a:Tick"), 2);
    EXPECT_FALSE(j.isInvoking("Tick"));

    j.invoke("Tick", 0.05f);
    j.cancelInvoke("Tick");
    // The control for the cancel: with the same 0.05 s delay (three frames) Ping does run within
    // the ten steps, so the missing Tick is due to cancelInvoke and not to too short a wait.
    j.invoke("Ping", 0.05f);
    for (int i = 0; i < 10; ++i) world.step(frame);
    ran = take();
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "a:Tick"), 0);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "a:Ping"), 1);
}

TEST_F(WorldTest, DelayedCallsDieWithTheirComponentAndUnknownNamesAreReported) {
    Journal& j = make("a");
    j.invoke("Tick", 0.05f);
    // The object goes at the end of the next step, about 0.017 s in, well before the call is due
    // at 0.05 s.
    j.gameObject().destroy();
    world.step(frame);
    take();
    for (int i = 0; i < 10; ++i) world.step(frame);
    EXPECT_TRUE(take().empty());
    // The call must be taken out of the queue, not merely skipped when it falls due.
    EXPECT_EQ(world.scheduler().pendingCount(), 0u);

    Journal& k = make("k");
    LogCapture capture;
    k.invoke("Missing", 1.0f);
    // The unknown name is reported by invoke itself; no step has run since.
    EXPECT_TRUE(capture.contains("has no such operation"));
    EXPECT_FALSE(k.isInvoking("Missing"));
}

TEST_F(WorldTest, ObjectsCreatedDuringUpdateStartOnTheNextFrame) {
    class Spawner : public Component {
    public:
        static void describe(Describe<Spawner>&) {}
        void Update() override {
            // Without this, another object would appear in each frame and the exact journals below
            // would not match.
            if (spawned) return;
            spawned = true;
            gameObject().world().createObject("late").addComponent<Journal>().label = "late";
        }
        bool spawned = false;
    };
    world.createObject("spawner").addComponent<Spawner>();
    world.step(frame);
    // Awake and OnEnable run at once, inside the spawner's Update, but the newcomer takes no part
    // in the rest of that frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"?:Awake", "?:OnEnable"}));
    world.step(frame);
    EXPECT_EQ(take(), (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

} // namespace
} // namespace vellorin
