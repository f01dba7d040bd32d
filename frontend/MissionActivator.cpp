// Which variant of each mission place shows, worked out once when the map is created.
#include "frontend/MissionActivator.h"

#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "frontend/LevelUnlock.h"

namespace vellorin {

// Creating the map turns the saved cleared flags into visible places, and after that each frame
// just checks the back key. Awake runs seedFreshSave, showVariants and markCurrent in that order:
// the flags have to be written before they are read, and showVariants leaves the index of the
// first uncleared mission in currentOpenMission for markCurrent. The three place lists are read
// with one shared index, and openPlaces sets how far the loops run.
void MissionActivator::describe(Describe<MissionActivator>& d) {
    d.field<&MissionActivator::openPlaces>("openPlaces")
        .field<&MissionActivator::closedPlaces>("closedPlaces")
        .field<&MissionActivator::currentPlaces>("currentPlaces")
        .field<&MissionActivator::currentOpenMission>("currentOpenMission")
        .field<&MissionActivator::gotNextOpenMission>("gotNextOpenMission")
        .field<&MissionActivator::blinkerGO>("blinkerGO")
        .field<&MissionActivator::BGmusicGO>("BGmusicGO");
}

void MissionActivator::Awake() {
    // A mismatch is logged and setup goes on: show() skips an index that its list does not have,
    // so a short list leaves places untouched and nothing is read past its end.
    if (closedPlaces.size() != openPlaces.size() || currentPlaces.size() != openPlaces.size())
        Log::error("MissionActivator on \"" + gameObject().name() +
                   "\": openPlaces, closedPlaces and currentPlaces have " + std::to_string(openPlaces.size()) +
                   ", " + std::to_string(closedPlaces.size()) + " and " + std::to_string(currentPlaces.size()) +
                   " entries; they must match");
    seedFreshSave();
    showVariants();
    markCurrent();
    if (musicOn(world().prefs())) showObject(BGmusicGO, true);
}

void MissionActivator::Update() {
    if (Input::of(world()).GetKeyUp(KeyCode::Escape)) SceneManager::of(world()).loadScene(scenes::Store);
}

// Until the first mission is won every flag is written "false"; after that this never happens again.
void MissionActivator::seedFreshSave() {
    Prefs& prefs = world().prefs();
    if (levels::missionCleared(prefs, 1)) return;
    for (int n = 1; n <= levels::missionCount; ++n) prefs.setString(prefkeys::levelClear(n), prefkeys::notCleared);
}

void MissionActivator::show(const std::vector<Ref<GameObject>>& places, std::size_t i, bool shown) {
    if (i < places.size()) showObject(places[i], shown);
}

void MissionActivator::showVariants() {
    const std::size_t n = openPlaces.size();
    for (std::size_t i = 0; i < n; ++i) show(openPlaces, i, false);
    for (std::size_t i = 0; i < n; ++i) show(closedPlaces, i, true);
    for (std::size_t i = 0; i < n; ++i) show(currentPlaces, i, false);
    for (std::size_t i = 0; i < n; ++i) {
        // Places count from 0 and missions from 1, so place 0 reads the flag of mission 1.
        if (levels::missionCleared(world().prefs(), static_cast<int>(i) + 1)) {
            show(closedPlaces, i, false);
            show(openPlaces, i, true);
            continue;
        }
        show(closedPlaces, i, true);
        // The flag stops the search at the first uncleared mission: with missions 1 and 2 cleared,
        // i = 2 is stored and the later uncleared places just stay closed.
        if (!gotNextOpenMission) {
            gotNextOpenMission = true;
            currentOpenMission = static_cast<int>(i);
            Log::debug("caught current open mission: " + std::to_string(i));
        }
    }
}

// With every mission cleared nothing is caught and the first mission keeps the mark.
void MissionActivator::markCurrent() {
    if (currentOpenMission < 0) return;
    const auto c = static_cast<std::size_t>(currentOpenMission);
    // Both other variants are hidden, since the marked place can be an open one when every mission
    // is cleared.
    show(closedPlaces, c, false);
    show(openPlaces, c, false);
    show(currentPlaces, c, true);
    // currentPlaces is indexed directly here, not through show(), so the range has to be checked
    // again.
    if (blinkerGO && c < currentPlaces.size() && currentPlaces[c])
        blinkerGO->transform().setPosition(currentPlaces[c]->transform().position());
}

} // namespace vellorin
