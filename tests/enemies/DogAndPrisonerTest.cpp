// The guard dog and the prisoner on fixture grounds. Kennel: the handler at the origin, the dog 2 units east,
// its attack path starting 10 units east; a 0.8 s bark. Cell: four cell points (the resting spot at the
// origin), the rescue point 10 units south, one guard left alive, a door and a hidden lock.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldSteps.h"
#include "core/GameController.h"
#include "core/MissionState.h"
#include "core/PrefKeys.h"
#include "enemies/DogFollowAI.h"
#include "enemies/MissionPathMover.h"
#include "enemies/PrisonerAI.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/FPSInputController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"

namespace vellorin::testing {
namespace {


// Drives a guard dog and a prisoner through whole fixture scenes and judges their behaviour by
// clips, agent speed and destination, and recorded sounds. The base fixture owns the world and
// wraps the stepping helpers; the load() of each derived fixture opens its scene and caches the
// component under test, so it comes before the other helpers. Tests then set the first-shot or
// lock flag, or destroy an object, and step until the effect shows. A component that removes
// itself leaves the cached pointer stale, so those checks look it up again.
class KennelWorld : public ::testing::Test {
protected:
    KennelWorld() : prefs(Prefs::inMemory()), scenes(setUpWorld(world, VELLORIN_TEST_FIXTURES "/kennel")) {
        registerGameTypes(TypeRegistry::global());
        world.setPrefs(&prefs);
        prefs.setString(prefkeys::SoundOn, prefkeys::True);
        MissionState::reset();
    }
    ~KennelWorld() override { MissionState::reset(); }

    void run(float seconds) { runFor(world, seconds); }
    template <class Done>
    bool runUntil(Done done, float seconds) {
        // stepUntil gives the time it took, or a negative value when the limit passes first; this
        // reduces it to reached or not reached.
        return stepUntil(world, done, seconds) >= 0.0f;
    }
    GameObject& object(const std::string& name) { return activeObject(world, name); }
    // Finds hidden objects as well, which the dog's overlay and the prisoner's lock need before
    // they are shown.
    GameObject& anyObject(const std::string& name) { return testing::anyObject(world, name); }
    float apart(const std::string& a, const std::string& b) {
        return glm::distance(object(a).transform().position(), object(b).transform().position());
    }
    bool playing(const std::string& who, const std::string& clip) {
        return object(who).getComponent<Animation>()->IsPlaying(clip);
    }
    std::vector<PlayRecord> barks() {
        std::vector<PlayRecord> found;
        // The cast is to a reference, so a world with another audio backend throws here instead of
        // looking like a silent dog.
        for (const PlayRecord& r : dynamic_cast<NullAudioBackend&>(AudioSystem::of(world).backend()).played())
            if (r.clip == "bark") found.push_back(r);
        return found;
    }

    // Members are built in this order. The log capture comes first so that it covers the world's
    // set-up and teardown, and scenes comes last because it is bound to what setUpWorld returns
    // for the finished world.
    LogCapture log;
    Prefs prefs;
    World world;
    SceneManager& scenes;
};

class DogFollowAITest : public KennelWorld {
protected:
    DogFollowAI& load() {
        scenes.loadNow("Kennel");
        dog = object("Dog").getComponent<DogFollowAI>();
        return *dog;
    }
    NavMeshAgent& agent() { return *object("Dog").getComponent<NavMeshAgent>(); }
    MissionPathMover& mover() { return *object("Dog").getComponent<MissionPathMover>(); }

    DogFollowAI* dog = nullptr;
};

TEST_F(DogFollowAITest, WalksToItsHandlerAndIdlesAtHisHeel) {
    load();
    // The stop distance is copied from the agent when the component first runs, so it cannot be
    // checked before one step.
    world.step(frame);
    EXPECT_FLOAT_EQ(dog->stopHereDist, 1.5f) << "copied from the agent";
    // The dog stands at x = 2, so the handler is now 10 units away and it has to walk about 8.5
    // units to come within 1.5.
    object("Handler").transform().setPosition({-8, 0, 0});
    run(0.5f);
    EXPECT_TRUE(playing("Dog", "dogWalk"));
    ASSERT_TRUE(runUntil([&] { return apart("Dog", "Handler") <= 1.5f; }, 8.0f));
    // Arrival is noticed on the step after the distance is reached, and the clip changes then.
    world.step(frame);
    EXPECT_TRUE(playing("Dog", "dogIdle"));
    EXPECT_FALSE(playing("Dog", "dogWalk")) << "other clips stop";
    EXPECT_TRUE(barks().empty());
    EXPECT_FALSE(mover().enabled());
}

TEST_F(DogFollowAITest, StartSlowsTheBarkClipAndMaybeTheBite) {
    std::set<float> biteSpeeds;
    // With an even chance, 24 loads that all draw the same speed happen about once in 8 million
    // runs. Comparing the whole set also rules out any third speed.
    for (int run = 0; run < 24; ++run) {
        load();
        world.step(frame);
        Animation& anim = *object("Dog").getComponent<Animation>();
        EXPECT_FLOAT_EQ(anim["dogBark"].speed, 0.6f);
        biteSpeeds.insert(anim["dogAttack"].speed);
    }
    EXPECT_EQ(biteSpeeds, (std::set<float>{0.75f, 1.0f})) << "even chance of the slower bite";
}

// The first shot, or the handler's death before it, sends the dog racing and barking to its path.
class AttackRunTest : public DogFollowAITest, public ::testing::WithParamInterface<bool> {};

TEST_P(AttackRunTest, RacesBarkingToThePathWhereTheMoverTakesOver) {
    load();
    run(0.5f);
    // The parameter picks the trigger: true fires the first shot, false removes the handler while
    // the flag stays clear.
    if (GetParam()) FPSInputController::firstFire = true;
    else object("Handler").destroy();
    world.step(frame);
    if (!GetParam()) world.step(frame); // gone at the end of the frame it was destroyed in
    EXPECT_TRUE(playing("Dog", "dogRun"));
    EXPECT_FLOAT_EQ(agent().speed, 7.0f);
    ASSERT_EQ(barks().size(), 1u) << "barks at once";
    EXPECT_FLOAT_EQ(barks()[0].volumeScale, 0.5f);
    EXPECT_TRUE(barks()[0].oneShot);
    ASSERT_TRUE(runUntil([&] { return mover().enabled(); }, 5.0f));
    // The dog hands over within 0.3 of the path start. At 7 units a second one step covers about
    // 0.12, so a single step of travel is allowed on top.
    EXPECT_LT(apart("Dog", "DogPathStart"), 0.3f + 7.0f * frame);
    EXPECT_FALSE(agent().enabled()) << "the agent lets the mover carry the dog";
    EXPECT_TRUE(object("Dog").getComponent<AudioSource>()->enabled());
    // The checks at 0.9 s and 1.1 s after the hand-over bracket the one-second removal.
    run(0.9f);
    EXPECT_TRUE(object("Dog").getComponent<DogFollowAI>());
    run(0.2f);
    EXPECT_FALSE(object("Dog").getComponent<DogFollowAI>()) << "removed 1 s after the hand-over";
    ASSERT_TRUE(runUntil([&] { return anyObject("DogOverlay").activeSelf(); }, 5.0f)) << "the path ends in the attack";
    EXPECT_TRUE(playing("Dog", "Attack"));
}

INSTANTIATE_TEST_SUITE_P(FirstShotOrHandlerKilled, AttackRunTest, ::testing::Bool());

TEST_F(DogFollowAITest, HandOverSwitchesTheSoundSourceOnOnlyWithSoundOn) {
    for (const bool sound : {true, false}) {
        prefs.setString(prefkeys::SoundOn, sound ? prefkeys::True : prefkeys::False);
        load();
        // Switched off first, so that a source found on afterwards can only have been switched on
        // by the hand-over.
        object("Dog").getComponent<AudioSource>()->setEnabled(false);
        FPSInputController::firstFire = true;
        ASSERT_TRUE(runUntil([&] { return mover().enabled(); }, 5.0f));
        EXPECT_EQ(object("Dog").getComponent<AudioSource>()->enabled(), sound);
        // The flag outlives the scene, so it is cleared to let the next loaded dog start at rest.
        FPSInputController::firstFire = false;
    }
}

TEST_F(DogFollowAITest, ABarkingDogStaysAndBarksNoFasterThanItsBark) {
    // Set between the load and the first step, so the dog never begins the run to its path.
    load().goAfterPlayer = false;
    run(2.0f);
    EXPECT_TRUE(barks().empty()) << "quiet before the first shot";
    const glm::vec3 start = object("Dog").transform().position();
    FPSInputController::firstFire = true;
    run(4.0f);
    const std::vector<PlayRecord> heard = barks();
    // 4 s are 240 steps, numbered 0 to 239 from the shot. Barks fall on 0, 48, 96, 144 and 192,
    // and a sixth would come on 240, just outside the run.
    ASSERT_EQ(heard.size(), 5u) << "every 0.8 s: 0, 0.8, 1.6, 2.4, 3.2";
    // The gap is counted in frames, 0.8 s × 60 = 48, which avoids rounding in summed times.
    for (std::size_t i = 1; i < heard.size(); ++i)
        EXPECT_GE(heard[i].frame - heard[i - 1].frame, 48u) << "bark " << i;
    EXPECT_TRUE(playing("Dog", "dogBark"));
    EXPECT_LT(glm::distance(object("Dog").transform().position(), start), 0.1f);
    EXPECT_FALSE(mover().enabled());
}

TEST_F(DogFollowAITest, NoBarkWithTheSoundOff) {
    prefs.setString(prefkeys::SoundOn, "true");
    load();
    FPSInputController::firstFire = true;
    run(1.0f);
    EXPECT_TRUE(barks().empty()) << "only exactly \"True\" is on";
    // The sound setting silences the bark only; the attack run goes ahead as usual.
    EXPECT_TRUE(playing("Dog", "dogRun"));
}

class PrisonerAITest : public KennelWorld {
protected:
    PrisonerAI& load() {
        scenes.loadNow("Cell");
        prisoner = object("Prisoner").getComponent<PrisonerAI>();
        return *prisoner;
    }
    NavMeshAgent& agent() { return *object("Prisoner").getComponent<NavMeshAgent>(); }
    void killLastEnemy() { object("Guard").destroy(); }
    bool doorOpening() { return object("Door").getComponent<Animation>()->IsPlaying("DoorOpening"); }
    bool lockShown() { return anyObject("Lock").activeSelf(); }

    PrisonerAI* prisoner = nullptr;
};

TEST_F(PrisonerAITest, RestsAtHisSpotBeforeTheFirstShotAndClearsTheLockFlag) {
    // The flag is static and outlives a scene load. A value left from an earlier mission would
    // open the door at once, so it is set before loading to show that it is cleared.
    PrisonerAI::lockBroken = true;
    load();
    world.step(frame);
    EXPECT_FALSE(PrisonerAI::lockBroken) << "cleared when he first runs";
    EXPECT_TRUE(playing("Prisoner", "maleWalk"));
    ASSERT_TRUE(runUntil([&] { return apart("Prisoner", "Rest") <= 0.5f; }, 6.0f));
    world.step(frame);
    EXPECT_TRUE(playing("Prisoner", "cower"));
    EXPECT_FALSE(lockShown());
    EXPECT_FALSE(doorOpening());
}

TEST_F(PrisonerAITest, PanicPicksACellPointEveryFiveSeconds) {
    load();
    world.step(frame);
    FPSInputController::firstFire = true;
    std::vector<double> pickTimes;
    std::set<int> picked;
    // Remembers the flag from the previous step. A change from true to false marks the step in
    // which a new point was picked, and the time and index are recorded then.
    bool armed = prisoner->selectNextPt;
    // 21 s leave room for the picks at 0, 5, 10, 15 and 20 s, but not for a sixth at 25 s.
    for (int i = 0; i < 60 * 21; ++i) {
        world.step(frame);
        if (armed && !prisoner->selectNextPt) {
            pickTimes.push_back(world.time().time);
            picked.insert(prisoner->currentDest);
            const glm::vec3 point = prisoner->patrolPointsInsidePrison[prisoner->currentDest]->transform().position();
            EXPECT_LT(glm::distance(agent().destination(), point), 0.2f);
        }
        armed = prisoner->selectNextPt;
        // Half a second in he is normally running, but the drawn point may be the one he is
        // standing at, in which case he cowers straight away. The expected clip therefore depends
        // on his distance to it.
        if (i == 30) {
            const bool near = apart("Prisoner", prisoner->patrolPointsInsidePrison[prisoner->currentDest]->name()) <= 0.5f;
            EXPECT_TRUE(playing("Prisoner", near ? "cower" : "panicRun"));
        }
    }
    ASSERT_EQ(pickTimes.size(), 5u) << "at 0, 5, 10, 15 and 20 s";
    // Picks happen on whole steps, so an interval may be off by up to one frame; the tiny extra
    // absorbs rounding.
    for (std::size_t i = 1; i < pickTimes.size(); ++i) EXPECT_NEAR(pickTimes[i] - pickTimes[i - 1], 5.0, frame + 1e-6);
    // The index is used directly on the list of four cell points, so it has to stay within 0 to 3.
    for (int p : picked) {
        EXPECT_GE(p, 0);
        EXPECT_LT(p, 4);
    }
    EXPECT_GE(picked.size(), 2u);
}

TEST_F(PrisonerAITest, TheLastDeathShowsTheLockAndHeCowersWhereHeIs) {
    load();
    FPSInputController::firstFire = true;
    run(1.0f);
    killLastEnemy();
    // The guard leaves the world at the end of a frame, so the prisoner needs a few steps before
    // he can notice that nobody is left.
    run(0.1f);
    EXPECT_TRUE(lockShown());
    EXPECT_TRUE(playing("Prisoner", "cower"));
    EXPECT_FALSE(doorOpening());
}

TEST_F(PrisonerAITest, ALockShotAfterTheLastDeathOpensTheDoorAndHeWalksOutSlowly) {
    load();
    FPSInputController::firstFire = true;
    run(1.0f);
    killLastEnemy();
    run(0.1f);
    // With nobody left alive, the broken lock takes effect within one step: door, clip, speed and
    // destination all change together.
    PrisonerAI::lockBroken = true;
    world.step(frame);
    EXPECT_FLOAT_EQ(agent().speed, 1.8f);
    EXPECT_TRUE(playing("Prisoner", "maleWalk"));
    EXPECT_TRUE(doorOpening());
    EXPECT_LT(glm::distance(agent().destination(), object("Rescue").transform().position()), 0.2f);
    run(2.0f);
    EXPECT_TRUE(doorOpening()) << "holds its last frame";
    ASSERT_TRUE(runUntil([&] { return apart("Prisoner", "Rescue") <= 0.5f; }, 20.0f));
    // The walk clip gives way to cowering on the step after he comes within 0.5 of the rescue
    // point.
    world.step(frame);
    EXPECT_TRUE(playing("Prisoner", "cower"));
    float furthest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        world.step(frame);
        // Keeps the highest clip time seen over 30 steps, or 0.5 s. A clip restarted every frame
        // would stay near one frame's 0.017 s, and taking the maximum still works if the clip
        // loops within the window.
        furthest = std::max(furthest, object("Prisoner").getComponent<Animation>()->state("cower")->time);
    }
    EXPECT_TRUE(playing("Prisoner", "cower")) << "stays cowering at the rescue point";
    EXPECT_GT(furthest, 0.3f) << "the clip runs on rather than restarting every frame";
}

TEST_F(PrisonerAITest, ALockShotWhileEnemiesRemainOnlyOpensTheDoorUntilTheLastDeath) {
    load();
    FPSInputController::firstFire = true;
    run(1.0f);
    PrisonerAI::lockBroken = true;
    run(0.1f);
    EXPECT_TRUE(doorOpening());
    EXPECT_FALSE(lockShown());
    // While an enemy lives, the broken lock sends him to his resting spot and not to the rescue
    // point, even though the door is open.
    EXPECT_LT(glm::distance(agent().destination(), object("Rest").transform().position()), 0.2f) << "back to his spot";
    ASSERT_TRUE(runUntil([&] { return apart("Prisoner", "Rest") <= 0.5f; }, 8.0f));
    run(1.0f);
    EXPECT_TRUE(playing("Prisoner", "cower"));
    // The lock is already broken, so this death alone is enough to start the slow walk out; no
    // second shot is needed.
    killLastEnemy();
    run(0.1f);
    EXPECT_TRUE(playing("Prisoner", "maleWalk"));
    EXPECT_FLOAT_EQ(agent().speed, 1.8f);
    EXPECT_TRUE(runUntil([&] { return apart("Prisoner", "Rescue") <= 0.5f; }, 20.0f));
}

TEST_F(PrisonerAITest, WithoutCellPointsHeIsReportedAndStaysPut) {
    // Emptied before the first step, so he never gets a point to run to. The report has to name
    // the empty field, and the shot must not move him.
    load().patrolPointsInsidePrison.clear();
    const glm::vec3 start = object("Prisoner").transform().position();
    FPSInputController::firstFire = true;
    run(2.0f);
    EXPECT_TRUE(log.contains("patrolPointsInsidePrison"));
    EXPECT_LT(glm::distance(object("Prisoner").transform().position(), start), 0.1f);
}

} // namespace
} // namespace vellorin::testing
