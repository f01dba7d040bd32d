// The clip player over whole frames: play and cross-fade with the others stopped, wrap modes, speed, the game
// clock, the enabled switch, keys and events, and clips named in scene fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClipLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "tests/engine/anim/SlideClip.h"
#include "tests/engine/base/FieldContextStub.h"

namespace vellorin {
namespace {

using test_support::FieldContextStub;

using testing::clipFrame;

// Counts the messages a clip sends to its object.
class ClipProbe : public Component {
public:
    // A clip event finds its method by the name given here, so these strings must match the
    // messages used in the clips below.
    static void describe(Describe<ClipProbe>& d) { d.op<&ClipProbe::Hit>("Hit").op<&ClipProbe::Mark>("Mark"); }
    std::vector<int> hits;
    int marks = 0;
    void Hit(int value) { hits.push_back(value); }
    void Mark() { ++marks; }
};

// The track is addressed to "Part", a path looked up from the object that holds the player. Over
// the clip's length x runs evenly from one value to the other.
std::shared_ptr<AnimationClip> slide(std::string name, float from, float to, float length, WrapMode wrap) {
    return testing::slideClip(std::move(name), "Part", from, to, length, wrap);
}

// With x constant, the position of the part shows directly which clip is in charge, or in what
// proportion two clips are mixed.
std::shared_ptr<AnimationClip> hold(std::string name, float x) { return slide(std::move(name), x, x, 1.0f, WrapMode::Loop); }

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAnimTypes(TypeRegistry::global());
        TypeRegistry::global().add<ClipProbe>("ClipProbe");
        root = &world.createObject("Soldier");
        part = &world.createObject("Part");
        part->transform().setParent(&root->transform());
        anim = &root->addComponent<Animation>();
    }

    // Each step is an eighth of a second at normal time scale, so four steps make half a second
    // and eight make a full one.
    void steps(int count) {
        for (int i = 0; i < count; ++i) world.step(clipFrame);
    }
    float x() const { return part->transform().localPosition().x; }

    World world;
    GameObject* root = nullptr;
    GameObject* part = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, PlayStopsEveryOtherClip) {
    anim->AddClip(hold("idle", 1.0f));
    anim->AddClip(hold("walk", 2.0f));
    ASSERT_TRUE(anim->Play("idle"));
    steps(3);
    EXPECT_EQ(x(), 1.0f);
    EXPECT_TRUE(anim->Play("walk"));
    EXPECT_FALSE(anim->IsPlaying("idle"));
    EXPECT_EQ(anim->state("idle")->time, 0.0f) << "a stopped clip goes back to its start";
    EXPECT_TRUE(anim->IsPlaying("walk"));
    steps(1);
    EXPECT_EQ(x(), 2.0f);
    // Play gives the clip its full weight at once; only CrossFade shares the weight out over time.
    EXPECT_EQ(anim->state("walk")->weight, 1.0f);
}

TEST_F(AnimationTest, PlayingAPlayingClipAgainCarriesOn) {
    anim->AddClip(slide("walk", 0.0f, 1.0f, 1.0f, WrapMode::Loop));
    for (int i = 0; i < 3; ++i) {
        // Asked for on each frame, as game code often does. If this rewound the clip, time would
        // be stuck at one frame instead of reaching 3 * 0.125 = 0.375.
        anim->Play("walk");
        steps(1);
    }
    EXPECT_EQ(anim->state("walk")->time, 3 * clipFrame);
    EXPECT_EQ(x(), 3 * clipFrame);
}

TEST_F(AnimationTest, CrossFadeMovesTheWeightsOverTheFadeAndStopsTheOldClip) {
    anim->AddClip(hold("walk", 0.0f));
    anim->AddClip(hold("run", 10.0f));
    anim->Play("walk");
    steps(1);
    // Half a second is four frames, so a quarter of the weight moves on each. After the first
    // frame x is 0 * 0.75 + 10 * 0.25 = 2.5.
    anim->CrossFade("run", 0.5f);
    EXPECT_TRUE(anim->IsPlaying("walk"));
    EXPECT_TRUE(anim->IsPlaying("run"));
    steps(1);
    EXPECT_FLOAT_EQ(anim->state("walk")->weight, 0.75f);
    EXPECT_FLOAT_EQ(anim->state("run")->weight, 0.25f);
    EXPECT_FLOAT_EQ(x(), 2.5f);
    steps(1);
    EXPECT_FLOAT_EQ(x(), 5.0f);
    steps(1);
    EXPECT_TRUE(anim->IsPlaying("walk")) << "still fading out";
    // The fourth frame brings the old clip's weight to zero, and only then is it stopped.
    steps(1);
    EXPECT_FALSE(anim->IsPlaying("walk"));
    EXPECT_EQ(anim->state("run")->weight, 1.0f);
    EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST_F(AnimationTest, ACrossFadeAskedForEveryFrameStillEndsOnTime) {
    anim->AddClip(hold("walk", 0.0f));
    anim->AddClip(hold("run", 10.0f));
    anim->Play("walk");
    for (int i = 0; i < 4; ++i) {
        // The repeated call must leave a running fade alone, giving weights of 0.25, 0.5, 0.75 and
        // 1. If every call began a new half-second fade from the current weight, the second frame
        // would reach only 0.4375 and the fade would not be over after four.
        anim->CrossFade("run", 0.5f);
        steps(1);
    }
    EXPECT_FALSE(anim->IsPlaying("walk"));
    EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST_F(AnimationTest, FadingInFromNothingLeansOnThePartsOwnPose) {
    // The share of the weight that no clip claims goes to this pose. After two of eight frames the
    // clip has 0.25, so x is 4 * 0.75 + 10 * 0.25 = 5.5. The pose must be the one from before the
    // animation: blending over the previous frame's result would give about 6.06.
    part->transform().setLocalPosition({4, 0, 0});
    anim->AddClip(hold("run", 10.0f));
    anim->CrossFade("run", 1.0f);
    steps(2);
    EXPECT_FLOAT_EQ(x(), 4.0f * 0.75f + 10.0f * 0.25f);
}

TEST_F(AnimationTest, HoldLastFrameKeepsTheLastPoseAndKeepsPlaying) {
    // The clip itself says Once. The next line changes the wrap mode on the player's state for it,
    // and that is the one playback follows.
    anim->AddClip(slide("death", 0.0f, 1.0f, 0.5f, WrapMode::Once));
    (*anim)["death"].wrapMode = WrapMode::ClampForever;
    anim->Play("death");
    // Eight frames are a full second, twice the length of the clip, so it has long been at its end
    // when it is checked.
    steps(8);
    EXPECT_TRUE(anim->IsPlaying("death"));
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(x(), 1.0f);
    anim->Play("death"); // asked again every frame, as a door that has been unlocked is
    steps(1);
    EXPECT_EQ(x(), 1.0f) << "playing a held clip again does not restart it";
}

TEST_F(AnimationTest, OnceStopsAtItsEndWithTheLastPoseLeftOnTheParts) {
    anim->AddClip(slide("flinch", 0.0f, 1.0f, 0.5f, WrapMode::Once));
    anim->Play("flinch");
    steps(3);
    EXPECT_TRUE(anim->IsPlaying("flinch"));
    EXPECT_FLOAT_EQ(x(), 0.75f);
    // The fourth frame reaches 0.5, the clip's length. The end pose is written in the same frame
    // in which the clip stops, so x is exactly 1 and not left at 0.75.
    steps(1);
    EXPECT_FALSE(anim->IsPlaying("flinch"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(x(), 1.0f);
    steps(2);
    EXPECT_EQ(x(), 1.0f);
    anim->Play("flinch");
    steps(1);
    EXPECT_FLOAT_EQ(x(), 0.25f) << "a clip that ended plays again from its start";
}

TEST_F(AnimationTest, SpeedScalesPlayback) {
    struct Case {
        float speed;
        int frames;
        float expectedX;
        bool playing;
    };
    // At speed 2 one frame covers 0.25 of the clip's 0.5 seconds, which puts x at 0.5. At speed
    // 0.5 eight frames cover exactly 0.5, which already counts as the end. At speed 0 the clip
    // stays at its start but still counts as playing.
    for (const Case& c : {Case{2.0f, 1, 0.5f, true}, Case{2.0f, 2, 1.0f, false}, Case{0.5f, 2, 0.25f, true},
                          Case{0.5f, 8, 1.0f, false}, Case{0.0f, 5, 0.0f, true}}) {
        anim->AddClip(slide("flinch", 0.0f, 1.0f, 0.5f, WrapMode::Once));
        // Set after AddClip, because state() returns null for a name the player does not have.
        anim->state("flinch")->speed = c.speed;
        anim->Play("flinch");
        steps(c.frames);
        EXPECT_FLOAT_EQ(x(), c.expectedX) << "speed " << c.speed << ", " << c.frames << " frames";
        EXPECT_EQ(anim->IsPlaying("flinch"), c.playing) << "speed " << c.speed << ", " << c.frames << " frames";
    }
}

TEST_F(AnimationTest, LoopWrapsItsTime) {
    anim->AddClip(slide("walk", 0.0f, 1.0f, 0.5f, WrapMode::Loop));
    anim->Play("walk");
    // Five frames make 0.625 seconds. Less one pass of 0.5 that leaves 0.125, a quarter of the way
    // through the slide.
    steps(5);
    EXPECT_TRUE(anim->IsPlaying("walk"));
    EXPECT_FLOAT_EQ(anim->state("walk")->time, 0.125f);
    EXPECT_FLOAT_EQ(x(), 0.25f);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesAndSlowMotionSlows) {
    anim->AddClip(slide("walk", 0.0f, 1.0f, 1.0f, WrapMode::Loop));
    anim->Play("walk");
    steps(2);
    // Clips run on the game clock, so ten frames at scale zero add nothing to the time, yet the
    // pose stays as it was.
    world.time().timeScale = 0.0f;
    steps(10);
    EXPECT_EQ(anim->state("walk")->time, 0.25f);
    EXPECT_EQ(x(), 0.25f);
    // Each frame now adds only 0.0125 seconds, so four of them take the clip from 0.25 to 0.3.
    world.time().timeScale = 0.1f;
    steps(4);
    EXPECT_FLOAT_EQ(anim->state("walk")->time, 0.25f + 4 * clipFrame * 0.1f);
    EXPECT_FLOAT_EQ(x(), 0.25f + 4 * clipFrame * 0.1f);
}

TEST_F(AnimationTest, ADisabledPlayerLeavesThePoseAloneAndEnablingPlaysTheDefaultClip) {
    anim->AddClip(slide("walk", 0.0f, 1.0f, 1.0f, WrapMode::Loop));
    // The default clip, which Play() without a name starts and which enabling the player starts as
    // well.
    anim->clip = ClipRef{anim->state("walk")->clip};
    anim->Play();
    steps(2);
    anim->setEnabled(false);
    EXPECT_FALSE(anim->isPlaying()) << "switching the player off stops its clips";
    // A position the clip cannot produce, so any write by the disabled player would be seen.
    part->transform().setLocalPosition({42, 0, 0});
    steps(3);
    EXPECT_EQ(x(), 42.0f);
    // Enabling starts the default clip at once, before the next step. One frame later x is 0.125,
    // where a resumed clip would show 0.375.
    anim->setEnabled(true);
    EXPECT_TRUE(anim->IsPlaying("walk"));
    steps(1);
    EXPECT_FLOAT_EQ(x(), clipFrame) << "the default clip starts over";
    // Without automatic play, enabling the player starts nothing, and clips stopped by the
    // disabling stay stopped.
    anim->playAutomatically = false;
    anim->setEnabled(false);
    anim->setEnabled(true);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, AnInactiveObjectIsNotAnimated) {
    anim->AddClip(slide("walk", 0.0f, 1.0f, 1.0f, WrapMode::Loop));
    anim->Play("walk");
    steps(1);
    GameObject& other = world.createObject("Other");
    // The parent is switched off and not the soldier, whose own switch stays on. The player
    // therefore has to respect the state of the whole chain above it.
    root->transform().setParent(&other.transform());
    other.setActive(false);
    part->transform().setLocalPosition({42, 0, 0});
    steps(3);
    EXPECT_EQ(x(), 42.0f);
}

TEST_F(AnimationTest, UnknownClipNamesAreReportedAndChangeNothing) {
    anim->AddClip(hold("walk", 1.0f));
    anim->Play("walk");
    // Capturing starts after the valid call, so the count below covers only the unknown name.
    LogCapture log;
    EXPECT_FALSE(anim->Play("HitFromFront"));
    anim->CrossFade("HitFromFront", 0.2f);
    (*anim)["HitFromFront"].speed = 3.0f;
    EXPECT_EQ(anim->state("HitFromFront"), nullptr);
    EXPECT_FALSE(anim->IsPlaying("HitFromFront"));
    EXPECT_TRUE(anim->IsPlaying("walk"));
    // One line each for Play, CrossFade and the indexed access. Asking through state() or
    // IsPlaying() is a plain question and reports nothing.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("Animation on \"Soldier\": Play(\"HitFromFront\"): no clip of that name"));
}

TEST_F(AnimationTest, AMissingPartIsReportedOnceWhileTheOthersAnimate) {
    auto clip = hold("walk", 3.0f);
    // The soldier has no such child, so this track finds no target. The position track of the same
    // clip must go on working.
    clip->addVectorKeys("Hips/LegL", TrackProperty::Scale, {{0.0f, {2, 2, 2}}});
    anim->AddClip(clip);
    LogCapture log;
    anim->Play("walk");
    steps(1);
    // Starting the clip a second time must not repeat the report, or a clip played often would
    // flood the log.
    anim->Stop();
    anim->Play("walk");
    steps(1);
    EXPECT_EQ(x(), 3.0f);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("clip \"walk\" animates scale of \"Hips/LegL\""));
}

TEST_F(AnimationTest, PartsDeepInTheHierarchyAreFoundByPath) {
    GameObject& tip = world.createObject("Tip");
    tip.transform().setParent(&part->transform());
    auto clip = std::make_shared<AnimationClip>(AnimationClip{.name = "nod", .length = 1.0f});
    clip->addVectorKeys("Part/Tip", TrackProperty::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}});
    // An empty path means the object that holds the player. "Part/Tip" above is followed one child
    // at a time from that same object.
    clip->addVectorKeys("", TrackProperty::Scale, {{0.0f, {2, 2, 2}}});
    anim->AddClip(clip);
    anim->Play("nod");
    steps(4);
    EXPECT_NEAR(tip.transform().localEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(root->transform().localScale(), glm::vec3(2.0f));
}

TEST_F(AnimationTest, SwitchKeysAndEventsTakeEffectAsPlaybackPassesThem) {
    ClipProbe& probe = root->addComponent<ClipProbe>();
    GameObject& flash = world.createObject("Flash");
    flash.transform().setParent(&root->transform());
    auto clip = std::make_shared<AnimationClip>(AnimationClip{.name = "fire", .length = 0.5f, .wrapMode = WrapMode::Loop});
    // Without a component name the key switches the object itself; with one, as on the next line,
    // it switches that component.
    clip->addSwitchKeys("Flash", "", {{0.0f, false}, {0.25f, true}});
    clip->addSwitchKeys("", "ClipProbe", {{0.375f, false}});
    clip->addEvent(0.0f, "Hit", 7).addEvent(0.25f, "Mark");
    anim->AddClip(clip);
    anim->Play("fire");
    steps(1);
    EXPECT_FALSE(flash.activeSelf());
    EXPECT_EQ(probe.hits, (std::vector<int>{7})) << "keys at the start take effect when the clip starts";
    // Time is now exactly 0.25. A key or event that lies right on a frame's time is passed in that
    // frame, not in the following one.
    steps(1);
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_EQ(probe.marks, 1);
    steps(1);
    EXPECT_FALSE(probe.enabled());
    probe.setEnabled(true);
    steps(1); // ends the first pass and starts the next
    // The fourth frame reaches 0.5, the clip's length, so the keys and the event at zero apply
    // again: a second 7 arrives and the flash goes off.
    EXPECT_EQ(probe.hits, (std::vector<int>{7, 7}));
    EXPECT_FALSE(flash.activeSelf());
}

TEST_F(AnimationTest, BrokenPlaybackValuesFromCodeNeverReachThePose) {
    anim->AddClip(slide("walk", 0.0f, 1.0f, 1.0f, WrapMode::Loop));
    anim->AddClip(slide("run", 2.0f, 3.0f, 1.0f, WrapMode::Loop));
    anim->Play("walk");
    steps(2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Time scaled by infinity would no longer be a usable number, so the clip has to stay where it
    // was, at 0.25.
    anim->state("walk")->speed = std::numeric_limits<float>::infinity();
    steps(1);
    EXPECT_EQ(x(), 0.25f) << "an endless speed holds the clip";
    anim->state("walk")->time = nan;
    anim->state("walk")->speed = 1.0f;
    steps(1);
    EXPECT_EQ(x(), clipFrame) << "a broken time starts the clip over";
    // Enabled through its state and not through Play, which leaves walk running. A NaN weight
    // would spread to the whole blend, so x has to follow walk alone to 0.25.
    anim->state("run")->enabled = true;
    anim->state("run")->weight = nan;
    steps(1);
    EXPECT_EQ(x(), 2 * clipFrame) << "a clip with a broken weight is left out of the blend";
}

TEST_F(AnimationTest, SceneFieldsNameClipsAndTheDefaultPlaysWhenTheObjectStarts) {
    AnimationClipLibrary::of(world).add(slide("sway", 0.0f, 1.0f, 1.0f, WrapMode::Loop));
    AnimationClipLibrary::of(world).add(hold("rest", 5.0f));
    GameObject& door = world.createObject("Door");
    door.setActive(false); // a loaded scene's objects get their fields before they awake
    GameObject& leaf = world.createObject("Part");
    leaf.transform().setParent(&door.transform());
    Animation& loaded = door.addComponent<Animation>();
    FieldContextStub ctx(world);
    const TypeInfo& type = loaded.type();
    // The fields are filled through the type description, with clips given by name and looked up
    // in the world's library. Both must be set before the object is activated, since activation
    // starts the default clip.
    ASSERT_TRUE(type.field("clips")->decode(loaded, nlohmann::json{"sway", "rest"}, ctx));
    ASSERT_TRUE(type.field("clip")->decode(loaded, "sway", ctx));
    door.setActive(true);
    EXPECT_EQ(loaded.GetClipCount(), 2);
    EXPECT_TRUE(loaded.IsPlaying("sway"));
    steps(2);
    EXPECT_FLOAT_EQ(leaf.transform().localPosition().x, 0.25f);
    // Writing the field gives back the same names in the same order, so a scene can be saved and
    // loaded again.
    EXPECT_EQ(type.field("clips")->encoded(loaded), (nlohmann::json{"sway", "rest"}));

    LogCapture log;
    EXPECT_FALSE(type.field("clip")->decode(loaded, "noSuchClip", ctx));
    // A failed field leaves exactly one message, which names both the clip and the file expected
    // to hold it.
    ASSERT_EQ(ctx.failures.size(), 1u);
    EXPECT_NE(ctx.failures[0].find("animation clip \"noSuchClip\": "), std::string::npos) << ctx.failures[0];
    EXPECT_NE(ctx.failures[0].find("noSuchClip.json"), std::string::npos) << ctx.failures[0];
    EXPECT_FALSE(type.field("clip")->decode(loaded, 3, ctx));
}

TEST_F(AnimationTest, PlayersLeaveTheSystemWhenDestroyed) {
    AnimationSystem& system = AnimationSystem::of(world);
    EXPECT_EQ(system.playerCount(), 1u);
    root->destroy();
    // The system keeps its own count of players, so a destroyed object must also be dropped from
    // it and not just from the world.
    steps(2);
    EXPECT_EQ(system.playerCount(), 0u);
}

} // namespace
} // namespace vellorin
