// The small components scenes carry at start: the first-play switch, the fresh-start reset, the texture
// loader and the enemy wake-up volume.
#include "MenuFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "frontend/FirstSet.h"
#include "frontend/FirstTimeChecker.h"
#include "frontend/LoadFromResouces.h"
#include "frontend/OnStartInitializations.h"

namespace vellorin::testing {
namespace {

// Builds small objects in an otherwise plain world and checks what each start component does on
// waking, in its first frame and later. Setup is done on inactive objects, so a component sees its
// fields already filled when it wakes. Some effects are therefore checked before any step and
// others after one, and that difference is part of what the tests pin down. Objects that remove
// themselves are watched through a Ref, which turns empty when its target is destroyed.
class SceneStartComponentsTest : public FrontEndWorld {
protected:
    // An object whose components are set up before it wakes, as a scene file would.
    template <class Setup>
    GameObject& wakeUp(const std::string& name, Setup setup) {
        GameObject& o = world.createObject(name);
        o.setActive(false);
        setup(o);
        // Activation comes last: a component added to an active object could wake before setup had
        // filled in its fields.
        o.setActive(true);
        return o;
    }
    GameObject& checkerOf(const char* name) {
        GameObject& checker = world.createObject(name);
        checker.setActive(false);
        return checker;
    }
};

TEST_F(SceneStartComponentsTest, FirstPlayShowsTheCheckerTwoSecondsThenGoes) {
    GameObject& checker = checkerOf("HelpPointer");
    Ref<GameObject> switchRef(&wakeUp("FirstPlay", [&](GameObject& o) {
        o.addComponent<FirstTimeChecker>().checker = &checker;
    }));
    step();
    EXPECT_TRUE(checker.activeSelf());
    // Together with the step above this stays just short of two seconds. The switch must still
    // exist here and be gone within the next 0.2 seconds.
    run(1.9f);
    EXPECT_TRUE(switchRef);
    EXPECT_GT(runUntil([&] { return !switchRef; }, 0.2f), 0.0f);
}

TEST_F(SceneStartComponentsTest, OnceTheHelpIsDoneTheSwitchGoesInItsFirstFrame) {
    for (const char* stored : {"False", ""}) { // the key's presence is what counts
        prefs.setString("FirstTime", stored);
        GameObject& checker = checkerOf("HelpPointer");
        Ref<GameObject> switchRef(&wakeUp("FirstPlay", [&](GameObject& o) {
            o.addComponent<FirstTimeChecker>().checker = &checker;
        }));
        // A single step is enough, compared with the two seconds of a first play, and the checker
        // is never left showing.
        step();
        EXPECT_FALSE(switchRef) << '"' << stored << '"';
        EXPECT_FALSE(checker.activeSelf());
    }
}

TEST_F(SceneStartComponentsTest, AFreshStartResetsGameSpeedFirstShotAndAudioPause) {
    world.time().timeScale = 0.0f;
    FPSInputController::firstFire = true;
    AudioListener::pause = true;
    wakeUp("SceneStart", [](GameObject& o) { o.addComponent<OnStartInitializations>(); });
    // Checked without a step, so game speed and firstFire are reset on waking, while the audio
    // pause lasts until the component's first frame.
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(FPSInputController::firstFire);
    EXPECT_TRUE(AudioListener::pause) << "lifted when the component first runs";
    step();
    EXPECT_FALSE(AudioListener::pause);
}

struct TextureCase {
    const char* name;
    bool found;
};

TEST_F(SceneStartComponentsTest, TheNamedTextureBecomesTheRenderersMainTexture) {
    const TextureCase cases[] = {{"splash_camo", true}, {"no_such_picture", false}, {"primitive:box", false}};
    for (const auto& c : cases) {
        MeshRenderer* renderer = nullptr;
        LoadFromResouces* loader = nullptr;
        wakeUp("Poster", [&](GameObject& o) {
            renderer = &o.addComponent<MeshRenderer>();
            loader = &o.addComponent<LoadFromResouces>();
            loader->nameOfTexture = c.name;
        });
        EXPECT_EQ(renderer->material.mainTexture != nullptr, c.found) << c.name;
        // Holds for the failing names as well: there both pointers are null, so a texture that was
        // not found leaves nothing on the renderer.
        EXPECT_EQ(renderer->material.mainTexture, loader->Mytexture) << c.name;
    }
}

TEST_F(SceneStartComponentsTest, ATextureWithNoRendererIsReported) {
    wakeUp("Poster", [](GameObject& o) { o.addComponent<LoadFromResouces>().nameOfTexture = "splash_camo"; });
    EXPECT_TRUE(log.contains("LoadFromResouces on \"Poster\": nameOfTexture \"splash_camo\" has no renderer"));
}

TEST_F(SceneStartComponentsTest, AnythingEnteringTheVolumeWakesBothEnemies) {
    GameObject& guard = checkerOf("Guard");
    GameObject& sniper = checkerOf("RoofSniper");
    wakeUp("WakeZone", [&](GameObject& o) {
        o.addComponent<BoxCollider>().isTrigger = true;
        o.getComponent<BoxCollider>()->size = glm::vec3(4.0f);
        auto& wake = o.addComponent<FirstSet>();
        wake.enemy1 = &guard;
        wake.enemy2 = &sniper;
        // This is the component's own field, not the collider's isTrigger. It is set here so the
        // later check can show that the start clears it.
        wake.isTrigger = true;
    });
    GameObject& crate = world.createObject("Crate");
    // The box reaches up to y = 2 and the sphere's underside starts at 5.5, so the crate falls 3.5
    // units before it enters. At a gravity of 9.81 that takes about 0.84 seconds: after the first
    // 0.5 it is still outside, and after 2 it has entered.
    crate.transform().setPosition({0, 6, 0});
    crate.addComponent<SphereCollider>().radius = 0.5f;
    crate.addComponent<Rigidbody>();

    run(0.5f);
    EXPECT_FALSE(guard.activeSelf()) << "nothing has entered yet";
    EXPECT_FALSE(world.find("WakeZone")->getComponent<FirstSet>()->isTrigger) << "cleared at start";
    run(1.5f);
    EXPECT_TRUE(guard.activeSelf());
    EXPECT_TRUE(sniper.activeSelf());
}

} // namespace
} // namespace vellorin::testing
