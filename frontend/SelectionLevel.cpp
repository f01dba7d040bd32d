// The card screen's start, back key, GUI passes (glide, lock overlay, buttons, texts, loading read-out) and Play.
#include "frontend/SelectionLevel.h"

#include <glm/common.hpp>

#include "ads/adsManager.h"
#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/LevelLoading.h"
#include "frontend/LevelUnlock.h"

namespace vellorin {
namespace {

// The card screen is driven by two pieces of state: imageCount, the current card, and asyncvar,
// the last load. Each OnGUI pass reads the card number once, glides this object towards that card,
// sets its lock, draws the buttons and writes the texts. The buttons change the state in turn,
// through leftMove, rightMove or play. While loading() is true no buttons are drawn, and Update
// brings the normal screen back if the load fails.
constexpr float glideFactor = 7.0f;
// From one card to the camera's resting place over the next one.
constexpr glm::vec3 cardStep{16.0f, -0.535f, -8.82f};

struct MissionText {
    const char* title;
    const char* description;
};

// The second line of each description follows the line break; the blank before it is part of the text.
constexpr MissionText missionTexts[levels::missionCount] = {
    {"Mission 1 :",
     "The northside security post of the enemy camp has to be cleared \n"
     "for an easy security breach. Good Luck!"},
    {"Mission 2 :",
     "A convoy of 498 Brigade of enemy is passing through your area. \n"
     "Engage before it get vanished, Get maximum death toll."},
    {"Mission 3:",
     "Enemy forces have occupied a village near the border and \n"
     "claimed their control. Prove them wrong!"},
    {"Mission 4:",
     "Fresh cadets are being mobilised to the border, teach them the \n"
     "lesson of martyrdom!"},
    {"Mission 5:",
     "Enemy organised a Military Excercise in the middle of desert. \n"
     "They are preparing for Attack. Make them pay for it."},
    {"Mission 6:",
     "Enemy are busy in their yearly victory celebration event, its a \n"
     "perfect time for a surprise attack on the isolated unit."},
    {"Mission 7:",
     "Enemy command center causing lots of damage, mission is to \n"
     "take down the entire command center, Good Luck!"},
    {"Mission 8:",
     "Enemy forces plan to attack north side village area and take control, \n"
     "rip down their plan and kill them. Good Luck!"},
    {"Mission 9:",
     "Enemy forces capture your man; rescue him before they cross \n"
     "the border and vanish."},
};

// Missions up to this one bring a banner along with their load.
constexpr int lastMissionWithBanner = 5;

// The call is skipped when there is no ads manager, so callers need no null check of their own.
template <class F>
void withAds(World& world, F&& call) {
    if (adsManager* ads = adsManager::Instance(world)) call(*ads);
}

// The overlay is found by its position as the card's first child, so the order of children in the
// scene matters. A missing card or one without children gives null, and showLockOverlay then does
// nothing.
GameObject* lockOverlay(GameObject* card) {
    if (!card || card->transform().children().empty()) return nullptr;
    return &card->transform().children().front()->gameObject();
}

void showLockOverlay(GameObject* card, bool shown) {
    if (GameObject* overlay = lockOverlay(card)) overlay->setActive(shown);
}

// An unset object, or one without a Text component, is passed over silently.
void setTextOf(const Ref<GameObject>& object, const char* value) {
    if (!object) return;
    if (auto* text = object->getComponent<Text>()) text->text = value;
}

} // namespace

void SelectionLevel::describe(Describe<SelectionLevel>& d) {
    d.field<&SelectionLevel::image1>("image1")
        .field<&SelectionLevel::image2>("image2")
        .field<&SelectionLevel::image3>("image3")
        .field<&SelectionLevel::image4>("image4")
        .field<&SelectionLevel::image5>("image5")
        .field<&SelectionLevel::image6>("image6")
        .field<&SelectionLevel::image7>("image7")
        .field<&SelectionLevel::image8>("image8")
        .field<&SelectionLevel::image9>("image9")
        .field<&SelectionLevel::myskin>("myskin")
        .field<&SelectionLevel::TextMisObj>("TextMisObj")
        .field<&SelectionLevel::TextObj>("TextObj")
        .field<&SelectionLevel::LoadingTexture>("LoadingTexture")
        .field<&SelectionLevel::LoadingGOFull>("LoadingGOFull")
        .field<&SelectionLevel::Loadingtext>("Loadingtext")
        .field<&SelectionLevel::LoadingBar>("LoadingBar")
        .field<&SelectionLevel::BGMusicGO>("BGMusicGO")
        .field<&SelectionLevel::buttonClick>("buttonClick")
        .field<&SelectionLevel::playbtnsound>("playbtnsound")
        .field<&SelectionLevel::mainCanvasText1>("mainCanvasText1")
        .field<&SelectionLevel::mainCanvasText2>("mainCanvasText2")
        .field<&SelectionLevel::major>("major")
        .op<&SelectionLevel::clickSound>("clickSound")
        .op<&SelectionLevel::clickSoundplay>("clickSoundplay")
        .op<&SelectionLevel::leftMove>("leftMove")
        .op<&SelectionLevel::rightMove>("rightMove")
        .op<&SelectionLevel::backtostore>("backtostore")
        .op<&SelectionLevel::LoadLevel>("LoadLevel");
}

const char* SelectionLevel::missionTitle(int mission) {
    // Missions count from 1, so mission 9 reads entry 8; a number out of range gives an empty
    // string, not null, which can be put straight into a text.
    return mission >= 1 && mission <= levels::missionCount ? missionTexts[mission - 1].title : "";
}

const char* SelectionLevel::missionDescription(int mission) {
    return mission >= 1 && mission <= levels::missionCount ? missionTexts[mission - 1].description : "";
}

// --- start and back key ------------------------------------------------------------------------------------

void SelectionLevel::Start() {
    reportMissingContent();
    World& w = world();
    w.time().timeScale = 1.0f;
    withAds(w, [](adsManager& ads) {
        ads.showBanner();
        ads.HideRectBanner();
    });
    if (Camera* camera = Camera::main(w)) {
        const auto width = static_cast<float>(w.screen().width);
        const auto height = static_cast<float>(w.screen().height);
        // This works out as 10 * height / width, for example 5.625 at 1600 by 900. Because the
        // size shrinks as the screen gets wider in proportion, the same stretch of the card row
        // fits across screens of different shapes. The float casts above keep the division from
        // being cut to whole numbers.
        camera->orthographicSize = 14.0f / width * height / 1.4f;
    }
    if (musicOn(w.prefs())) showObject(BGMusicGO, true);
    AudioListener::pause = false;
    // One past the highest cleared mission among 1..8; with none cleared the card from before stays.
    for (int n = 1; n <= levels::missionCount - 1; ++n)
        if (levels::missionCleared(w.prefs(), n)) imageCount = n + 1;
}

void SelectionLevel::Update() {
    // The failed operation stays in asyncvar, so this runs again each frame until a new load
    // replaces it; handBackTheCards has to remain harmless when repeated.
    if (asyncvar && levels::loadFailed(*asyncvar)) handBackTheCards();
    // The back key is ignored during a load, so the store is not requested on top of a mission.
    if (Input::of(world()).GetKeyUp(KeyCode::Escape) && !loading()) SceneManager::of(world()).loadScene(scenes::Store);
}

// --- GUI passes --------------------------------------------------------------------------------------------

void SelectionLevel::OnGUI() {
    GUI::skin = &myskin;
    // textStyle is the highest index used below, so this one test covers all the assignments in
    // the block.
    if (static_cast<int>(myskin.customStyles.size()) > textStyle) {
        const int w = world().screen().width;
        // Sizes are whole-number divisions of the screen width: at 1920 the text style gets 80,
        // Play 48 and the two arrows 87.
        myskin.customStyles[textStyle].fontSize = w / 24;
        // The captions keep their size against the buttons, which grow with the screen's width.
        myskin.customStyles[playStyle].fontSize = w / 40;
        myskin.customStyles[nextStyle].fontSize = myskin.customStyles[previousStyle].fontSize = w / 22;
    }
    // Reading the number once keeps the glide, lock, buttons and texts of a pass on the same card.
    const int k = imageCount;
    glide(k);
    // showLock has to come first in the condition, because it also updates the overlay and must do
    // so during a load too.
    if (showLock(k) && !loading()) drawPlay(k);
    // loading() is asked again here because drawPlay may have started a load a moment ago.
    if (!loading()) drawNavigation(k);
    showTexts(k);
    if (asyncvar) levels::showLoading(*asyncvar, Loadingtext, LoadingBar);
}

// Null stands for both an unset card and a number outside the row, so callers need one test for
// the two cases.
GameObject* SelectionLevel::card(int k) const {
    const Ref<GameObject>* cards[] = {&image1, &image2, &image3, &image4, &image5, &image6, &image7, &image8, &image9};
    return k >= 1 && k <= levels::missionCount ? cards[k - 1]->get() : nullptr;
}

// A skin short of custom styles was reported at start; its buttons fall back to the skin's plain button.
const GUIStyle& SelectionLevel::style(int index) {
    // A negative index turns into a very large unsigned value here and so also ends up at the
    // plain button.
    const auto i = static_cast<std::size_t>(index);
    if (i < myskin.customStyles.size()) return myskin.customStyles[i];
    return myskin.button;
}

// Called from Start, so each gap is logged once there and the per-pass code can step over it
// quietly.
void SelectionLevel::reportMissingContent() const {
    const std::string where = "SelectionLevel on \"" + gameObject().name() + "\": ";
    for (int k = 1; k <= levels::missionCount; ++k)
        if (!card(k)) Log::error(where + "image" + std::to_string(k) + " is not set");
    if (static_cast<int>(myskin.customStyles.size()) <= textStyle)
        Log::error(where + "myskin has " + std::to_string(myskin.customStyles.size()) + " custom styles, " +
                   std::to_string(textStyle + 1) + " are needed");
}

// Both formulas aim at card k offset by (0, -0.535, -8.82): the first card measures back from the second.
void SelectionLevel::glide(int k) {
    // Card 1 holds its position while a load runs; on the other cards the glide goes on.
    if (k == 1 && loading()) return;
    GameObject* from = card(k == 1 ? 2 : k - 1);
    if (!from) return; // reported at start
    const glm::vec3 anchor = from->transform().position();
    // With card 1 at x = 0 and card 2 at x = 16, k = 2 aims at 0 + 16 = 16 and k = 1 at 16 - 16 =
    // 0. In y and z both branches lower the anchor by 0.535 and 8.82, so a change to cardStep has
    // to be repeated in the literal here.
    const glm::vec3 target = k == 1 ? anchor - glm::vec3(16.0f, 0.535f, 8.82f) : anchor + cardStep;
    // Each pass covers a share of the remaining distance, so the movement slows as it nears the
    // card: a frame of 0.02 s gives t = 0.14. The clamp matters for frames longer than 1/7 s,
    // where t would pass 1 and overshoot the target.
    const float t = glm::clamp(glideFactor * world().time().deltaTime, 0.0f, 1.0f);
    transform().setPosition(glm::mix(transform().position(), target, t));
}

// Shows or hides the current card's lock; true when its mission may be played.
bool SelectionLevel::showLock(int k) {
    // The first mission is playable without a look at the preferences. Card 2's overlay is hidden
    // meanwhile and gets its real state once card 2 is the current one.
    if (k <= 1) {
        showLockOverlay(card(2), false);
        return true;
    }
    // The overlay and the return value come from the same answer, so a card that shows its lock
    // gets no Play button.
    const bool playable = levels::missionPlayable(world().prefs(), k);
    showLockOverlay(card(k), !playable);
    return playable;
}

void SelectionLevel::drawPlay(int k) {
    const auto w = static_cast<float>(world().screen().width);
    const auto h = static_cast<float>(world().screen().height);
    // The height is taken from the screen's width, not its height, so the button keeps its shape
    // on every screen: at 1920 by 1080 it is 288 wide and about 87 high, with its corner near
    // (1459, 945).
    if (GUI::Button(Rect(0.76f * w, 0.875f * h, 0.15f * w, 0.05f * w * 233.0f / 256.0f), playCaption, style(playStyle)))
        play(k);
}

void SelectionLevel::drawNavigation(int k) {
    const auto w = static_cast<float>(world().screen().width);
    const auto h = static_cast<float>(world().screen().height);
    const float side = 0.05f * w;
    // A move runs as a delayed call that cancels its own pending calls, so presses piling up move one card.
    const bool next = k <= levels::missionCount - 1;
    // On the last card the first half of the condition is false, so the button is not drawn at
    // all; the previous button is left out on card 1 in the same way.
    if (next && GUI::Button(Rect(0.9f * w, 0.35f * h, side, side * 2.0f), nextCaption, style(nextStyle))) {
        clickSound();
        if (!loading()) invoke("leftMove", 0.0f);
    }
    if (k >= 2 && GUI::Button(Rect(0.05f * w, 0.35f * h, side, side * 2.0f), previousCaption, style(previousStyle))) {
        clickSound();
        invoke("rightMove", 0.0f);
    }
}

void SelectionLevel::showTexts(int k) {
    setTextOf(TextMisObj, missionTitle(k));
    setTextOf(TextObj, missionDescription(k));
}

void SelectionLevel::play(int k) {
    showObject(LoadingTexture, true);
    showObject(LoadingGOFull, true);
    clickSoundplay();
    showObject(mainCanvasText1, false);
    showObject(mainCanvasText2, false);
    showObject(major, false);
    withAds(world(), [](adsManager& ads) { ads.ShowFBInterstitial(); });
    // This keeps a second load from replacing a running one in asyncvar, whatever path led here;
    // OnGUI has already made the same test before drawing Play.
    if (loading()) return;
    if (k <= lastMissionWithBanner) withAds(world(), [](adsManager& ads) { ads.showBanner(); });
    LoadLevel(levels::missionScene(k));
}

// A failed operation does not count as loading, which is how the buttons return although asyncvar
// is still set. Completion is not tested, so a load that has not failed keeps the buttons away
// until the scene changes.
bool SelectionLevel::loading() const { return asyncvar && !levels::loadFailed(*asyncvar); }

// The overlay goes and every button works again (loading() is over); the screen's title says why.
void SelectionLevel::handBackTheCards() {
    // These calls reverse the visibility changes made in play(), so an object added to one list
    // belongs in the other as well.
    showObject(LoadingTexture, false);
    showObject(LoadingGOFull, false);
    showObject(mainCanvasText1, true);
    showObject(mainCanvasText2, true);
    showObject(major, true);
    setTextOf(mainCanvasText1, levels::loadFailedMessage);
}

// --- operations --------------------------------------------------------------------------------------------

void SelectionLevel::clickSound() { playEffect(*this, buttonClick); }

void SelectionLevel::clickSoundplay() { playEffect(*this, playbtnsound); }

void SelectionLevel::leftMove() {
    // The range test stops the row at its end: 8 becomes 9, and 9 stays 9 even if a call arrives
    // late.
    if (imageCount >= 1 && imageCount <= levels::missionCount - 1) ++imageCount;
    cancelInvoke("leftMove");
}

void SelectionLevel::rightMove() {
    // The mirror case: 2 becomes 1, and 1 stays 1.
    if (imageCount >= 2 && imageCount <= levels::missionCount) --imageCount;
    cancelInvoke("rightMove");
}

void SelectionLevel::backtostore() {
    // The click is heard even during a load, but the store is requested only when none is running.
    clickSound();
    if (!loading()) SceneManager::of(world()).loadScene(scenes::Store);
}

// Replacing asyncvar also ends an earlier failure: loading() looks at the new operation, and
// Update stops handing the cards back unless that one fails too.
void SelectionLevel::LoadLevel(std::string name) { asyncvar = SceneManager::of(world()).loadSceneAsync(name); }

} // namespace vellorin
