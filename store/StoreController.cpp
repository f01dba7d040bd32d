// The store's entry, tabs, paging, item displays, buying and equipping. Every change is written to the saved
// preferences at once, so leaving the screen by any way keeps it.
#include "store/StoreController.h"

#include <algorithm>

#include "ads/adsManager.h"
#include "core/PrefKeys.h"
#include "core/SceneSwitches.h"
#include "core/SceneVocabulary.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "store/rotater.h"

namespace vellorin {
namespace {

constexpr float slideSpeed = 2.0f;
constexpr float detailsDelay = 0.5f; // into the slide, when the new item's details appear
constexpr int ratingRows = 5;
constexpr int starsPerRow = 5;
constexpr int gunsWithPowers = 5;
constexpr const char* analyticsOpened = "level Selection screen opened";

// Bounds-checked read that returns a copy. An index outside the list, or an empty list, gives T{}:
// 0 for a price or a star count, an empty string for a name. Lists shorter than their tab's
// pictures therefore stay readable.
template <class T>
T itemOf(const std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return T{};
    return list[static_cast<std::size_t>(index)];
}

int count(const StoreController::Pictures& pictures) { return static_cast<int>(pictures.size()); }

// The tags' animation controllers pause when switched off and carry on when switched on.
void runController(const Ref<GameObject>& object, bool running) {
    if (!object) return;
    if (auto* animator = object->getComponent<Animator>()) animator->setEnabled(running);
}

Animation* animationOf(const Ref<GameObject>& object) { return object ? object->getComponent<Animation>() : nullptr; }

// Shows or hides one child of a model group by position. An unset group, a negative index or one
// past the last child is ignored, so a group with three models takes index 3 without effect.
void showChild(const Ref<GameObject>& group, int index, bool visible) {
    if (!group || index < 0) return;
    const auto& children = group->transform().children();
    if (index < static_cast<int>(children.size())) children[static_cast<std::size_t>(index)]->gameObject().setActive(visible);
}

void setTextEnabled(const Ref<Text>& text, bool enabled) {
    if (text) text->setEnabled(enabled);
}

} // namespace

// One tab's lists, scene objects and position, gathered so that shared code needs no branch for
// each tab. The lists are references into the controller, so a view must not outlive it. The index
// is a copy taken when view() ran: changing the tab's counter afterwards does not move it, and
// page() relies on that to know the old item.
struct StoreController::TabView {
    const Pictures& pictures;
    const std::vector<int>& prices;
    const std::vector<std::string>& names;
    const std::vector<std::string>* details; // guns have none
    Ref<GameObject> modelGroup, plane, tabObject, tabSelected;
    int index;
    const char* refresh; // the operation that shows the tab's item

    int count() const { return static_cast<int>(pictures.size()); }
};

// The refresh names that view() hands out, such as "ChangeGun", have to be registered here as
// operations too. The same strings go to invoke, isInvoking, cancelInvoke and call, where the
// compiler cannot check them, so a rename has to be made in both places.
void StoreController::describe(Describe<StoreController>& d) {
    d.field<&StoreController::gunsTexture>("gunsTexture")
        .field<&StoreController::armourTexture>("armourTexture")
        .field<&StoreController::healthKitTexture>("healthKitTexture")
        .field<&StoreController::bulletsTexture>("bulletsTexture")
        .field<&StoreController::priceOfGunItems>("priceOfGunItems")
        .field<&StoreController::priceOfArmourItems>("priceOfArmourItems")
        .field<&StoreController::priceOfHealthKitItems>("priceOfHealthKitItems")
        .field<&StoreController::priceOfBulletsItems>("priceOfBulletsItems")
        .field<&StoreController::gunsNames>("gunsNames")
        .field<&StoreController::armourNames>("armourNames")
        .field<&StoreController::healthKitNames>("healthKitNames")
        .field<&StoreController::bulletsNames>("bulletsNames")
        .field<&StoreController::armourDetailText>("armourDetailText")
        .field<&StoreController::healthKitDetailText>("healthKitDetailText")
        .field<&StoreController::bulletsDetailText>("bulletsDetailText")
        .field<&StoreController::giveHealthKits>("giveHealthKits")
        .field<&StoreController::giveBullets>("giveBullets")
        .field<&StoreController::Gun0SpecStars>("Gun0SpecStars")
        .field<&StoreController::Gun1SpecStars>("Gun1SpecStars")
        .field<&StoreController::Gun2SpecStars>("Gun2SpecStars")
        .field<&StoreController::Gun3SpecStars>("Gun3SpecStars")
        .field<&StoreController::Gun4SpecStars>("Gun4SpecStars")
        .field<&StoreController::Gun5SpecStars>("Gun5SpecStars")
        .field<&StoreController::Gun6SpecStars>("Gun6SpecStars")
        .field<&StoreController::Gun7SpecStars>("Gun7SpecStars")
        .field<&StoreController::Gun8SpecStars>("Gun8SpecStars")
        .field<&StoreController::Gun9SpecStars>("Gun9SpecStars")
        .field<&StoreController::gunCounter>("gunCounter")
        .field<&StoreController::armourCounter>("armourCounter")
        .field<&StoreController::healthKitCounter>("healthKitCounter")
        .field<&StoreController::bulletsCounter>("bulletsCounter")
        .field<&StoreController::isWeaponSelected>("isWeaponSelected")
        .field<&StoreController::isArmourSelected>("isArmourSelected")
        .field<&StoreController::isHealthKitSelected>("isHealthKitSelected")
        .field<&StoreController::isBulletsSelected>("isBulletsSelected")
        .field<&StoreController::gunsModel>("gunsModel")
        .field<&StoreController::armoursModel>("armoursModel")
        .field<&StoreController::medicalkitsmodel>("medicalkitsmodel")
        .field<&StoreController::bulletsModel>("bulletsModel")
        .field<&StoreController::models>("models")
        .field<&StoreController::gunPlaneGO>("gunPlaneGO")
        .field<&StoreController::armourPlaneGO>("armourPlaneGO")
        .field<&StoreController::healthKitPlaneGO>("healthKitPlaneGO")
        .field<&StoreController::bulletsPlaneGO>("bulletsPlaneGO")
        .field<&StoreController::weaponsTabGO>("weaponsTabGO")
        .field<&StoreController::armourTabGO>("armourTabGO")
        .field<&StoreController::healthKitTabGO>("healthKitTabGO")
        .field<&StoreController::bulletTabGO>("bulletTabGO")
        .field<&StoreController::weaponsTabGOSelected>("weaponsTabGOSelected")
        .field<&StoreController::armourTabGOSelected>("armourTabGOSelected")
        .field<&StoreController::healthKitTabGOSelected>("healthKitTabGOSelected")
        .field<&StoreController::bulletTabGOSelected>("bulletTabGOSelected")
        .field<&StoreController::priceImage>("priceImage")
        .field<&StoreController::priceTag>("priceTag")
        .field<&StoreController::nameText>("nameText")
        .field<&StoreController::detailText>("detailText")
        .field<&StoreController::buyBtn>("buyBtn")
        .field<&StoreController::lockGO>("lockGO")
        .field<&StoreController::purchasedTag>("purchasedTag")
        .field<&StoreController::EquippedTag>("EquippedTag")
        .field<&StoreController::newPurchasedTag>("newPurchasedTag")
        .field<&StoreController::starsOfDamage>("starsOfDamage")
        .field<&StoreController::starsOfRange>("starsOfRange")
        .field<&StoreController::starsOfAccuracy>("starsOfAccuracy")
        .field<&StoreController::starsOfMaxZoom>("starsOfMaxZoom")
        .field<&StoreController::starsOfReload>("starsOfReload")
        .field<&StoreController::GunSpecsTotal>("GunSpecsTotal")
        .field<&StoreController::powers>("powers")
        .field<&StoreController::leftMoveBtn>("leftMoveBtn")
        .field<&StoreController::rightMoveBtn>("rightMoveBtn")
        .field<&StoreController::totalCashText>("totalCashText")
        .field<&StoreController::accountBullets>("accountBullets")
        .field<&StoreController::accountHealthKits>("accountHealthKits")
        .field<&StoreController::buyDialogue>("buyDialogue")
        .field<&StoreController::BGmusic>("BGmusic")
        .field<&StoreController::buttonClick>("buttonClick")
        .op<&StoreController::WeaponsClicked>("WeaponsClicked")
        .op<&StoreController::ArmourClicked>("ArmourClicked")
        .op<&StoreController::HealthKitClicked>("HealthKitClicked")
        .op<&StoreController::BulletsClicked>("BulletsClicked")
        .op<&StoreController::NextGun>("NextGun")
        .op<&StoreController::PreviousGun>("PreviousGun")
        .op<&StoreController::buyButtonPressed>("buyButtonPressed")
        .op<&StoreController::SelectBtnClicked>("SelectBtnClicked")
        .op<&StoreController::notEnoughCash>("notEnoughCash")
        .op<&StoreController::buyDilogCancel>("buyDilogCancel")
        .op<&StoreController::cancelClicked>("cancelClicked")
        .op<&StoreController::BackToMainMenu>("BackToMainMenu")
        .op<&StoreController::LevelSelectionLoad>("LevelSelectionLoad")
        .op<&StoreController::ChangeGun>("ChangeGun")
        .op<&StoreController::ChangeArmour>("ChangeArmour")
        .op<&StoreController::ChangeHealthKit>("ChangeHealthKit")
        .op<&StoreController::ChangeBullets>("ChangeBullets")
        .op<&StoreController::GunPurchasedOrNot>("GunPurchasedOrNot")
        .op<&StoreController::ArmourPurchasedOrNot>("ArmourPurchasedOrNot")
        .op<&StoreController::HealthKitPurchasedOrNot>("HealthKitPurchasedOrNot")
        .op<&StoreController::BulletsPurchasedOrNot>("BulletsPurchasedOrNot")
        .op<&StoreController::CheckGunEquippedorNot>("CheckGunEquippedorNot")
        .op<&StoreController::CheckArmourEquippedorNot>("CheckArmourEquippedorNot")
        .op<&StoreController::forgetHealthKitPurchased>("forgetHealthKitPurchased")
        .op<&StoreController::forgetBulletsPurchased>("forgetBulletsPurchased")
        .op<&StoreController::BuyGun>("BuyGun")
        .op<&StoreController::BuyArmour>("BuyArmour")
        .op<&StoreController::BuyHealthKit>("BuyHealthKit")
        .op<&StoreController::BuyBullets>("BuyBullets")
        .op<&StoreController::playMoveAnimation>("playMoveAnimation")
        .op<&StoreController::clickSound>("clickSound");
}

// --- the tabs as data ----------------------------------------------------------------------------------------

StoreController::Tab StoreController::currentTab() const {
    // The flags are tested in a fixed order, so Armour wins if several are set, and Weapons is the
    // answer when none of these three is. isWeaponSelected itself is not consulted here.
    if (isArmourSelected) return Tab::Armour;
    if (isHealthKitSelected) return Tab::HealthKits;
    if (isBulletsSelected) return Tab::Bullets;
    return Tab::Weapons;
}

// Builds a fresh view on each call. The braces fill TabView by position, so a member added or
// moved there has to be added or moved in all four returns.
StoreController::TabView StoreController::view(Tab tab) const {
    switch (tab) {
    case Tab::Armour:
        return {armourTexture, priceOfArmourItems, armourNames, &armourDetailText, armoursModel,
                armourPlaneGO, armourTabGO, armourTabGOSelected, armourCounter, "ChangeArmour"};
    case Tab::HealthKits:
        return {healthKitTexture, priceOfHealthKitItems, healthKitNames, &healthKitDetailText,
                medicalkitsmodel, healthKitPlaneGO, healthKitTabGO, healthKitTabGOSelected, healthKitCounter,
                "ChangeHealthKit"};
    case Tab::Bullets:
        return {bulletsTexture, priceOfBulletsItems, bulletsNames, &bulletsDetailText, bulletsModel,
                bulletsPlaneGO, bulletTabGO, bulletTabGOSelected, bulletsCounter, "ChangeBullets"};
    case Tab::Weapons:
        break;
    }
    // Weapons leaves the switch and ends here. The null pointer marks a tab without detail texts,
    // and showItemText tests for it before reading.
    return {gunsTexture, priceOfGunItems, gunsNames, nullptr, gunsModel, gunPlaneGO, weaponsTabGO,
            weaponsTabGOSelected, gunCounter, "ChangeGun"};
}

// Returns a reference so that page() can write the new position through it. The cases must pair
// each tab with the same counter that view() copies into its index, or paging would move one tab
// and show another.
int& StoreController::counter(Tab tab) {
    switch (tab) {
    case Tab::Armour: return armourCounter;
    case Tab::HealthKits: return healthKitCounter;
    case Tab::Bullets: return bulletsCounter;
    case Tab::Weapons: break;
    }
    return gunCounter;
}

const std::vector<int>* StoreController::starTable(int gun) const {
    // Pointers to members turn the separate star fields into a table indexed by gun: gun 3 picks
    // Gun3SpecStars. The array is sized by maxGuns, so raising that constant needs more entries
    // here; slots left out would hold null member pointers, which must not be followed.
    static constexpr std::vector<int> StoreController::*tables[maxGuns] = {
        &StoreController::Gun0SpecStars, &StoreController::Gun1SpecStars, &StoreController::Gun2SpecStars,
        &StoreController::Gun3SpecStars, &StoreController::Gun4SpecStars, &StoreController::Gun5SpecStars,
        &StoreController::Gun6SpecStars, &StoreController::Gun7SpecStars, &StoreController::Gun8SpecStars,
        &StoreController::Gun9SpecStars};
    if (gun < 0 || gun >= maxGuns) return nullptr;
    return &(this->*tables[gun]);
}

std::string StoreController::where() const { return "StoreController on \"" + gameObject().name() + "\""; }

// Short lists are a content mistake: say which, once, and show defaults for the missing entries.
void StoreController::reportCatalogue() const {
    // The picture list sets how many items a tab has, so the other lists are measured against it.
    // With 10 pictures, a list of 8 names is reported, while one of 12 passes silently because
    // paging stops at the last picture.
    const auto check = [&](const char* field, std::size_t size, const Pictures& pictures, const char* picturesField) {
        if (size < pictures.size())
            Log::error(where() + ": " + field + " has " + std::to_string(size) + " entries, " + picturesField +
                       " has " + std::to_string(pictures.size()));
    };
    check("priceOfGunItems", priceOfGunItems.size(), gunsTexture, "gunsTexture");
    check("gunsNames", gunsNames.size(), gunsTexture, "gunsTexture");
    check("priceOfArmourItems", priceOfArmourItems.size(), armourTexture, "armourTexture");
    check("armourNames", armourNames.size(), armourTexture, "armourTexture");
    check("armourDetailText", armourDetailText.size(), armourTexture, "armourTexture");
    check("priceOfHealthKitItems", priceOfHealthKitItems.size(), healthKitTexture, "healthKitTexture");
    check("healthKitNames", healthKitNames.size(), healthKitTexture, "healthKitTexture");
    check("healthKitDetailText", healthKitDetailText.size(), healthKitTexture, "healthKitTexture");
    check("giveHealthKits", giveHealthKits.size(), healthKitTexture, "healthKitTexture");
    check("priceOfBulletsItems", priceOfBulletsItems.size(), bulletsTexture, "bulletsTexture");
    check("bulletsNames", bulletsNames.size(), bulletsTexture, "bulletsTexture");
    check("bulletsDetailText", bulletsDetailText.size(), bulletsTexture, "bulletsTexture");
    check("giveBullets", giveBullets.size(), bulletsTexture, "bulletsTexture");
    // A gun past the last star table can still be shown and paged to; starTable gives null for it
    // and showStars leaves its rating rows dark.
    if (gunsTexture.size() > static_cast<std::size_t>(maxGuns))
        Log::error(where() + ": gunsTexture has " + std::to_string(gunsTexture.size()) + " guns, at most " +
                   std::to_string(maxGuns) + " have star tables");
}

// --- entering and leaving ------------------------------------------------------------------------------------

void StoreController::Awake() { world().prefs().setString(prefkeys::gunBought(0), prefkeys::True); }

void StoreController::Start() {
    reportCatalogue();
    if (adsManager* ads = adsManager::Instance(world())) {
        ads->showBanner();
        ads->HideRectBanner();
    }
    if (musicOn(world().prefs())) showObject(BGmusic, true);
    if (gunCounter == 0) {
        ChangeGun();
        GunPurchasedOrNot();
    }
    // The flags have to be in place before setArrows below, which learns the open tab through
    // currentTab().
    isWeaponSelected = true;
    isArmourSelected = isHealthKitSelected = isBulletsSelected = false;
    GunPurchasedOrNot();
    setArrows();
    for (const auto* plane : {&gunPlaneGO, &armourPlaneGO, &healthKitPlaneGO, &bulletsPlaneGO}) setSlideSpeed(*plane);
    showBalance();
    // Defaults go in before showStocks reads them, so a player with no saved stocks sees 25
    // bullets and 10 health kits on the first visit.
    writeDefaults();
    showStocks();
}

// Planes of the hidden tabs have not woken yet, so their slide may not be set up: take it from their clip list.
void StoreController::setSlideSpeed(const Ref<GameObject>& plane) {
    Animation* animation = animationOf(plane);
    if (!animation) {
        if (plane) Log::error(where() + ": picture plane \"" + plane->name() + "\" has no Animation");
        return;
    }
    if (!animation->state(slideClip))
        for (const ClipRef& clip : animation->clips)
            if (clip && clip.name() == slideClip) animation->AddClip(clip.clip);
    // The speed multiplies the clip's own pace: at 2, a clip two seconds long would play in one,
    // and detailsDelay of 0.5 s would fall at its middle. Changing slideSpeed or the clip moves
    // that point, so detailsDelay has to be checked with it.
    if (AnimationState* slide = animation->state(slideClip)) slide->speed = slideSpeed;
    else Log::error(where() + ": picture plane \"" + plane->name() + "\" has no clip \"" + slideClip + "\"");
}

// Each key is written only if it is absent, so a stored 0 counts as a real value: a player who has
// used up all bullets keeps 0 and is not topped up to 25 by entering the store.
void StoreController::writeDefaults() {
    Prefs& prefs = world().prefs();
    if (!prefs.hasKey(prefkeys::GunEquipped)) prefs.setInt(prefkeys::GunEquipped, 0);
    // While the armour list has ten or fewer entries, no shown index equals 10, so with this
    // default equippedDisplay marks no armour as equipped until one is chosen.
    if (!prefs.hasKey(prefkeys::ArmourEquipped)) prefs.setInt(prefkeys::ArmourEquipped, 10);
    if (!prefs.hasKey(prefkeys::TotalBullets)) prefs.setInt(prefkeys::TotalBullets, 25);
    if (!prefs.hasKey(prefkeys::TotalHealthKits)) prefs.setInt(prefkeys::TotalHealthKits, 10);
}

void StoreController::showBalance() {
    setText(totalCashText, std::to_string(world().prefs().getInt(prefkeys::TotalCash)));
}

void StoreController::showStocks() {
    setText(accountBullets, std::to_string(world().prefs().getInt(prefkeys::TotalBullets)));
    setText(accountHealthKits, std::to_string(world().prefs().getInt(prefkeys::TotalHealthKits)));
}

void StoreController::Update() {
    // The balance is read again each frame, so a change made outside the buying code appears
    // without a call from there. The stocks have no such refresh and need showStocks.
    showBalance();
    if (Input::of(world()).GetKeyUp(KeyCode::Escape)) SceneManager::of(world()).loadScene(scenes::MainMenu);
}

void StoreController::BackToMainMenu() {
    clickSound();
    SceneManager::of(world()).loadScene(scenes::MainMenu);
}

void StoreController::LevelSelectionLoad() {
    if (adsManager* ads = adsManager::Instance(world())) ads->LogEvent(analyticsOpened);
    clickSound();
    SceneManager::of(world()).loadScene(scenes::MissionSelection);
}

void StoreController::clickSound() { playEffect(*this, buttonClick); }

// --- what is shown -------------------------------------------------------------------------------------------

// The left arrow needs something before; the right one shows at the first item even when it is the only one.
void StoreController::setArrows() {
    // With four items, index 0 shows the right arrow, 1 and 2 show both, and 3 shows the left one.
    // When a lone item shows the right arrow, pressing it does not move anything, because page()
    // refuses the step from 0 to 1.
    const TabView tab = view(currentTab());
    showObject(leftMoveBtn, tab.index > 0);
    showObject(rightMoveBtn, tab.index == 0 || tab.index != tab.count() - 1);
}

// The view must be built after the counter has changed, since the index inside it picks the price,
// name and details together.
void StoreController::showItemText(const TabView& tab) {
    setText(priceTag, std::to_string(itemOf(tab.prices, tab.index)));
    setText(nameText, itemOf(tab.names, tab.index));
    // For guns the detail text is left untouched and keeps the words of the tab before.
    // WeaponsClicked switches that text off for this reason, and the other tabs switch it on
    // again.
    if (tab.details) setText(detailText, itemOf(*tab.details, tab.index));
}

void StoreController::showPicture(const TabView& tab) {
    if (!tab.plane) return;
    // The slide animates the plane's own scale, so the picture may sit on a child sized to it.
    auto* renderer = tab.plane->getComponentInChildren<MeshRenderer>(true);
    if (!renderer) return Log::error(where() + ": picture plane \"" + tab.plane->name() + "\" has no MeshRenderer");
    renderer->material.mainTexture = itemOf(tab.pictures, tab.index);
}

void StoreController::showStars() {
    const Objects* rows[ratingRows] = {&starsOfDamage, &starsOfRange, &starsOfAccuracy, &starsOfMaxZoom,
                                       &starsOfReload};
    // All rows are cleared first, so going from a gun with five stars to one with three leaves no
    // extra stars lit. It also means a gun without a table ends with none.
    for (const Objects* row : rows)
        for (const auto& star : *row) showObject(star, false);
    const std::vector<int>* table = starTable(gunCounter);
    if (!table) return;
    // Rows are matched to table entries by position: entry 0 fills the damage row, entry 4 the
    // reload row. A GunSpecsTotal list of three entries lights the first three rows and leaves the
    // last two dark.
    const int filled = std::min(static_cast<int>(GunSpecsTotal.size()), ratingRows);
    for (int r = 0; r < filled; ++r) {
        const Objects& row = *rows[r];
        // The count is held between 0 and what the row can show. An entry of 7 lights 5 stars, a
        // negative or absent one lights none, and a row with only 4 star objects stops at 4, which
        // keeps the index below in range.
        const int stars = std::clamp(itemOf(*table, r), 0, std::min(starsPerRow, static_cast<int>(row.size())));
        for (int k = 0; k < stars; ++k) showObject(row[static_cast<std::size_t>(k)], true);
    }
}

void StoreController::showPowersOfShownGun() {
    if (gunCounter < 0 || gunCounter >= gunsWithPowers) return;
    for (int k = 0; k < static_cast<int>(powers.size()); ++k) showObject(powers[static_cast<std::size_t>(k)], k == gunCounter);
}

void StoreController::hidePowers() {
    for (const auto& panel : powers) showObject(panel, false);
}

// The full redraw for the gun at gunCounter. Start calls it directly; after paging it runs as the
// delayed refresh, by which time the counter already points at the new gun.
void StoreController::ChangeGun() {
    runController(EquippedTag, false);
    // This call settles the equipped and purchased tags, while GunPurchasedOrNot at the end
    // settles price, buy button and lock. Both apply the same rule to the purchased tag, owned but
    // not equipped, so they must be changed together.
    CheckGunEquippedorNot();
    setArrows();
    const TabView tab = view(Tab::Weapons);
    showPicture(tab);
    showPowersOfShownGun();
    showStars();
    showItemText(tab);
    GunPurchasedOrNot();
}

// The armour counterpart of ChangeGun, without stars or powers. It is also the refresh that paging
// schedules, so it has to redraw everything that depends on armourCounter by itself.
void StoreController::ChangeArmour() {
    runController(EquippedTag, false);
    const TabView tab = view(Tab::Armour);
    showPicture(tab);
    showItemText(tab);
    setArrows();
    CheckArmourEquippedorNot();
    ArmourPurchasedOrNot();
}

void StoreController::ChangeHealthKit() { changePack(true); }
void StoreController::ChangeBullets() { changePack(false); }

// Shared by both kinds of pack. The bought marker is cleared before packDisplay reads it, which
// puts the pack back on sale: buy pack 2, page to 3 and back, and pack 2 shows its price and buy
// button again instead of the purchased tag.
void StoreController::changePack(bool kits) {
    if (kits) forgetHealthKitPurchased();
    else forgetBulletsPurchased();
    runController(EquippedTag, false);
    const TabView tab = view(kits ? Tab::HealthKits : Tab::Bullets);
    showPicture(tab);
    showItemText(tab);
    setArrows();
    packDisplay(kits);
}

// Only the marker for the kit now shown is reset. It drives the display alone; the kits already
// bought are counted in TotalHealthKits and are not touched.
void StoreController::forgetHealthKitPurchased() {
    world().prefs().setString(prefkeys::healthKitBought(healthKitCounter), prefkeys::False);
}

void StoreController::forgetBulletsPurchased() {
    world().prefs().setString(prefkeys::bulletsBought(bulletsCounter), prefkeys::False);
}

// --- ownership and the equipped item -------------------------------------------------------------------------

void StoreController::GunPurchasedOrNot() { ownershipDisplay(true); }
void StoreController::ArmourPurchasedOrNot() { ownershipDisplay(false); }

// Draws the sale state of the shown gun or armour from the saved preferences without writing to
// them. An item not owned gets price, buy button and lock; an owned one loses all three.
void StoreController::ownershipDisplay(bool gun) {
    const Prefs& prefs = world().prefs();
    const int shown = gun ? gunCounter : armourCounter;
    const int equipped = prefs.getInt(gun ? prefkeys::GunEquipped : prefkeys::ArmourEquipped);
    const bool owned = prefs.getString(gun ? prefkeys::gunBought(shown) : prefkeys::armourBought(shown)) == prefkeys::True;
    showObject(purchasedTag, false);
    showObject(priceImage, !owned);
    showObject(buyBtn, !owned);
    showObject(lockGO, !owned);
    // An owned item that is also equipped gets no purchased tag, because EquippedTag, set by
    // equippedDisplay, already speaks for it.
    if (owned) showObject(purchasedTag, shown != equipped);
}

void StoreController::HealthKitPurchasedOrNot() { packDisplay(true); }
void StoreController::BulletsPurchasedOrNot() { packDisplay(false); }

// Swaps the price and buy button for the new-purchase tag just after a purchase, and back
// otherwise. The lock and the other tags are left alone, so the tab's click handler has to hide
// them beforehand.
void StoreController::packDisplay(bool kits) {
    const std::string marker = kits ? prefkeys::healthKitBought(healthKitCounter) : prefkeys::bulletsBought(bulletsCounter);
    const bool justBought = world().prefs().getString(marker) == prefkeys::True;
    showObject(priceImage, !justBought);
    showObject(buyBtn, !justBought);
    showObject(newPurchasedTag, justBought);
}

void StoreController::CheckGunEquippedorNot() { equippedDisplay(true); }

void StoreController::CheckArmourEquippedorNot() {
    runController(EquippedTag, false);
    runController(newPurchasedTag, false);
    equippedDisplay(false);
}

// Despite being a display step, this also writes preferences: it brings the per-item "equipped"
// strings into line with the saved index. With three guns, gun 1 equipped and gun 2 shown, strings
// 0 and 2 become False, string 1 stays as it was, and gun 2 gets the purchased tag if it is owned.
void StoreController::equippedDisplay(bool gun) {
    Prefs& prefs = world().prefs();
    const int shown = gun ? gunCounter : armourCounter;
    const int items = gun ? count(gunsTexture) : count(armourTexture);
    const int equipped = prefs.getInt(gun ? prefkeys::GunEquipped : prefkeys::ArmourEquipped);
    const auto equippedKey = [gun](int k) { return gun ? prefkeys::gunEquipped(k) : prefkeys::armourEquipped(k); };
    showObject(EquippedTag, false);
    showObject(purchasedTag, false);
    showObject(newPurchasedTag, false);
    for (int k = 0; k < items; ++k)
        if (k != equipped) prefs.setString(equippedKey(k), prefkeys::False);
    if (shown == equipped) {
        // SelectBtnClicked may have set this string to False while equipping something on the
        // other tab. Showing the equipped item again makes it True, guided by the index key, which
        // that step leaves alone.
        prefs.setString(equippedKey(shown), prefkeys::True);
        showObject(EquippedTag, true);
        return;
    }
    const std::string bought = gun ? prefkeys::gunBought(shown) : prefkeys::armourBought(shown);
    if (prefs.getString(bought) == prefkeys::True) showObject(purchasedTag, true);
}

// --- tabs ----------------------------------------------------------------------------------------------------

// A tab left in mid-slide would show its item's details over the new tab half a second later, and would come
// back with the old item's picture: its pending refresh runs now instead. A slide cut short by the switch also
// leaves the plane where it was, so the new tab's plane comes back to its place as well as to full size.
void StoreController::selectTab(Tab tab) {
    // The steps from here on depend on their order: pending refreshes first, then visibility, then
    // the flags, then the arrows. The click handlers call this before drawing their own item, so
    // their labels and tags land on top of whatever a late refresh wrote.
    clickSound();
    showObject(buyDialogue, false);
    const Tab all[] = {Tab::Weapons, Tab::Armour, Tab::HealthKits, Tab::Bullets};
    for (Tab other : all) {
        const char* refresh = view(other).refresh;
        // The pending refresh of the tab being opened is left to run at its time; only those of
        // the other tabs are brought forward.
        if (other == tab || !isInvoking(refresh)) continue;
        // Cancelling before the direct call keeps the refresh from running a second time later,
        // when it would write its item's name, price and tags over the new tab.
        cancelInvoke(refresh);
        call(refresh);
    }
    for (Tab other : all) {
        const TabView v = view(other);
        showObject(v.modelGroup, other == tab);
        showObject(v.tabObject, other == tab);
        showObject(v.tabSelected, other == tab);
    }
    const TabView current = view(tab);
    // A tab may have no picture plane assigned; the rest of the switch still goes through.
    if (current.plane) {
        current.plane->transform().setLocalPosition(glm::vec3(0.0f));
        current.plane->transform().setLocalScale(glm::vec3(1.0f));
    }
    // Exactly one flag is true after these four lines. They have to come before setArrows, which
    // would otherwise place the arrows for the tab being left.
    isWeaponSelected = tab == Tab::Weapons;
    isArmourSelected = tab == Tab::Armour;
    isHealthKitSelected = tab == Tab::HealthKits;
    isBulletsSelected = tab == Tab::Bullets;
    // The price is written here because WeaponsClicked sets only the name. The other tabs write it
    // again through their full redraw.
    setText(priceTag, std::to_string(itemOf(current.prices, current.index)));
    setArrows();
}

// The gun's picture and stars stay as the last ChangeGun left them.
void StoreController::WeaponsClicked() {
    selectTab(Tab::Weapons);
    // Opening the not-enough-coins dialogue hides the models, and selectTab closes only the
    // dialogue itself, so they are brought back here.
    showObject(models, true);
    runController(EquippedTag, false);
    showPowersOfShownGun();
    setText(nameText, itemOf(gunsNames, gunCounter));
    setTextEnabled(detailText, false);
    // Switching the lock on is only a starting point: the next call turns it off again if the
    // shown gun is owned.
    showObject(lockGO, true);
    GunPurchasedOrNot();
    CheckGunEquippedorNot();
}

void StoreController::ArmourClicked() {
    selectTab(Tab::Armour);
    // The power panels belong to guns and would otherwise stay visible over the armour;
    // WeaponsClicked shows the current gun's panel again.
    hidePowers();
    runController(EquippedTag, false);
    showObject(lockGO, true);
    ChangeArmour();
    // WeaponsClicked disables this text, so each tab that has details must enable it again.
    setTextEnabled(detailText, true);
    ArmourPurchasedOrNot();
}

// Packs are bought again and again: none of the gun and armour ownership marks applies to them.
void StoreController::hideOwnershipTags() {
    showObject(EquippedTag, false);
    showObject(purchasedTag, false);
    showObject(newPurchasedTag, false);
    runController(EquippedTag, false);
    runController(newPurchasedTag, false);
}

void StoreController::HealthKitClicked() {
    selectTab(Tab::HealthKits);
    hidePowers();
    hideOwnershipTags();
    forgetHealthKitPurchased();
    // A gun or armour that is not owned leaves the lock visible. Packs have no lock state, and
    // packDisplay does not touch the lock, so it is cleared here.
    showObject(lockGO, false);
    ChangeHealthKit();
    setTextEnabled(detailText, true);
    HealthKitPurchasedOrNot();
}

void StoreController::BulletsClicked() {
    selectTab(Tab::Bullets);
    hidePowers();
    hideOwnershipTags();
    forgetBulletsPurchased();
    showObject(lockGO, false);
    ChangeBullets();
    setTextEnabled(detailText, true);
    BulletsPurchasedOrNot();
}

// --- paging --------------------------------------------------------------------------------------------------

void StoreController::NextGun() { page(+1); }
// Serves whichever tab is open, not just the guns, because page() asks currentTab() what to move.
void StoreController::PreviousGun() { page(-1); }

// While the slide runs on the tab's plane, presses are ignored; the details change half-way through it.
void StoreController::page(int step) {
    world().prefs().setInt(prefkeys::RotaterInt, 1);
    if (rotater::instance) rotater::instance->browsed();
    closeDialogue();
    runController(purchasedTag, false);
    const Tab tab = currentTab();
    // The view is taken before the counter changes, so v.index still names the old item below when
    // its model is hidden.
    const TabView v = view(tab);
    const Animation* slide = animationOf(v.plane);
    if (slide && slide->IsPlaying(slideClip)) return;
    const int next = v.index + step;
    // Paging does not wrap round. With four items, a step forward from index 3 gives 4 and is
    // dropped, as is a step back from 0; an empty list refuses both. The dialogue has been closed
    // by then all the same.
    if (next < 0 || next >= v.count()) return;
    counter(tab) = next;
    // Models are found by child position, so the children of each model group have to stand in the
    // same order as the tab's pictures. Going from item 1 to 2 shows child 2 and hides child 1 at
    // once, ahead of the delayed texts.
    showChild(v.modelGroup, next, true);
    showChild(v.modelGroup, v.index, false);
    playMoveAnimation();
}

void StoreController::playMoveAnimation() {
    clickSound();
    if (Animation* gunSlide = animationOf(gunPlaneGO)) {
        gunSlide->setEnabled(false);
        gunSlide->setEnabled(true);
    }
    const TabView v = view(currentTab());
    if (Animation* slide = animationOf(v.plane)) slide->Play(slideClip);
    // The refresh is scheduled even if the plane has no Animation, so the item's details still
    // change half a second later when there is no slide to see.
    invoke(v.refresh, detailsDelay);
}

// --- the dialogue --------------------------------------------------------------------------------------------

void StoreController::closeDialogue() {
    showObject(buyDialogue, false);
    showObject(models, true);
}

void StoreController::notEnoughCash() {
    clickSound();
    showObject(buyDialogue, true);
    showObject(models, false);
}

void StoreController::buyDilogCancel() {
    clickSound();
    closeDialogue();
}

void StoreController::cancelClicked() {
    clickSound();
    showObject(armourPlaneGO, true);
    closeDialogue();
}

// --- buying and equipping ------------------------------------------------------------------------------------

int StoreController::shownPrice() const {
    const TabView v = view(currentTab());
    return itemOf(v.prices, v.index);
}

// An exact match is enough: 500 coins buy an item priced 500, and 499 do not. StoreCashCheck asks
// this first and opens the dialogue on a refusal, and the buying code repeats the same comparison.
bool StoreController::canAffordShownItem() const { return world().prefs().getInt(prefkeys::TotalCash) >= shownPrice(); }

void StoreController::buyButtonPressed() {
    clickSound();
    // The handlers below refuse silently when the coins are short, without opening the dialogue;
    // that choice is made by the caller beforehand.
    switch (currentTab()) {
    case Tab::Weapons: return BuyGun();
    case Tab::Armour: return BuyArmour();
    case Tab::HealthKits: return BuyHealthKit();
    case Tab::Bullets: return BuyBullets();
    }
}

void StoreController::BuyGun() { buyOwned(true); }
void StoreController::BuyArmour() { buyOwned(false); }

// Buys the shown gun or armour once and for all, then equips it. The equipping goes by the tab
// flags and not by the parameter, so the matching tab must be open, as it is when buyButtonPressed
// chooses the call.
void StoreController::buyOwned(bool gun) {
    const int price = itemOf(gun ? priceOfGunItems : priceOfArmourItems, gun ? gunCounter : armourCounter);
    Prefs& prefs = world().prefs();
    const int cash = prefs.getInt(prefkeys::TotalCash);
    // The balance is checked again because the buy operations are registered by name and can be
    // reached without StoreCashCheck. Leaving before the first write keeps coins and ownership
    // unchanged.
    if (cash < price) return;
    // Ownership is saved before ownershipDisplay runs, because that method reads it back from the
    // preferences to hide the price, buy button and lock.
    prefs.setString(gun ? prefkeys::gunBought(gunCounter) : prefkeys::armourBought(armourCounter), prefkeys::True);
    ownershipDisplay(gun);
    prefs.setInt(prefkeys::TotalCash, cash - price);
    runController(purchasedTag, true);
    showBalance();
    // A purchase is equipped at once: this call stores its index, shows EquippedTag and hides the
    // purchased tag that ownershipDisplay may have just shown.
    SelectBtnClicked();
}

void StoreController::BuyHealthKit() { buyPack(true); }
void StoreController::BuyBullets() { buyPack(false); }

// Buys one pack of the shown kind. Unlike a gun, it can be bought repeatedly: the marker set here
// lasts until the pack is shown anew, and what the player gains is added to a running stock.
void StoreController::buyPack(bool kits) {
    const int index = kits ? healthKitCounter : bulletsCounter;
    const int price = itemOf(kits ? priceOfHealthKitItems : priceOfBulletsItems, index);
    Prefs& prefs = world().prefs();
    const int cash = prefs.getInt(prefkeys::TotalCash);
    if (cash < price) return;
    runController(newPurchasedTag, true);
    // The marker must be True before packDisplay reads it, or the price and buy button would stay
    // in place of the new-purchase tag.
    prefs.setString(kits ? prefkeys::healthKitBought(index) : prefkeys::bulletsBought(index), prefkeys::True);
    packDisplay(kits);
    prefs.setInt(prefkeys::TotalCash, cash - price);
    runController(purchasedTag, true);
    showBalance();
    const char* stock = kits ? prefkeys::TotalHealthKits : prefkeys::TotalBullets;
    // The amount is added to the saved stock, not put in its place: with 25 bullets and a pack
    // giving 50, the new total is 75. The price was taken from the coins separately, so the two
    // lists must agree on item order.
    prefs.setInt(stock, prefs.getInt(stock) + itemOf(kits ? giveHealthKits : giveBullets, index));
    // Update redraws the coin balance but not the stocks, so without this call the old count would
    // stay on screen.
    showStocks();
}

// Equipping on one tab clears the other tab's "Equipped" strings too; its index key stays.
void StoreController::SelectBtnClicked() {
    clickSound();
    // The redraws pause this tag's animation, so it is started again here for the item being
    // equipped.
    runController(EquippedTag, true);
    runController(newPurchasedTag, true);
    Prefs& prefs = world().prefs();
    // All strings are cleared before one is set, so at most one gun is marked True. The loop
    // covers as many guns as there are pictures.
    for (int k = 0; k < count(gunsTexture); ++k) prefs.setString(prefkeys::gunEquipped(k), prefkeys::False);
    if (isWeaponSelected) {
        prefs.setString(prefkeys::gunEquipped(gunCounter), prefkeys::True);
        // This index is what the displays compare the shown gun with. If it were not updated along
        // with the string above, the next equippedDisplay would set that string back to False.
        prefs.setInt(prefkeys::GunEquipped, gunCounter);
        showObject(EquippedTag, true);
        showObject(purchasedTag, false);
    }
    for (int k = 0; k < count(armourTexture); ++k) prefs.setString(prefkeys::armourEquipped(k), prefkeys::False);
    // With gun 2 equipped, choosing armour 1 leaves all gun strings False, GunEquipped still at 2,
    // armour string 1 True and ArmourEquipped at 1. Code that needs the current gun should
    // therefore read the index, not the strings.
    if (isArmourSelected) {
        prefs.setString(prefkeys::armourEquipped(armourCounter), prefkeys::True);
        prefs.setInt(prefkeys::ArmourEquipped, armourCounter);
        showObject(EquippedTag, true);
        showObject(purchasedTag, false);
    }
}

} // namespace vellorin
