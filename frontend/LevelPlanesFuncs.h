// A tappable thing on the mission map: each mission place variant, and the map itself ("Map"). Tapping a place
// glides the camera over it, puts the spinner under it, switches map panning off and opens the briefing panel
// with a live Play button (open or current mission) or a faded one (locked mission). Tapping the map while the
// panel is open closes it and hands the camera back to map panning. Play freezes all of it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "core/MissionState.h"
#include "engine/base/Component.h"
#include "engine/base/Ray.h"
#include "engine/base/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/TextureRef.h"

namespace vellorin {

class GameObject;
class Image;
class Text;
struct AsyncOperation;

class LevelPlanesFuncs : public Component {
public:
    static void describe(Describe<LevelPlanesFuncs>& d);

    // A place was pressed, which arms the release on the map; cleared by a map tap, on start and on Play.
    static inline bool& clickeallowed = MissionState::current().placeClickAllowed;
    // Play was pressed: every tap and glide stops.
    static inline bool& isPlayClicked = MissionState::current().playClicked;

    glm::vec3 cameraAboveMe{0.0f}; // where the camera glides when this is tapped
    Ray ray;                       // the pointer's ray as of the latest frame
    std::optional<RaycastHit> hit; // the cast made at the latest release
    Ref<GameObject> canvasMain;    // the briefing panel
    Ref<GameObject> canvasBackup;  // its companion panel
    Ref<Text> Canvas_missionName;
    Ref<Text> Canvas_missionBriefing;
    Ref<Image> Canvas_LevelImage;
    Ref<GameObject> thisMap; // "Map", looked up when this is created
    std::string myMissionName;
    std::string myMissionBriefing;
    TextureRef myMissionImage;
    bool lerpCamera = false;
    Ref<GameObject> spinner;      // ring put under the tapped place
    Ref<GameObject> radarBlinker; // shown while no place is focused
    Ref<GameObject> canvasPlayBtn; // carries the MissionSelection_CS
    Ref<GameObject> fadedPlayBtn;
    float lerpSpeed = 4.5f;
    std::string clickedObjName;
    std::shared_ptr<const AsyncOperation> asyncvar;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

    void LerpStop();
    void StartSwipeMap();
    void LoadLevel(std::string name);

private:
    bool pointerOnBriefing() const;
    void focusCurrent(GameObject& place);
    void focusLocked(GameObject& place);
    void focusOpen(GameObject& place);
    void backToMap();
    void putSpinnerUnder(const GameObject& place);
    void fillPanel();
    void setMapNavigation(bool enabled);
    void setOwnSound(bool enabled);

    bool pressedHere_ = false; // this object took the press that the coming release ends
};

} // namespace vellorin
