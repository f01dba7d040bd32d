// The mission map's live Play button: it holds the scene of the mission chosen on the map, and Play loads it
// in the background behind a loading overlay with a percentage and a bar; a load that fails hands the map
// back with a short word in the header. It also puts the screen's header text up when the screen starts.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class GameObject;
class Image;
class Text;
struct AsyncOperation;

class MissionSelection_CS : public Component {
public:
    static void describe(Describe<MissionSelection_CS>& d);

    // The scene Play loads; the map sets it to the tapped place's name ("Level1" ... "Level9").
    std::string LevelSelected;
    std::string message;   // put into AllText when the screen starts
    std::string textAdded;
    Ref<Text> AllText;
    std::shared_ptr<const AsyncOperation> asyncvar;
    Ref<GameObject> LoadingTexture;
    Ref<GameObject> loadingBarGO;
    Ref<Text> Loadingtext;
    Ref<Image> LoadingBar;
    Ref<GameObject> foji;              // screen decoration, hidden on Play
    Ref<GameObject> glowBehindPlayBtn; // hidden on Play

    void Start() override;
    void Update() override;

    void PlayClicked();
    void LoadLevel(std::string name);

private:
    void handBackTheMap();
};

} // namespace vellorin
