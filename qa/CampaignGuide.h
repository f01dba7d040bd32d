// The whole game on one save, as a player plays it: through the splash's consent and the main menu to the
// store, from the store to the mission map, the next mission's place and its briefing's Play; the QA bot plays
// the mission; a won mission's Next leads back to the map, a lost one is restarted. Between missions the back
// key leads from the map to the store, where it buys what a sensible player would: armour first, then the next
// gun as soon as the coins allow, kits when few are left and bullets when low. Every control is touched by
// name through an input script, so a recorded campaign replays like any other run.
//
// It keeps an economy ledger, a row per mission played: the coins before and after, what was bought on the way
// to it, kills, shots and game seconds. It is finished when every mission is cleared and the map is back, or
// when the next mission has no scene in the content (the campaign then covers the missions before it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Service.h"
#include "engine/input/Input.h"

namespace vellorin {

class MissionWatch;
class StoreController;

class CampaignGuide : public Service, public InputHook {
public:
    struct Row {
        int mission = 0;
        int coinsBefore = 0, coinsAfter = 0;
        std::vector<std::string> bought; // in the store on the way to this mission
        bool won = false;
        int kills = 0, shots = 0;
        double seconds = 0.0;
    };

    static constexpr int missions = 9;
    static constexpr double tapGap = 0.6; // real seconds between two touches of the front end

    static CampaignGuide& install(World& world);
    explicit CampaignGuide(World& world);
    ~CampaignGuide() override;
    CampaignGuide(const CampaignGuide&) = delete;
    CampaignGuide& operator=(const CampaignGuide&) = delete;

    bool finished() const { return finished_; }
    // The first mission without a scene, when that is what ended the campaign.
    std::optional<int> missingMission() const { return missing_; }
    const std::vector<Row>& ledger() const { return ledger_; }
    // The ledger as a table, one line a row, and a closing line of what the campaign covered.
    std::string table() const;

    void beforeSample(World& world, Input& input) override;
    void sceneLoaded(World& world) override;
    void endOfFrame(World& world) override;

private:
    void onMap();
    void onStore(StoreController& store);
    void inMission();
    bool shopOnce(StoreController& store);
    bool buy(StoreController& store, int tab, int item, const std::string& what);
    int nextMission() const;
    bool owned(bool gun, int item) const;
    int cash() const;
    bool touch(const std::string& element);
    void press(const std::string& key);

    World& world_;
    MissionWatch& watch_;
    double lastTouch_ = -1e9;
    bool shopped_ = false;     // the store was visited since the last mission
    bool placeTapped_ = false; // the next mission's place on the map, since the map came up
    bool finished_ = false;
    std::optional<int> missing_;
    std::vector<std::string> basket_; // bought on the way to the next mission
    std::vector<Row> ledger_;
    bool rowOpen_ = false;
};

} // namespace vellorin
