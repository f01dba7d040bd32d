/*
 * Plays the whole campaign by touches and keeps a ledger row for each mission start. Before input
 * is sampled, beforeSample looks at the active scene and makes at most one touch; onMap, onStore
 * and inMission choose it from the save, the store's state and the MissionWatch result.
 * sceneLoaded opens a row and moves the purchases made since the last one into it, and endOfFrame
 * fills it in once the result is known. The run finishes when all missions are cleared or the next
 * has no scene file.
 */
#include "qa/CampaignGuide.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "core/PrefKeys.h"
#include "engine/base/GameObject.h"
#include "engine/base/World.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "frontend/MissionSelection_CS.h"
#include "qa/MissionWatch.h"
#include "store/StoreController.h"

namespace vellorin {
namespace {

enum Tab { Weapons, Armour, HealthKits, Bullets };

// Indexed by Tab, so both lists must keep the same order.
constexpr const char* tabNames[] = {"WeaponsTab", "ArmourTab", "HealthKitsTab", "BulletsTab"};
constexpr int fewKits = 2;     // fewer left than this and a pack is bought
constexpr int fewBullets = 10; // likewise for bullets

std::optional<int> missionOf(const std::string& scene) {
    // Takes one digit from 1 to 9: Level5 gives 5, while Level0, Level10 and Store give none.
    if (scene.size() == 6 && scene.rfind("Level", 0) == 0 && scene[5] >= '1' && scene[5] <= '9') return scene[5] - '0';
    return std::nullopt;
}

Tab shownTab(const StoreController& s) {
    if (s.isArmourSelected) return Armour;
    if (s.isHealthKitSelected) return HealthKits;
    if (s.isBulletsSelected) return Bullets;
    return Weapons;
}

int counterOf(const StoreController& s, Tab tab) {
    switch (tab) {
    case Armour: return s.armourCounter;
    case HealthKits: return s.healthKitCounter;
    case Bullets: return s.bulletsCounter;
    case Weapons: break;
    }
    return s.gunCounter;
}

const std::vector<int>& pricesOf(const StoreController& s, Tab tab) {
    switch (tab) {
    case Armour: return s.priceOfArmourItems;
    case HealthKits: return s.priceOfHealthKitItems;
    case Bullets: return s.priceOfBulletsItems;
    case Weapons: break;
    }
    return s.priceOfGunItems;
}

} // namespace

CampaignGuide& CampaignGuide::install(World& world) {
    // A second call returns the guide already there, so a world has one guide and one input hook
    // from it. The world owns it.
    if (auto* existing = world.service<CampaignGuide>()) return *existing;
    return world.addService(std::make_unique<CampaignGuide>(world));
}

CampaignGuide::CampaignGuide(World& world) : world_(world), watch_(MissionWatch::of(world)) {
    Input::of(world).addHook(*this);
}

// Unhooks the guide so that Input does not go on calling one that is gone.
CampaignGuide::~CampaignGuide() { Input::of(world_).removeHook(*this); }

void CampaignGuide::sceneLoaded(World&) {
    placeTapped_ = false;
    const auto mission = missionOf(SceneManager::of(world_).activeSceneName());
    if (!mission) return;
    Row row;
    row.mission = *mission;
    row.coinsBefore = cash();
    // The new row's list is empty, so the swap also empties the basket for the next shopping trip.
    row.bought.swap(basket_);
    ledger_.push_back(std::move(row));
    rowOpen_ = true;
    shopped_ = false;
}

// The watch keeps the score; the row takes it once the result is in.
void CampaignGuide::endOfFrame(World&) {
    // The row is written once: closing it keeps later frames from overwriting the result. An open
    // row is always the last in the ledger.
    if (!rowOpen_ || !watch_.decided()) return;
    Row& row = ledger_.back();
    row.won = watch_.result() == MissionWatch::Result::Victory;
    row.kills = watch_.kills();
    row.shots = watch_.shots();
    row.seconds = watch_.seconds();
    row.coinsAfter = watch_.cash();
    rowOpen_ = false;
}

void CampaignGuide::beforeSample(World& world, Input&) {
    if (finished_ || !InputScript::of(world).finished()) return;
    // lastTouch_ moves only when a script was accepted, so a touch whose element is not there yet
    // is tried again at the next sample without waiting out the gap.
    if (world.time().realtimeSinceStartup - lastTouch_ < tapGap) return;
    const std::string& scene = SceneManager::of(world).activeSceneName();
    if (scene == "Splash") touch("AcceptButton");
    else if (scene == "MainMenu_New") touch("PlayButton");
    else if (scene == "Store") {
        if (auto* store = world.findObjectOfType<StoreController>()) onStore(*store);
    } else if (scene == "MissionSelection") onMap();
    else if (missionOf(scene)) inMission();
}

// Back from a mission the player goes shopping first; then to the next mission's place and its briefing.
void CampaignGuide::onMap() {
    const int next = nextMission();
    if (next > missions) {
        finished_ = true;
        return;
    }
    const std::string scene = "Level" + std::to_string(next);
    if (!std::filesystem::exists(SceneManager::of(world_).sceneFile(scene))) {
        missing_ = next;
        finished_ = true;
        return;
    }
    // shopped_ is cleared by each mission load and set only when the store's Play is touched, so
    // the map comes back here until a shopping trip is over.
    if (!shopped_) return press("Escape");
    // The briefing's Play loads the place last tapped: the next mission's place first, then Play.
    const auto* play = world_.findObjectOfType<MissionSelection_CS>();
    // The name alone is not enough, since it could match without a tap; placeTapped_ is cleared at
    // each scene load, so the place must have been tapped during this visit.
    if (play && play->LevelSelected == scene && placeTapped_) touch("PlayButton");
    else placeTapped_ = touch(scene);
}

void CampaignGuide::onStore(StoreController& store) {
    if (shopOnce(store)) return;
    // Set only if the touch went through; otherwise the next turn tries again.
    if (touch("PlayButton")) shopped_ = true;
}

// A won mission leads on to the map, a lost one is played again.
void CampaignGuide::inMission() {
    if (!watch_.decided()) return;
    if (watch_.result() == MissionWatch::Result::Victory) touch("Next Button");
    else touch("Restart Button");
}

// One touch toward the next purchase; false when there is nothing (more) to buy.
bool CampaignGuide::shopOnce(StoreController& store) {
    const Prefs& prefs = world_.prefs();
    // 10 stands for no entry and lies outside 0 to 4, so a fresh save counts as wearing no armour.
    // Armour goes first, and buy's answer is returned as it is: with too few coins the trip ends
    // here.
    const int armour = prefs.getInt(prefkeys::ArmourEquipped, 10);
    if (!(armour >= 0 && armour <= 4) && !owned(false, 0)) return buy(store, Armour, 0, "armour 0");
    // Aims one above the equipped gun: with gun 2 equipped it tries gun 3, if the price list has
    // one. When the coins do not reach, kits and bullets still get their turn.
    const int gun = prefs.getInt(prefkeys::GunEquipped, 0) + 1;
    if (gun < static_cast<int>(store.priceOfGunItems.size()) && !owned(true, gun))
        if (buy(store, Weapons, gun, "gun " + std::to_string(gun))) return true;
    if (prefs.getInt(prefkeys::TotalHealthKits, 0) < fewKits && buy(store, HealthKits, 0, "kits")) return true;
    return prefs.getInt(prefkeys::TotalBullets, 0) < fewBullets && buy(store, Bullets, 0, "bullets");
}

// Shows the item's tab, pages to it and presses buy, a touch at a time; false when the coins do not reach.
bool CampaignGuide::buy(StoreController& store, int tab, int item, const std::string& what) {
    const auto& prices = pricesOf(store, static_cast<Tab>(tab));
    // The range check comes first, so an item past the end of the list never reaches the price
    // lookup.
    if (item >= static_cast<int>(prices.size()) || cash() < prices[static_cast<std::size_t>(item)]) return false;
    if (shownTab(store) != tab) return touch(tabNames[tab]);
    // Each call makes one touch and reads the store afresh at the next. For item 2 with item 0
    // showing, that is NextButton twice, then BuyButton on the third call.
    const int shown = counterOf(store, static_cast<Tab>(tab));
    if (shown < item) return touch("NextButton");
    if (shown > item) return touch("PreviousButton");
    if (!touch("BuyButton")) return false;
    basket_.push_back(what);
    return true;
}

int CampaignGuide::nextMission() const {
    // Stops at the first mission not cleared: with 1, 2 and 4 cleared it gives 3. With all cleared
    // it gives missions + 1, which onMap takes as the end.
    int n = 1;
    while (n <= missions && world_.prefs().getString(prefkeys::levelClear(n)) == prefkeys::cleared) ++n;
    return n;
}

bool CampaignGuide::owned(bool gun, int item) const {
    return world_.prefs().getString(gun ? prefkeys::gunBought(item) : prefkeys::armourBought(item)) == prefkeys::True;
}

int CampaignGuide::cash() const { return world_.prefs().getInt(prefkeys::TotalCash, 0); }

// A tap on the element of that name, if it is on screen; through a one-line input script, like a finger.
bool CampaignGuide::touch(const std::string& element) {
    if (!world_.find(element)) return false;
    if (!InputScript::of(world_).play("at 0 tap \"" + element + "\"\n", "campaign")) return false;
    lastTouch_ = world_.time().realtimeSinceStartup;
    return true;
}

void CampaignGuide::press(const std::string& key) {
    if (InputScript::of(world_).play("at 0 key " + key + "\n", "campaign"))
        lastTouch_ = world_.time().realtimeSinceStartup;
}

std::string CampaignGuide::table() const {
    std::ostringstream out;
    char line[256];
    // The widths here match those of the row format below; change both together or the columns
    // drift apart.
    std::snprintf(line, sizeof line, "campaign: %-7s %-7s %12s %11s  %-24s %5s %5s %8s\n", "mission", "result",
                  "coins before", "coins after", "bought", "kills", "shots", "seconds");
    out << line;
    for (const Row& row : ledger_) {
        std::string bought;
        for (const std::string& item : row.bought) bought += (bought.empty() ? "" : ", ") + item;
        std::snprintf(line, sizeof line, "campaign: %-7d %-7s %12d %11d  %-24s %5d %5d %8.1f\n", row.mission,
                      row.won ? "victory" : "defeat", row.coinsBefore, row.coinsAfter,
                      bought.empty() ? "-" : bought.c_str(), row.kills, row.shots, row.seconds);
        out << line;
    }
    const int cleared = nextMission() - 1;
    out << "campaign: cleared missions 1 to " << cleared << " of " << missions;
    if (missing_) out << "; Level" << *missing_ << " has no scene";
    out << "\n";
    return out.str();
}

} // namespace vellorin
