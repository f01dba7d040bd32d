// The card level-selection screen: nine mission cards in a row, the camera gliding to the current one,
// previous/next buttons, the mission's title and one-line description, a Play button on playable cards and
// a loading overlay while the chosen mission loads in the background. The current card outlives the screen.
#pragma once

#include <memory>
#include <string>

#include "core/MissionState.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"
#include "engine/ui/GUISkin.h"

namespace vellorin {

class GameObject;
class Image;
class Text;
struct AsyncOperation;

class SelectionLevel : public Component {
public:
    static void describe(Describe<SelectionLevel>& d);

    // Custom styles of myskin: the next, previous and Play buttons, and the text style sized each pass.
    static constexpr int nextStyle = 0;
    static constexpr int previousStyle = 1;
    static constexpr int playStyle = 2;
    static constexpr int textStyle = 4;
    // What the buttons say: their pictures carry no words.
    static constexpr const char* playCaption = "PLAY";
    static constexpr const char* nextCaption = ">";
    static constexpr const char* previousCaption = "<";

    // The card shown, 1..9. The menus set it to 1 before leaving for the selection flow.
    static inline int& imageCount = MissionState::current().imageCount;

    // The nine cards along +x, 16 units apart; each card's first child is its lock overlay.
    Ref<GameObject> image1, image2, image3, image4, image5, image6, image7, image8, image9;
    GUISkin myskin;
    Ref<GameObject> TextMisObj; // the mission's title
    Ref<GameObject> TextObj;    // the mission's description
    Ref<GameObject> LoadingTexture;
    Ref<GameObject> LoadingGOFull;
    Ref<Text> Loadingtext;
    Ref<Image> LoadingBar;
    std::shared_ptr<const AsyncOperation> asyncvar; // the last mission load; every button rests while it runs
    Ref<GameObject> BGMusicGO;
    AudioClipPtr buttonClick;
    AudioClipPtr playbtnsound;
    Ref<GameObject> mainCanvasText1;
    Ref<GameObject> mainCanvasText2;
    Ref<GameObject> major;

    static const char* missionTitle(int mission);
    static const char* missionDescription(int mission);

    void Start() override;
    void Update() override;
    void OnGUI() override;

    void clickSound();
    void clickSoundplay();
    void leftMove();  // the next card
    void rightMove(); // the previous card
    void backtostore();
    void LoadLevel(std::string name);

private:
    bool loading() const;
    GameObject* card(int k) const;
    const GUIStyle& style(int index);
    void reportMissingContent() const;
    void glide(int k);
    bool showLock(int k);
    void drawPlay(int k);
    void drawNavigation(int k);
    void showTexts(int k);
    void play(int k);
    void handBackTheCards();
};

} // namespace vellorin
