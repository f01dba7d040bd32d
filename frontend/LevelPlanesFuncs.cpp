// Press, release and glide of the mission map's places and of the map itself.
#include "frontend/LevelPlanesFuncs.h"

#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "frontend/MissionSelection_CS.h"
#include "frontend/TM.h"

namespace vellorin {
namespace {

// Turns a press and release on one object of the mission map into a camera glide and a change of
// panels. OnMouseDown notes the object's name; OnMouseUp casts the ray that Update last stored and
// goes on only if an object of that name is hit, whose tag then picks a focus method or the way
// back to the map. Those methods set lerpCamera, and Update moves the camera frame by frame. The
// arming and Play flags are shared by all instances, while the glide and press flags belong to one
// object.
constexpr float arrivedDistance = 0.1f;
constexpr float currentGlideSeconds = 1.0f;
constexpr float spinnerHeight = 0.022f;

} // namespace

// The operation names matter inside this class too: focusCurrent and backToMap pass "LerpStop" and
// "StartSwipeMap" to invoke as strings, so a rename has to change both places.
void LevelPlanesFuncs::describe(Describe<LevelPlanesFuncs>& d) {
    d.needsObjectNamed(objects::Map);
    d.field<&LevelPlanesFuncs::cameraAboveMe>("cameraAboveMe")
        .field<&LevelPlanesFuncs::canvasMain>("canvasMain")
        .field<&LevelPlanesFuncs::canvasBackup>("canvasBackup")
        .field<&LevelPlanesFuncs::Canvas_missionName>("Canvas_missionName")
        .field<&LevelPlanesFuncs::Canvas_missionBriefing>("Canvas_missionBriefing")
        .field<&LevelPlanesFuncs::Canvas_LevelImage>("Canvas_LevelImage")
        .field<&LevelPlanesFuncs::myMissionName>("myMissionName")
        .field<&LevelPlanesFuncs::myMissionBriefing>("myMissionBriefing")
        .field<&LevelPlanesFuncs::myMissionImage>("myMissionImage")
        .field<&LevelPlanesFuncs::spinner>("spinner")
        .field<&LevelPlanesFuncs::radarBlinker>("radarBlinker")
        .field<&LevelPlanesFuncs::canvasPlayBtn>("canvasPlayBtn")
        .field<&LevelPlanesFuncs::fadedPlayBtn>("fadedPlayBtn")
        .field<&LevelPlanesFuncs::lerpSpeed>("lerpSpeed")
        .op<&LevelPlanesFuncs::LerpStop>("LerpStop")
        .op<&LevelPlanesFuncs::StartSwipeMap>("StartSwipeMap")
        .op<&LevelPlanesFuncs::LoadLevel>("LoadLevel");
}

void LevelPlanesFuncs::Awake() {
    world().time().timeScale = 1.0f;
    if (GameObject* map = world().find(objects::Map)) thisMap = map;
}

void LevelPlanesFuncs::Start() {
    clickeallowed = false;
    isPlayClicked = false;
}

void LevelPlanesFuncs::Update() {
    Camera* camera = Camera::main(world());
    if (!camera) return;
    // Stored before the early return below, because OnMouseUp needs a current ray even when no
    // glide is running.
    ray = camera->ScreenPointToRay(Input::of(world()).mousePosition());
    if (!lerpCamera || isPlayClicked) return;
    Transform& eye = camera->transform();
    // The step is a share of the distance still left, so the glide slows as it nears: at speed 4.5
    // a frame of 0.02 s covers 9% of it. The clamp keeps a long frame from overshooting; from
    // about 0.22 s on, the camera lands on the target at once.
    const float t = glm::clamp(world().time().deltaTime * lerpSpeed, 0.0f, 1.0f);
    eye.setPosition(glm::mix(eye.position(), cameraAboveMe, t));
    // Shrinking steps may never reach the target exactly, so coming within arrivedDistance ends
    // the glide; the camera stays where it is and does not snap.
    if (glm::distance(eye.position(), cameraAboveMe) < arrivedDistance) lerpCamera = false;
}

// --- press and release -------------------------------------------------------------------------------------

// The briefing panel and its buttons lie over the map: a touch on them is theirs, not a tap on what is below.
bool LevelPlanesFuncs::pointerOnBriefing() const {
    const UiSystem& ui = UiSystem::of(world());
    const glm::vec3 pointer = Input::of(world()).mousePosition();
    // The pointer counts y from the bottom and the GUI rectangles from the top: on a screen 1080
    // high, a pointer y of 100 becomes 980.
    const glm::vec2 onGui{pointer.x, static_cast<float>(world().screen().height) - pointer.y};
    for (const Ref<GameObject>* panel : {&canvasMain, &canvasBackup, &canvasPlayBtn, &fadedPlayBtn})
        if (*panel)
            if (auto rect = ui.guiRect(**panel); rect && rect->Contains(onGui)) return true;
    return false;
}

void LevelPlanesFuncs::OnMouseDown() {
    // A press refused here leaves pressedHere_ false, so the release that follows it is ignored as
    // well.
    if (isPlayClicked || pointerOnBriefing()) return;
    pressedHere_ = true;
    // Only this object's own glide stops; one started by another object goes on.
    lerpCamera = false;
    // A press on the map does not arm anything itself. The map's release gets through only if a
    // place was pressed since the flag was last cleared.
    if (gameObject().name() != objects::Map) clickeallowed = true;
    clickedObjName = gameObject().name();
    // Off now, so that enabling it on release is a real change from off to on and a repeated tap
    // sounds again.
    setOwnSound(false);
}

void LevelPlanesFuncs::OnMouseUp() {
    // The exchange clears the press on every release, including one that is then dropped because
    // Play was pressed.
    if (!std::exchange(pressedHere_, false) || isPlayClicked) return;
    hit = PhysicsWorld::of(world()).raycast(ray);
    if (!hit || !clickeallowed) return;
    GameObject* target = hit->gameObject.get();
    // Sliding off to another object before letting go cancels the tap. The test is by name, so
    // objects sharing a name count as the same one.
    if (!target || target->name() != clickedObjName) return;
    // Returns before fillPanel, which would reopen the briefing that backToMap has just closed.
    if (target->compareTag(tags::Map)) return backToMap();
    if (target->compareTag(tags::MissionPlace)) focusCurrent(*target);
    else if (target->compareTag(tags::LockedMissionPlace)) focusLocked(*target);
    else if (target->compareTag(tags::OpenMissionPlace)) focusOpen(*target);
    else return;
    fillPanel();
    // A source that plays when enabled sounds the tap.
    if (soundOn(world().prefs())) setOwnSound(true);
}

// The next mission to play: its glide ends on arrival or after a second, whichever comes first.
void LevelPlanesFuncs::focusCurrent(GameObject& place) {
    showObject(fadedPlayBtn, false);
    showObject(canvasPlayBtn, true);
    lerpCamera = true;
    // The time limit matters on long glides: at speed 4.5 and 0.02 s frames about 0.9% of the way
    // is left after a second, so a start 20 units off stops roughly 0.18 short, still outside
    // arrivedDistance.
    invoke("LerpStop", currentGlideSeconds);
    showObject(radarBlinker, false);
    setMapNavigation(false);
    putSpinnerUnder(gameObject());
    if (canvasPlayBtn)
        if (auto* play = canvasPlayBtn->getComponent<MissionSelection_CS>()) play->LevelSelected = place.name();
}

// A locked mission shows its briefing with the faded Play button; the mission chosen before stays chosen.
void LevelPlanesFuncs::focusLocked(GameObject& place) {
    showObject(canvasPlayBtn, false);
    showObject(fadedPlayBtn, true);
    lerpCamera = true;
    setMapNavigation(false);
    putSpinnerUnder(place);
    showObject(radarBlinker, false);
}

// Unlike focusCurrent this sets no time limit, so the glide runs until arrival or until this
// object is pressed again.
void LevelPlanesFuncs::focusOpen(GameObject& place) {
    if (canvasPlayBtn)
        if (auto* play = canvasPlayBtn->getComponent<MissionSelection_CS>()) play->LevelSelected = place.name();
    showObject(fadedPlayBtn, false);
    showObject(canvasPlayBtn, true);
    lerpCamera = true;
    showObject(radarBlinker, false);
    setMapNavigation(false);
    putSpinnerUnder(place);
}

// Only while the briefing is open: it closes and the camera glides back over the map.
void LevelPlanesFuncs::backToMap() {
    if (!canvasMain || !canvasMain->activeInHierarchy()) return;
    // Disarms the release, so further taps on the map do nothing until a place is pressed.
    clickeallowed = false;
    // This runs on the map's own component, so the glide heads for the map's cameraAboveMe, not
    // that of the place being left.
    lerpCamera = true;
    showObject(radarBlinker, true);
    showObject(canvasMain, false);
    showObject(canvasBackup, false);
    showObject(spinner, false);
    invoke("StartSwipeMap", 0.0f);
}

void LevelPlanesFuncs::putSpinnerUnder(const GameObject& place) {
    if (!spinner) return;
    const glm::vec3 at = place.transform().position();
    // Only x and z come from the place; the fixed height keeps the ring at one level however high
    // the place sits.
    spinner->transform().setPosition({at.x, spinnerHeight, at.z});
    spinner->setActive(true);
}

// The texts and picture are this component's own fields, so each place carries its briefing with
// it and the shared panel is overwritten at every focus.
void LevelPlanesFuncs::fillPanel() {
    showObject(canvasMain, true);
    showObject(canvasBackup, true);
    setText(Canvas_missionName, myMissionName);
    setText(Canvas_missionBriefing, myMissionBriefing);
    if (Canvas_LevelImage) Canvas_LevelImage->sprite = myMissionImage;
}

void LevelPlanesFuncs::setMapNavigation(bool enabled) {
    if (!thisMap) return;
    if (auto* navigation = thisMap->getComponent<TM>()) navigation->setEnabled(enabled);
}

void LevelPlanesFuncs::setOwnSound(bool enabled) {
    if (auto* source = getComponent<AudioSource>()) source->setEnabled(enabled);
}

// --- operations --------------------------------------------------------------------------------------------

void LevelPlanesFuncs::LerpStop() { lerpCamera = false; }

void LevelPlanesFuncs::StartSwipeMap() { setMapNavigation(true); }

void LevelPlanesFuncs::LoadLevel(std::string name) { asyncvar = SceneManager::of(world()).loadSceneAsync(name); }

} // namespace vellorin
