// Leaving the music scenes deactivates the object; an inactive object gets no frames, so it never comes back.
#include "enemies/BGMusicLevel1n2.h"

#include <string>

#include "core/PrefKeys.h"
#include "core/SceneVocabulary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {

namespace {
// A world without prefs counts as music off; testing for them first keeps prefs() from being
// called there.
bool musicAllowed(const World& world) { return world.hasPrefs() && musicOn(world.prefs()); }
} // namespace

void BGMusicLevel1n2::Awake() {
    world().dontDestroyOnLoad(gameObject());
    // Comes before the music check, so a listener pause left set elsewhere is cleared even with
    // music off.
    AudioListener::pause = false;
    if (!musicAllowed(world())) return;
    if (auto* source = getComponent<AudioSource>()) source->setEnabled(true);
    else Log::warning("BGMusicLevel1n2 on \"" + gameObject().name() + "\": no AudioSource for the music");
}

bool BGMusicLevel1n2::inMusicScene() const {
    const std::string& scene = SceneManager::of(world()).activeSceneName();
    return scene == scenes::OldMainMenu || scene == scenes::Store;
}

void BGMusicLevel1n2::Update() {
    // One failed condition is enough: in the store with music off the object goes inactive just as
    // it does in another scene with music on.
    if (!inMusicScene() || !musicAllowed(world())) {
        gameObject().setActive(false);
        return;
    }
    if (auto* source = getComponent<AudioSource>()) source->setEnabled(true);
    gameObject().setActive(true);
    Log::debug("idhr");
}

} // namespace vellorin
