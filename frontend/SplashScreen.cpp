// Consent, the timed hand-over to the main menu and the loading animation of the splash scene.
#include "frontend/SplashScreen.h"

#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "frontend/MenuCommon.h"

namespace vellorin {
namespace {

constexpr float menuDelay = 4.0f;

} // namespace

void SplashScreen::describe(Describe<SplashScreen>& d) {
    d.field<&SplashScreen::policypanel>("policypanel")
        .field<&SplashScreen::loadingstart>("loadingstart")
        .field<&SplashScreen::policyURL>("policyURL")
        .op<&SplashScreen::accept>("accept")
        .op<&SplashScreen::decline>("decline")
        .op<&SplashScreen::policylink>("policylink")
        .op<&SplashScreen::LoadMainMenu>("LoadMainMenu")
        .op<&SplashScreen::LoadLevel>("LoadLevel");
}

void SplashScreen::Start() {
    if (world().prefs().getInt(prefkeys::Policy) != 0) {
        showObject(policypanel, false);
        // The load is scheduled by name, here and in accept(), so both strings have to follow if
        // the op is renamed. On this path the loading animation is left as the scene set it up.
        invoke("LoadMainMenu", menuDelay);
        return;
    }
    showObject(policypanel, true);
    withMenuAds(world(), [](adsManager& ads) { ads.hideBanner(); });
    // The animation stays still until accept() releases it, since no load is scheduled while the
    // player is deciding.
    holdLoadingAnimation(true);
}

void SplashScreen::accept() {
    Prefs& prefs = world().prefs();
    prefs.setInt(prefkeys::Policy, 1);
    prefs.flush(); // consent must not be asked again after a crash
    showObject(policypanel, false);
    withMenuAds(world(), [](adsManager& ads) { ads.ShowFBInterstitial(); });
    holdLoadingAnimation(false);
    invoke("LoadMainMenu", menuDelay);
}

void SplashScreen::decline() { Application::of(world()).Quit(); }

void SplashScreen::policylink() { openConfiguredPage(*this, policyURL, "policyURL"); }

// Accepting twice schedules this twice; only the first call starts a load.
void SplashScreen::LoadMainMenu() {
    // asyncvar is empty until a load has been started, which makes it the guard against a second
    // one.
    if (!asyncvar) LoadLevel(scenes::MainMenu);
}

// Keeping the operation in asyncvar is what makes later LoadMainMenu calls do nothing. The guard
// is not repeated here, so a direct call starts a load every time.
void SplashScreen::LoadLevel(std::string name) { asyncvar = SceneManager::of(world()).loadSceneAsync(name); }

// Stops or resumes the animation by switching its Animator off or on; without the object or the
// Animator nothing happens.
void SplashScreen::holdLoadingAnimation(bool held) {
    if (!loadingstart) return;
    if (auto* animator = loadingstart->getComponent<Animator>()) animator->setEnabled(!held);
}

} // namespace vellorin
