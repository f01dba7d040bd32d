// How the simulated ad networks behave and which ids the game uses, read from content/ads/: networks.json
// (per network and ad kind: fill rate, load time, failure message, and what a shown ad does when nobody is at
// the window) and ids.json (the test and the live id sets). Every value has a default that serves ads, so a
// world without the files still runs; tests build the settings in code and hand them to the ad layer.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace vellorin {

// The four networks, by the short codes of the game's operation names.
enum class AdNetworkCode { AM, UN, FB, IS };
const char* adNetworkName(AdNetworkCode network);

// How a shown ad ends when it runs headless: watched to its end, skipped (or closed) early, or failed.
enum class AdOutcome { Watched, Skipped, Failed };
const char* adOutcomeName(AdOutcome outcome);

struct AdBehaviour {
    float fillRate = 1.0f;      // share of requests that load, 0 to 1
    float loadSeconds = 0.5f;   // real seconds from a request to its loaded or failed answer
    std::string failureMessage = "No fill";
    float retrySeconds = 10.0f; // networks that reload by themselves wait this long after a failure
    AdOutcome outcome = AdOutcome::Watched;
    float showSeconds = 3.0f;       // a still full-screen ad stays up this long before it is closed
    float videoSeconds = 10.0f;     // length of a video ad
    float skipAfterSeconds = 5.0f;  // the skip button of a video ad shows after this long
    int rewardAmount = 1;           // what a finished rewarded video reports
    std::string rewardType = "respawn";
};

// The ten ids of the ad manager, in the networks' own formats.
struct AdIdSet {
    std::string AMAppId;
    std::string BannerId;
    std::string RectBannerId;
    std::string InterstitialID;
    std::string InterstitialWihtOutVideoID;
    std::string AMRVId;
    std::string UNGameId;
    std::string ISAppKey;
    std::string FBInterstitial_PlacementId;
    std::string FBRewarded_PlacementId;

    bool contains(std::string_view id) const;
};

// Each id by the name the settings file and a scene give it.
inline constexpr std::array<std::pair<const char*, std::string AdIdSet::*>, 10> adIdFields{{
    {"AMAppId", &AdIdSet::AMAppId},
    {"BannerId", &AdIdSet::BannerId},
    {"RectBannerId", &AdIdSet::RectBannerId},
    {"InterstitialID", &AdIdSet::InterstitialID},
    {"InterstitialWihtOutVideoID", &AdIdSet::InterstitialWihtOutVideoID},
    {"AMRVId", &AdIdSet::AMRVId},
    {"UNGameId", &AdIdSet::UNGameId},
    {"ISAppKey", &AdIdSet::ISAppKey},
    {"FBInterstitial_PlacementId", &AdIdSet::FBInterstitial_PlacementId},
    {"FBRewarded_PlacementId", &AdIdSet::FBRewarded_PlacementId},
}};

struct AdSettings {
    std::uint64_t seed = 1; // fills are drawn from their own generator, so ads never shift the game's draws
    AdIdSet testIds;
    AdIdSet liveIds;

    // The behaviour of one kind of ad; kinds without an entry behave as the defaults.
    const AdBehaviour& behaviour(AdNetworkCode network, std::string_view kind) const;
    AdBehaviour& set(AdNetworkCode network, std::string_view kind);

    // The kinds each network knows, as networks.json names them.
    static bool knownKind(AdNetworkCode network, std::string_view kind);

    // Reads folder/networks.json and folder/ids.json. A missing file leaves its part at the defaults; a bad
    // file, network, kind or value is logged with the file and key, and that value keeps its default.
    static AdSettings load(const std::filesystem::path& folder);

    // What every kind without an entry of its own does; set it before the kinds that copy it.
    AdBehaviour defaults;

private:
    std::map<std::string, AdBehaviour, std::less<>> behaviours_;
};

} // namespace vellorin
