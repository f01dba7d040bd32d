// The store screen: four tabs (weapons, armour, health kits, bullets), one item shown at a time with its
// model on the turntable, picture, name, price, details or star ratings, and the buy and equip controls.
// Guns and armours are owned for good and one of each is equipped; packs add to the stocks the missions use.
// Everything it knows lives in the saved preferences; the catalogue is scene data.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace vellorin {

class Animation;
class GameObject;
class Text;
class Texture2D;

class StoreController : public Component {
public:
    static void describe(Describe<StoreController>& d);

    using Pictures = std::vector<std::shared_ptr<Texture2D>>;
    using Objects = std::vector<Ref<GameObject>>;

    // The name of the slide clip every picture plane plays when the player pages.
    static constexpr const char* slideClip = "StoreGunSelectionAnimation";
    static constexpr int maxGuns = 10; // one star table per gun

    // Catalogue. A tab holds as many items as its picture list; the other lists of the tab run in parallel.
    Pictures gunsTexture, armourTexture, healthKitTexture, bulletsTexture;
    std::vector<int> priceOfGunItems, priceOfArmourItems, priceOfHealthKitItems, priceOfBulletsItems;
    std::vector<std::string> gunsNames, armourNames, healthKitNames, bulletsNames;
    std::vector<std::string> armourDetailText, healthKitDetailText, bulletsDetailText;
    std::vector<int> giveHealthKits, giveBullets; // what one pack adds to the stock
    // Stars per rating row (damage, range, accuracy, max zoom, reload), 0..5 each.
    std::vector<int> Gun0SpecStars, Gun1SpecStars, Gun2SpecStars, Gun3SpecStars, Gun4SpecStars;
    std::vector<int> Gun5SpecStars, Gun6SpecStars, Gun7SpecStars, Gun8SpecStars, Gun9SpecStars;

    // The item shown in each tab, kept while other tabs are shown, and the current tab.
    int gunCounter = 0, armourCounter = 0, healthKitCounter = 0, bulletsCounter = 0;
    bool isWeaponSelected = true, isArmourSelected = false, isHealthKitSelected = false, isBulletsSelected = false;

    // Scene objects. A model group's child i is the model of item i.
    Ref<GameObject> gunsModel, armoursModel, medicalkitsmodel, bulletsModel;
    Ref<GameObject> models; // every model group; hidden while the dialogue is open
    Ref<GameObject> gunPlaneGO, armourPlaneGO, healthKitPlaneGO, bulletsPlaneGO; // picture planes
    Ref<GameObject> weaponsTabGO, armourTabGO, healthKitTabGO, bulletTabGO;      // shown with their tab
    Ref<GameObject> weaponsTabGOSelected, armourTabGOSelected, healthKitTabGOSelected, bulletTabGOSelected;
    Ref<GameObject> priceImage;
    Ref<Text> priceTag, nameText, detailText;
    Ref<GameObject> buyBtn, lockGO;
    Ref<GameObject> purchasedTag;    // owned, not equipped
    Ref<GameObject> EquippedTag;     // the equipped gun or armour
    Ref<GameObject> newPurchasedTag; // a pack that was just bought
    Objects starsOfDamage, starsOfRange, starsOfAccuracy, starsOfMaxZoom, starsOfReload;
    Objects GunSpecsTotal; // one entry per rating row that is filled
    Objects powers;        // one panel per gun 0..4
    Ref<GameObject> leftMoveBtn, rightMoveBtn;
    Ref<Text> totalCashText, accountBullets, accountHealthKits;
    Ref<GameObject> buyDialogue; // not enough coins
    Ref<GameObject> BGmusic;
    AudioClipPtr buttonClick;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The screen's controls.
    void WeaponsClicked();
    void ArmourClicked();
    void HealthKitClicked();
    void BulletsClicked();
    void NextGun();
    void PreviousGun();
    void buyButtonPressed();
    void SelectBtnClicked();
    void notEnoughCash();
    void buyDilogCancel();
    void cancelClicked();
    void BackToMainMenu();
    void LevelSelectionLoad();

    // Refreshing what is shown; the Change* ones are also the slide's delayed calls.
    void ChangeGun();
    void ChangeArmour();
    void ChangeHealthKit();
    void ChangeBullets();
    void GunPurchasedOrNot();
    void ArmourPurchasedOrNot();
    void HealthKitPurchasedOrNot();
    void BulletsPurchasedOrNot();
    void CheckGunEquippedorNot();
    void CheckArmourEquippedorNot();
    void forgetHealthKitPurchased();
    void forgetBulletsPurchased();
    void BuyGun();
    void BuyArmour();
    void BuyHealthKit();
    void BuyBullets();
    void playMoveAnimation();
    void clickSound();

    // The price of the item shown on the current tab, and whether the balance covers it.
    int shownPrice() const;
    bool canAffordShownItem() const;

private:
    enum class Tab { Weapons, Armour, HealthKits, Bullets };
    struct TabView; // one tab's lists and objects, read from the fields above

    Tab currentTab() const;
    TabView view(Tab tab) const;
    int& counter(Tab tab);
    void selectTab(Tab tab);
    void page(int step);
    void setArrows();
    void showItemText(const TabView& tab);
    void showPicture(const TabView& tab);
    void showStars();
    void showPowersOfShownGun();
    void hidePowers();
    void hideOwnershipTags();
    void showBalance();
    void showStocks();
    void writeDefaults();
    void ownershipDisplay(bool gun);
    void equippedDisplay(bool gun);
    void packDisplay(bool kits);
    void changePack(bool kits);
    void buyOwned(bool gun);
    void buyPack(bool kits);
    void closeDialogue();
    void setSlideSpeed(const Ref<GameObject>& plane);
    void reportCatalogue() const;
    const std::vector<int>* starTable(int gun) const;
    std::string where() const;
};

} // namespace vellorin
