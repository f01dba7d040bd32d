// The map's Play button and its loading read-out.
#include "frontend/MissionSelection_CS.h"

#include "core/SceneSwitches.h"
#include "engine/base/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/LevelLoading.h"
#include "frontend/LevelPlanesFuncs.h"

namespace vellorin {

// A background scene load is followed from the Play press to its end, with asyncvar as the state
// the methods share. PlayClicked switches the screen to its loading look and calls LoadLevel,
// which stores the operation. Update then refreshes the read-out each frame or, on failure, has
// handBackTheMap bring the Play button back. An empty asyncvar is what allows Play to start a
// load.
void MissionSelection_CS::describe(Describe<MissionSelection_CS>& d) {
    d.field<&MissionSelection_CS::LevelSelected>("LevelSelected")
        .field<&MissionSelection_CS::message>("message")
        .field<&MissionSelection_CS::textAdded>("textAdded")
        .field<&MissionSelection_CS::AllText>("AllText")
        .field<&MissionSelection_CS::LoadingTexture>("LoadingTexture")
        .field<&MissionSelection_CS::loadingBarGO>("loadingBarGO")
        .field<&MissionSelection_CS::Loadingtext>("Loadingtext")
        .field<&MissionSelection_CS::LoadingBar>("LoadingBar")
        .field<&MissionSelection_CS::foji>("foji")
        .field<&MissionSelection_CS::glowBehindPlayBtn>("glowBehindPlayBtn")
        .op<&MissionSelection_CS::PlayClicked>("PlayClicked")
        .op<&MissionSelection_CS::LoadLevel>("LoadLevel");
}

// The whole message goes up letter by letter within this one step.
void MissionSelection_CS::Start() {
    world().time().timeScale = 1.0f;
    // The loop walks a copy of message, and the letters are added to whatever textAdded already
    // holds.
    for (const char letter : std::string(message)) {
        textAdded += letter;
        setText(AllText, textAdded);
    }
}

void MissionSelection_CS::Update() {
    if (!asyncvar) return;
    // Failure is tested first and leaves the method, because handBackTheMap empties the pointer
    // that showLoading would read next.
    if (levels::loadFailed(*asyncvar)) return handBackTheMap();
    levels::showLoading(*asyncvar, Loadingtext, LoadingBar);
}

// The overlay goes, the map answers taps again and Play may be pressed again.
void MissionSelection_CS::handBackTheMap() {
    // Dropping the operation keeps Update from handling the same failure again and lets
    // PlayClicked past its first check.
    asyncvar.reset();
    LevelPlanesFuncs::isPlayClicked = false;
    if (auto* button = getComponent<Button>()) button->setEnabled(true);
    if (auto* image = getComponent<Image>()) image->setEnabled(true);
    showObject(LoadingTexture, false);
    showObject(loadingBarGO, false);
    showObject(foji, true);
    showObject(glowBehindPlayBtn, true);
    setText(AllText, levels::loadFailedMessage);
}

// One load at a time; a failed one hands the map back (Update).
void MissionSelection_CS::PlayClicked() {
    if (asyncvar) return;
    LevelPlanesFuncs::clickeallowed = false;
    LevelPlanesFuncs::isPlayClicked = true;
    // Just the button and its picture are switched off; this component stays enabled, so its
    // Update can follow the load.
    if (auto* button = getComponent<Button>()) button->setEnabled(false);
    if (auto* image = getComponent<Image>()) image->setEnabled(false);
    showObject(foji, false);
    showObject(glowBehindPlayBtn, false);
    showObject(LoadingTexture, true);
    showObject(loadingBarGO, true);
    LoadLevel(LevelSelected);
}

// Stores the new operation without looking for a running one; that check sits in PlayClicked.
void MissionSelection_CS::LoadLevel(std::string name) { asyncvar = SceneManager::of(world()).loadSceneAsync(name); }

} // namespace vellorin
