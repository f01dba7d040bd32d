// The Store scene driven by input scripts: a fresh save, buying with exactly the price and one coin short (the
// dialogue and its 3D cancel button), equipping, packs bought and shown again, paging, the tabs, and the ways
// out of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/PrefKeys.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "store/StoreFixture.h"

namespace vellorin::testing {
namespace {

// Drives the store screen as a player would and checks the outcome in the saved preferences, in
// the objects on screen and in the recorded ad, sound and analytics calls. A test first sets the
// preferences that matter at load, calls open(), then plays taps by object name, and the helpers
// read back stars, models, events and stored strings. Coins may also be set after open(), since
// the balance is read again every frame. Paging starts a slide whose details arrive late, so
// page() waits it out, while tests about the slide itself play their taps directly. The pack and
// exit suites reuse the same fixture with parameters.
class StoreScene : public StoreWorld {
protected:
    // Runs before open(), so the store loads with both switches on, and a test can still override
    // either one first, as the music-off test does.
    StoreScene() {
        prefs.setString(prefkeys::SoundOn, "True");
        prefs.setString(prefkeys::MusicOn, "True");
    }
    // Pages with an arrow and waits for the slide and the new item's details.
    void page(const char* arrow, int times = 1) {
        // Each turn waits 0.6 s, which is 36 frames, before the next tap. Without the wait a
        // second tap would land inside the running slide and be ignored, so asking for three turns
        // would not move three items.
        for (int i = 0; i < times; ++i) {
            play(std::string("at 0 tap \"") + arrow + "\"");
            run(0.6f);
        }
    }
    // Stars of one row, found under the row object itself.
    int stars(const std::string& rowName) {
        // Only direct children whose name begins with "Star" and that are active count. The row
        // itself must be active, because object() throws for one that cannot be found.
        int n = 0;
        for (Transform* child : object(rowName).transform().children())
            if (child->gameObject().name().rfind("Star", 0) == 0 && child->gameObject().activeInHierarchy()) ++n;
        return n;
    }
    // Whether the turntable shows a model: "GunModels", "Gun1".
    bool modelShown(const std::string& group, const std::string& item) {
        // Goes through the parent's transform because shown() sees active objects only, while a
        // hidden model must give false here and a misspelt one must throw. StoreModels itself has
        // to be active, so this cannot be asked while the buy dialogue is open.
        const Transform* g = object("StoreModels").transform().find(group);
        const Transform* m = g ? g->find(item) : nullptr;
        if (!m) throw std::runtime_error("no model " + group + "/" + item);
        return m->gameObject().activeInHierarchy();
    }
    int countEvents(const std::string& name) {
        // events() returns a fresh vector, so it is kept in a local to make begin and end belong
        // to the same one. The count covers the whole test so far, not just the last step.
        const std::vector<std::string> all = events();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    std::string stored(const std::string& key) const { return prefs.getString(key); }
    bool animatorRunning(const std::string& name) {
        // A missing Animator reads as not running rather than as an error.
        const Animator* a = object(name).getComponent<Animator>();
        return a && a->enabled();
    }
};

TEST_F(StoreScene, AFreshSaveGetsTheDefaultsAndGunZeroOwnedAndEquipped) {
    open();
    EXPECT_EQ(stored("Gun0Bought"), "True");
    EXPECT_EQ(prefs.getInt("GunEquipped"), 0);
    // The armours are numbered 0 to 4, so 10 matches none of them and a new player starts with no
    // armour equipped.
    EXPECT_EQ(prefs.getInt("ArmourEquipped"), 10);
    EXPECT_EQ(prefs.getInt("TotalBullets"), 25);
    EXPECT_EQ(prefs.getInt("TotalHealthKits"), 10);
    // A gun index of 0 could pass for a value that was never written, so the keys themselves are
    // checked too.
    EXPECT_TRUE(prefs.hasKey("GunEquipped") && prefs.hasKey("ArmourEquipped"));
    EXPECT_EQ(stored("Gun0Equipped"), "True");
    for (int k = 1; k < 5; ++k) EXPECT_EQ(stored("Gun" + std::to_string(k) + "Equipped"), "False") << k;

    EXPECT_EQ(text("NameText"), "Field Rifle");
    EXPECT_TRUE(shown("EquippedTag"));
    EXPECT_FALSE(shown("OwnedTag"));
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_FALSE(shown("PriceBadge"));
    EXPECT_FALSE(shown("LockSign"));
    EXPECT_EQ(text("CashText"), "0");
    EXPECT_EQ(text("BulletsText"), "25");
    EXPECT_EQ(text("KitsText"), "10");
    EXPECT_FALSE(shown("PreviousButton"));
    EXPECT_TRUE(shown("NextButton"));
    EXPECT_TRUE(shown("Power0"));
    EXPECT_FALSE(shown("Power1"));
    EXPECT_TRUE(modelShown("GunModels", "Gun0"));
    EXPECT_FALSE(modelShown("GunModels", "Gun1"));
    EXPECT_TRUE(shown("StoreMusic")) << "music is on";
    // The fixture clears the ad record after start-up, so these are the calls made since then. The
    // vectors are compared whole, which fixes the order and rules out extra calls.
    EXPECT_EQ(ads->take(), (std::vector<std::string>{"AM banner destroy", "AM banner create", "AM banner request",
                                                     "AM rectBanner hide"}));
}

TEST_F(StoreScene, TheCatalogueIsCompleteAndTheSecondGunTakesAFewWins) {
    open();
    const StoreController& s = store();
    EXPECT_FALSE(log.contains("StoreController on")) << "every list is as long as its tab";
    // The sizes are asserted, not just expected, so a short list ends the test before later checks
    // rely on five items.
    ASSERT_EQ(s.gunsTexture.size(), 5u);
    ASSERT_EQ(s.armourTexture.size(), 5u);
    EXPECT_GE(s.healthKitTexture.size(), 2u);
    EXPECT_GE(s.bulletsTexture.size(), 2u);
    for (const auto* pictures : {&s.gunsTexture, &s.armourTexture, &s.healthKitTexture, &s.bulletsTexture})
        for (const auto& picture : *pictures) EXPECT_TRUE(picture);
    const std::vector<int>* tables[] = {&s.Gun0SpecStars, &s.Gun1SpecStars, &s.Gun2SpecStars, &s.Gun3SpecStars,
                                        &s.Gun4SpecStars};
    for (const auto* table : tables) {
        ASSERT_EQ(table->size(), 5u);
        for (int stars : *table) EXPECT_TRUE(stars >= 0 && stars <= 5);
    }
    // Guns must get strictly dearer from one to the next, whereas neighbouring armours may cost
    // the same.
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_GT(s.priceOfGunItems[i], s.priceOfGunItems[i - 1]);
        EXPECT_GE(s.priceOfArmourItems[i], s.priceOfArmourItems[i - 1]);
    }
    for (int given : s.giveHealthKits) EXPECT_GT(given, 0);
    for (int given : s.giveBullets) EXPECT_GT(given, 0);
    // A mission pays 300 for the victory and 30 a kill, with five to eight enemies; a sensible player buys the
    // first armour before any gun.
    const auto wins = [](int count, int kills) { return count * (300 + 30 * kills); };
    // With the first armour at 400, one win with five kills pays 300 + 150 = 450 and covers it.
    // Three such wins pay 1350 and leave 950 for the gun; two wins with eight kills pay 1080 and
    // leave 680. The second gun must therefore cost more than 680 and at most 950.
    const int armour = s.priceOfArmourItems[0];
    EXPECT_LE(armour, wins(1, 5)) << "the first armour is in reach after one win";
    EXPECT_LE(s.priceOfGunItems[1], wins(3, 5) - armour) << "three wins buy the armour and the second gun";
    EXPECT_GT(s.priceOfGunItems[1], wins(2, 8) - armour) << "but two do not";
}

TEST_F(StoreScene, AnEarlierSaveKeepsItsValuesAndMusicOffLeavesTheMusicOff) {
    prefs.setString(prefkeys::MusicOn, "False");
    prefs.setInt("GunEquipped", 2);
    prefs.setInt("ArmourEquipped", 3);
    prefs.setInt("TotalBullets", 4);
    // Zero is a stock a player can really reach. If defaults were filled in by value instead of by
    // missing key, this save would be given ten kits again.
    prefs.setInt("TotalHealthKits", 0);
    prefs.setInt("TotalCash", 777);
    open();
    EXPECT_EQ(prefs.getInt("GunEquipped"), 2);
    EXPECT_EQ(prefs.getInt("ArmourEquipped"), 3);
    EXPECT_EQ(prefs.getInt("TotalBullets"), 4);
    EXPECT_EQ(prefs.getInt("TotalHealthKits"), 0);
    EXPECT_EQ(text("BulletsText"), "4");
    EXPECT_EQ(text("KitsText"), "0");
    EXPECT_EQ(text("CashText"), "777");
    EXPECT_EQ(text("NameText"), "Field Rifle") << "the store opens on gun 0, not on the equipped gun";
    EXPECT_TRUE(shown("OwnedTag")) << "gun 0 is owned but gun 2 is equipped";
    EXPECT_FALSE(shown("EquippedTag"));
    EXPECT_EQ(stored("Gun0Equipped"), "False");
    EXPECT_FALSE(shown("StoreMusic"));
}

TEST_F(StoreScene, TheBalanceShownFollowsTheStoredCoinsEveryFrame) {
    open();
    prefs.setInt("TotalCash", 4321);
    step();
    EXPECT_EQ(text("CashText"), "4321");
}

TEST_F(StoreScene, BuyingAGunWithExactlyItsPriceOwnsAndEquipsIt) {
    open();
    const int price = store().priceOfGunItems.at(1);
    // The price comes from the loaded store, so the coins can only be set after open(). Having
    // exactly the price tests the boundary: the purchase must go through and leave 0.
    prefs.setInt("TotalCash", price);
    page("NextButton");
    EXPECT_EQ(text("NameText"), "Ranger M2");
    EXPECT_EQ(text("PriceText"), std::to_string(price));
    EXPECT_TRUE(shown("LockSign"));
    EXPECT_TRUE(shown("BuyButton"));
    play("at 0 tap \"BuyButton\"");
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(stored("Gun1Bought"), "True");
    EXPECT_EQ(prefs.getInt("GunEquipped"), 1);
    // The "GunNEquipped" strings mirror the number in "GunEquipped", so a purchase has to set the
    // new gun's string and clear the old one's.
    EXPECT_EQ(stored("Gun1Equipped"), "True");
    EXPECT_EQ(stored("Gun0Equipped"), "False");
    EXPECT_EQ(text("CashText"), "0");
    EXPECT_TRUE(shown("EquippedTag"));
    EXPECT_TRUE(animatorRunning("EquippedTag"));
    EXPECT_FALSE(shown("OwnedTag"));
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_FALSE(shown("PriceBadge"));
    EXPECT_FALSE(shown("LockSign"));
    EXPECT_FALSE(shown("BuyDialogue"));
}

TEST_F(StoreScene, OneCoinShortOpensTheDialogueAndChangesNothingUntilCancelled) {
    open();
    prefs.setInt("TotalCash", store().priceOfGunItems.at(1) - 1);
    page("NextButton");
    // Taken only after page() has waited. Paging sets the turntable's preference to 1 and it
    // returns to 0 after 0.4 s, so a snapshot from before that would differ for a reason unrelated
    // to buying.
    const auto before = prefs.entries();
    play("at 0 tap \"BuyButton\"");
    EXPECT_EQ(prefs.entries(), before) << "no coins taken, nothing owned or equipped";
    EXPECT_TRUE(shown("BuyDialogue"));
    EXPECT_FALSE(shown("StoreModels"));
    EXPECT_TRUE(shown("BuyButton"));
    EXPECT_FALSE(shown("EquippedTag"));

    // The cancel button is a 3D object, so it is tapped at the screen point where the camera sees
    // it. tapOn() needs it active, so the dialogue must already be open.
    play("at 0 " + tapOn("CancelBtn"));
    EXPECT_FALSE(shown("BuyDialogue"));
    EXPECT_TRUE(shown("StoreModels"));
    EXPECT_EQ(prefs.entries(), before);
}

TEST_F(StoreScene, TheDialogueAlsoClosesFromItsCloseButtonAndWhenPaged) {
    open();
    page("NextButton");
    // The fresh save has no coins, so buying the second gun is bound to open the dialogue.
    play("at 0 tap \"BuyButton\"");
    ASSERT_TRUE(shown("BuyDialogue"));
    play("at 0 tap \"DialogueClose\"");
    EXPECT_FALSE(shown("BuyDialogue"));
    EXPECT_TRUE(shown("StoreModels"));

    play("at 0 tap \"BuyButton\"");
    ASSERT_TRUE(shown("BuyDialogue"));
    // Called directly because the dialogue keeps taps from what lies beneath it. No frame runs
    // before the checks, so the dialogue must close within the call itself.
    store().PreviousGun();
    EXPECT_FALSE(shown("BuyDialogue"));
    EXPECT_TRUE(shown("StoreModels"));
}

TEST_F(StoreScene, TheDialogueBlocksTheScreenButStillTakesItsCancelButton) {
    open();
    page("NextButton");
    play("at 0 tap \"BuyButton\"");
    play("at 0 tap \"ArmourTab\"");
    EXPECT_TRUE(shown("BuyDialogue")) << "the tabs lie under the dialogue's shade";
    // A tap that got through would have switched tabs, so the weapons flag shows that it was
    // blocked even if the dialogue had stayed open.
    EXPECT_TRUE(store().isWeaponSelected);
    play("at 0 " + tapOn("CancelBtn"));
    EXPECT_FALSE(shown("BuyDialogue"));
}

TEST_F(StoreScene, EquippingAnOwnedGunFromItsOwnedTag) {
    // Ownership is written before the scene loads, which gives an owned gun that is not the
    // equipped one, as gun 0 is equipped by default.
    prefs.setString("Gun3Bought", "True");
    open();
    page("NextButton", 3);
    EXPECT_EQ(text("NameText"), "Nightjar SR");
    EXPECT_TRUE(shown("OwnedTag"));
    EXPECT_FALSE(shown("BuyButton"));
    play("at 0 tap \"OwnedTag\"");
    EXPECT_EQ(prefs.getInt("GunEquipped"), 3);
    EXPECT_EQ(stored("Gun3Equipped"), "True");
    for (int k : {0, 1, 2, 4}) EXPECT_EQ(stored("Gun" + std::to_string(k) + "Equipped"), "False") << k;
    EXPECT_TRUE(shown("EquippedTag"));
    EXPECT_FALSE(shown("OwnedTag"));
}

TEST_F(StoreScene, EquippingAnArmourClearsEveryGunMirrorButKeepsTheEquippedGun) {
    prefs.setInt("TotalCash", 5000);
    prefs.setInt("GunEquipped", 0);
    open();
    play("at 0 tap \"ArmourTab\"");
    EXPECT_EQ(text("NameText"), "Padded Vest");
    EXPECT_TRUE(shown("DetailText"));
    // The object's active state is not enough here. On the weapons tab the object stays active and
    // only its Text component is switched off, so the component is checked as well.
    EXPECT_TRUE(object("DetailText").getComponent<Text>()->enabled());
    EXPECT_FALSE(shown("Power0"));
    page("NextButton");
    play("at 0 tap \"BuyButton\"");
    EXPECT_EQ(cash(), 5000 - 900);
    EXPECT_EQ(stored("Armour1Bought"), "True");
    EXPECT_EQ(prefs.getInt("ArmourEquipped"), 1);
    EXPECT_EQ(stored("Armour1Equipped"), "True");
    // Gun 0's string was "True" when the store opened, yet equipping an armour clears it along
    // with the others, while the number in "GunEquipped" stays 0. The number, not the strings,
    // tells which gun is equipped after this.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(stored("Gun" + std::to_string(k) + "Equipped"), "False") << k;
    EXPECT_EQ(prefs.getInt("GunEquipped"), 0);
    EXPECT_TRUE(shown("EquippedTag"));

    page("PreviousButton");
    EXPECT_TRUE(shown("BuyButton")) << "armour 0 is not owned";
    EXPECT_TRUE(shown("LockSign"));
    EXPECT_FALSE(shown("EquippedTag"));
    EXPECT_EQ(stored("Armour0Equipped"), "False");
}

// One kind of pack: its tab, the preference and the on-screen text that hold its stock, the start
// of its "0Bought" key, and the first pack's price in coins with the sizes of the first two packs.
struct PackCase {
    const char* name;
    const char* tab;
    const char* stockKey;
    const char* stockText;
    const char* markerPrefix;
    int firstPrice, firstPack, secondPack;
};

class StorePacks : public StoreScene, public ::testing::WithParamInterface<PackCase> {};

TEST_P(StorePacks, ABoughtPackHidesItsBuyButtonUntilShownAgainAndEveryBuyAddsThePack) {
    const PackCase& c = GetParam();
    prefs.setInt("TotalCash", 2000);
    open();
    play(std::string("at 0 tap \"") + c.tab + "\"");
    EXPECT_FALSE(shown("LockSign")) << "packs are never locked";
    EXPECT_FALSE(shown("EquippedTag"));
    // Read after open(), so it includes the defaults that the store gives a fresh save.
    const int stock = prefs.getInt(c.stockKey);
    play("at 0 tap \"BuyButton\"");
    EXPECT_EQ(cash(), 2000 - c.firstPrice);
    EXPECT_EQ(prefs.getInt(c.stockKey), stock + c.firstPack);
    EXPECT_EQ(text(c.stockText), std::to_string(stock + c.firstPack));
    EXPECT_EQ(stored(std::string(c.markerPrefix) + "0Bought"), "True");
    EXPECT_TRUE(shown("BoughtTag"));
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_FALSE(shown("PriceBadge"));

    page("NextButton");
    EXPECT_TRUE(shown("BuyButton"));
    EXPECT_FALSE(shown("BoughtTag"));
    play("at 0 tap \"BuyButton\"");
    EXPECT_EQ(prefs.getInt(c.stockKey), stock + c.firstPack + c.secondPack);

    page("PreviousButton");
    // For packs the bought marker is temporary: it hides the button after a purchase and is back
    // to "False" once the pack is shown again. For guns and armours the same kind of key means
    // lasting ownership.
    EXPECT_EQ(stored(std::string(c.markerPrefix) + "0Bought"), "False");
    EXPECT_TRUE(shown("BuyButton")) << "the same pack can be bought again";
    play("at 0 tap \"BuyButton\"");
    EXPECT_EQ(prefs.getInt(c.stockKey), stock + 2 * c.firstPack + c.secondPack);
}

// On a fresh save the health kits go 10, 13, 21, 24 and the bullets 25, 35, 65, 75 over the three
// purchases. The lambda puts the pack's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Store, StorePacks,
                         ::testing::Values(PackCase{"HealthKits", "HealthKitsTab", "TotalHealthKits", "KitsText", "HealthKit", 150, 3, 8},
                                           PackCase{"Bullets", "BulletsTab", "TotalBullets", "BulletsText", "Bullets", 60, 10, 30}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(StoreScene, ATabSwitchAlsoShowsAJustBoughtPacksBuyButtonAgain) {
    prefs.setInt("TotalCash", 1000);
    open();
    play("at 0 tap \"HealthKitsTab\"");
    play("at 0 tap \"BuyButton\"");
    ASSERT_FALSE(shown("BuyButton"));
    // Leaves the tab and returns 0.2 s later without paging, so the switch alone has to reset the
    // marker.
    play("at 0 tap \"BulletsTab\"\nat 0.2 tap \"HealthKitsTab\"");
    EXPECT_TRUE(shown("BuyButton"));
    EXPECT_EQ(stored("HealthKit0Bought"), "False");
}

TEST_F(StoreScene, PagingWhileTheSlideRunsIsIgnored) {
    open();
    // The second tap comes 0.2 s, or 12 frames, after the first, while the slide is still running.
    // If it were queued or accepted, the counter would end at 2.
    play("at 0 tap \"NextButton\"\nat 0.2 tap \"NextButton\"");
    run(0.6f);
    EXPECT_EQ(store().gunCounter, 1);
    EXPECT_TRUE(modelShown("GunModels", "Gun1"));
    EXPECT_FALSE(modelShown("GunModels", "Gun2"));
    EXPECT_EQ(text("NameText"), "Ranger M2");
    page("NextButton");
    EXPECT_EQ(store().gunCounter, 2) << "once the slide is over the arrow works again";
}

TEST_F(StoreScene, TheDetailsChangeHalfWayThroughTheSlide) {
    open();
    play("at 0 tap \"NextButton\"");
    // play() runs just one frame past the tap, so the old name must still stand although the new
    // model is already in place.
    EXPECT_EQ(text("NameText"), "Field Rifle");
    EXPECT_TRUE(modelShown("GunModels", "Gun1")) << "the model changes at once";
    run(0.55f);
    EXPECT_EQ(text("NameText"), "Ranger M2");
    EXPECT_EQ(text("PriceText"), std::to_string(store().priceOfGunItems.at(1)));
    EXPECT_TRUE(shown("Power1"));
    EXPECT_FALSE(shown("Power0"));
    EXPECT_TRUE(shown("PreviousButton"));
}

TEST_F(StoreScene, TheLastItemHidesTheRightArrowAndTheStarsFollowTheTables) {
    open();
    const StoreController& s = store();
    const std::vector<int>* tables[] = {&s.Gun0SpecStars, &s.Gun1SpecStars, &s.Gun2SpecStars, &s.Gun3SpecStars,
                                        &s.Gun4SpecStars};
    // The row order has to match the order inside the star tables: damage is index 0, range 1,
    // accuracy 2, zoom 3 and reload 4.
    const char* rows[] = {"StarRowDamage", "StarRowRange", "StarRowAccuracy", "StarRowMaxZoom", "StarRowReload"};
    for (int gun = 0; gun < 5; ++gun) {
        if (gun > 0) page("NextButton");
        ASSERT_EQ(tables[gun]->size(), 5u);
        for (int r = 0; r < 5; ++r) EXPECT_EQ(stars(rows[r]), (*tables[gun])[r]) << "gun " << gun << " row " << r;
    }
    EXPECT_FALSE(shown("NextButton"));
    EXPECT_TRUE(shown("PreviousButton"));
    // The arrow is hidden on the last gun, so this tap must do nothing and leave the counter at 4,
    // the highest index.
    page("NextButton");
    EXPECT_EQ(store().gunCounter, 4);
}

TEST_F(StoreScene, TheArmourTabAndBackKeepTheGunWithItsPanelNameAndPrice) {
    open();
    page("NextButton", 2);
    play("at 0 tap \"ArmourTab\"");
    EXPECT_FALSE(shown("GunModels")) << "only the current tab's models show";
    EXPECT_TRUE(modelShown("ArmourModels", "Armour0"));
    EXPECT_FALSE(shown("WeaponsTabSelected"));
    EXPECT_TRUE(shown("ArmourTabSelected"));
    EXPECT_TRUE(shown("ArmourDisplay"));
    EXPECT_FALSE(shown("GunDisplay"));
    play("at 0 tap \"WeaponsTab\"");
    EXPECT_EQ(store().gunCounter, 2);
    EXPECT_EQ(text("NameText"), "Longshot 308");
    EXPECT_EQ(text("PriceText"), std::to_string(store().priceOfGunItems.at(2)));
    EXPECT_TRUE(shown("Power2"));
    EXPECT_TRUE(modelShown("GunModels", "Gun2"));
    EXPECT_TRUE(shown("GunDisplay"));
    EXPECT_FALSE(object("DetailText").getComponent<Text>()->enabled()) << "guns have no detail text";
    EXPECT_FALSE(shown("ArmourModels"));
}

TEST_F(StoreScene, ASwitchInMidSlideShowsTheNewTabAndBringsThePagedGunBackWhole) {
    open();
    play("at 0 tap \"NextButton\"\nat 0.2 tap \"ArmourTab\"");
    // Waits long enough for the interrupted slide's refresh to have arrived, so a leftover one
    // would show up in the checks that follow.
    run(0.6f);
    EXPECT_EQ(text("NameText"), "Padded Vest") << "the gun's late refresh must not show over the armour tab";
    EXPECT_EQ(text("PriceText"), "400");
    EXPECT_TRUE(shown("BuyButton"));
    EXPECT_FALSE(shown("StarRowDamage"));
    play("at 0 tap \"WeaponsTab\"");
    EXPECT_EQ(text("NameText"), "Ranger M2");
    EXPECT_EQ(stars("StarRowRange"), store().Gun1SpecStars[1]);
    const GameObject& plane = *store().gunPlaneGO;
    // The comparison is exact: the plane must be put fully back in place and size, not left where
    // the interrupted slide had brought it.
    EXPECT_EQ(plane.transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(plane.transform().localScale(), glm::vec3(1.0f));
    const auto* picture = plane.getComponentInChildren<MeshRenderer>(true);
    ASSERT_NE(picture, nullptr);
    // Makes sure that there is a picture at all, as the comparison after it would also pass for
    // two empty ones.
    ASSERT_TRUE(picture->material.mainTexture);
    EXPECT_EQ(picture->material.mainTexture, store().gunsTexture[1]);
}

TEST_F(StoreScene, ClicksSoundOnlyWithSoundExactlyOn) {
    open();
    play("at 0 tap \"ArmourTab\"");
    // Asserted first because taking the last record needs at least one to exist.
    ASSERT_EQ(audio().count("click"), 1u);
    const PlayRecord& click = audio().played().back();
    EXPECT_TRUE(click.oneShot);
    EXPECT_FLOAT_EQ(click.volumeScale, 2.0f);
    EXPECT_EQ(click.object, "StoreController");

    // Only the exact text "True" counts as on. With the lower-case form the next tab tap stays
    // silent and the total remains 1.
    prefs.setString(prefkeys::SoundOn, "true");
    play("at 0 tap \"WeaponsTab\"");
    EXPECT_EQ(audio().count("click"), 1u);
}

// One way out: the test's name, the input script that takes it and the scene that must be active
// afterwards.
struct ExitCase {
    const char* name;
    const char* script;
    const char* scene;
};

class StoreExits : public StoreScene, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(StoreExits, LeaveForTheirScene) {
    open();
    play(GetParam().script);
    EXPECT_EQ(scenes.activeSceneName(), GetParam().scene);
}

// The back key and the back button are separate inputs that must reach the same scene, so each has
// its own case.
INSTANTIATE_TEST_SUITE_P(Store, StoreExits,
                         ::testing::Values(ExitCase{"BackKey", "at 0 key Escape", "MainMenu_New"},
                                           ExitCase{"BackButton", "at 0 tap \"BackButton\"", "MainMenu_New"},
                                           ExitCase{"Play", "at 0 tap \"PlayButton\"", "MissionSelection"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(StoreScene, PlayReportsTheMapScreenAndBackDoesNot) {
    open();
    play("at 0 tap \"PlayButton\"");
    // The exact count also catches a double report. That leaving by the back key reports nothing
    // is checked in the next test.
    EXPECT_EQ(countEvents("level Selection screen opened"), 1);
    EXPECT_EQ(audio().count("click"), 1u);
}

TEST_F(StoreScene, TheBackKeyMakesNoClick) {
    open();
    play("at 0 key Escape");
    // The fixture has sound switched on, so the silence comes from the key itself and not from the
    // setting.
    EXPECT_EQ(audio().count("click"), 0u);
    EXPECT_EQ(countEvents("level Selection screen opened"), 0);
}

} // namespace
} // namespace vellorin::testing
