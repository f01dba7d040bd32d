#include "engine/kit/AdSettings.h"

#include <array>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/JsonFile.h"

namespace vellorin {
namespace {

using nlohmann::json;

constexpr std::array<AdNetworkCode, 4> networks{AdNetworkCode::AM, AdNetworkCode::UN, AdNetworkCode::FB,
                                                AdNetworkCode::IS};

std::string key(AdNetworkCode network, std::string_view kind) {
    return std::string(adNetworkName(network)) + "." + std::string(kind);
}

// One problem reporter per file, so every line names the file and the key path.
struct Reader {
    std::string file;
    void fail(const std::string& where, const std::string& what) const {
        Log::error("ad settings: " + file + ": " + where + ": " + what);
    }
};

bool readSeconds(const Reader& in, const std::string& where, const json& value, float& out) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0) {
        in.fail(where, "expected a number of seconds, 0 or more");
        return false;
    }
    out = value.get<float>();
    return true;
}

void readField(const Reader& in, const std::string& where, const std::string& name, const json& value,
               AdBehaviour& out) {
    const std::string at = where + "." + name;
    if (name == "fillRate") {
        if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() <= 1.0))
            return in.fail(at, "expected a number from 0 to 1");
        out.fillRate = value.get<float>();
    } else if (name == "loadSeconds") readSeconds(in, at, value, out.loadSeconds);
    else if (name == "retrySeconds") readSeconds(in, at, value, out.retrySeconds);
    else if (name == "showSeconds") readSeconds(in, at, value, out.showSeconds);
    else if (name == "videoSeconds") readSeconds(in, at, value, out.videoSeconds);
    else if (name == "skipAfterSeconds") readSeconds(in, at, value, out.skipAfterSeconds);
    else if (name == "failureMessage" || name == "rewardType") {
        if (!value.is_string()) return in.fail(at, "expected a string");
        (name == "failureMessage" ? out.failureMessage : out.rewardType) = value.get<std::string>();
    } else if (name == "rewardAmount") {
        if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 1'000'000)
            return in.fail(at, "expected a whole number from 0 to 1000000");
        out.rewardAmount = value.get<int>();
    } else if (name == "outcome") {
        for (AdOutcome o : {AdOutcome::Watched, AdOutcome::Skipped, AdOutcome::Failed})
            if (value.is_string() && value.get<std::string>() == adOutcomeName(o)) return void(out.outcome = o);
        in.fail(at, "expected \"watched\", \"skipped\" or \"failed\"");
    } else {
        in.fail(at, "unknown setting");
    }
}

void readBehaviour(const Reader& in, const std::string& where, const json& object, AdBehaviour& out) {
    if (!object.is_object()) return in.fail(where, "expected an object of settings");
    for (const auto& [name, value] : object.items()) readField(in, where, name, value, out);
}

void readNetworks(const Reader& in, const json& document, AdSettings& out) {
    if (!document.is_object()) return in.fail("(top)", "expected an object");
    for (const auto& [name, value] : document.items()) {
        if (name == "seed") {
            if (!value.is_number_unsigned()) in.fail(name, "expected a whole number, 0 or more");
            else out.seed = value.get<std::uint64_t>();
        } else if (name == "defaults") {
            readBehaviour(in, name, value, out.defaults);
        } else if (name != "networks") {
            in.fail(name, "unknown setting");
        }
    }
    if (!document.contains("networks")) return;
    const json& all = document["networks"];
    if (!all.is_object()) return in.fail("networks", "expected an object of networks");
    for (const auto& [networkName, kinds] : all.items()) {
        const AdNetworkCode* network = nullptr;
        for (const AdNetworkCode& n : networks)
            if (networkName == adNetworkName(n)) network = &n;
        const std::string where = "networks." + networkName;
        if (!network) {
            in.fail(where, "unknown network (AM, UN, FB or IS)");
            continue;
        }
        if (!kinds.is_object()) {
            in.fail(where, "expected an object of ad kinds");
            continue;
        }
        for (const auto& [kind, settings] : kinds.items()) {
            if (!AdSettings::knownKind(*network, kind)) in.fail(where + "." + kind, "unknown ad kind");
            else readBehaviour(in, where + "." + kind, settings, out.set(*network, kind));
        }
    }
}

void readIdSet(const Reader& in, const std::string& where, const json& object, AdIdSet& out) {
    if (!object.is_object()) return in.fail(where, "expected an object of ids");
    for (const auto& [name, field] : adIdFields) {
        if (!object.contains(name)) in.fail(where + "." + name, "missing");
        else if (!object[name].is_string()) in.fail(where + "." + name, "expected a string");
        else out.*field = object[name].get<std::string>();
    }
    for (const auto& [name, value] : object.items()) {
        bool known = false;
        for (const auto& entry : adIdFields) known = known || name == entry.first;
        if (!known) in.fail(where + "." + name, "unknown id");
    }
}

void readIds(const Reader& in, const json& document, AdSettings& out) {
    if (!document.is_object()) return in.fail("(top)", "expected an object with \"test\" and \"live\"");
    for (const auto& [name, value] : document.items()) {
        if (name == "test") readIdSet(in, name, value, out.testIds);
        else if (name == "live") readIdSet(in, name, value, out.liveIds);
        else in.fail(name, "unknown id set (test or live)");
    }
}

template <class Read>
void readFile(const std::filesystem::path& file, AdSettings& out, Read read) {
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return;
    try {
        read(Reader{file.string()}, readJsonFile(file), out);
    } catch (const ContentError& e) {
        Log::error(std::string("ad settings: ") + e.what());
    }
}

} // namespace

const char* adNetworkName(AdNetworkCode network) {
    switch (network) {
    case AdNetworkCode::AM: return "AM";
    case AdNetworkCode::UN: return "UN";
    case AdNetworkCode::FB: return "FB";
    case AdNetworkCode::IS: return "IS";
    }
    return "?";
}

const char* adOutcomeName(AdOutcome outcome) {
    switch (outcome) {
    case AdOutcome::Watched: return "watched";
    case AdOutcome::Skipped: return "skipped";
    case AdOutcome::Failed: return "failed";
    }
    return "?";
}

bool AdIdSet::contains(std::string_view id) const {
    if (id.empty()) return false;
    for (const auto& entry : adIdFields)
        if (this->*entry.second == id) return true;
    return false;
}

const AdBehaviour& AdSettings::behaviour(AdNetworkCode network, std::string_view kind) const {
    auto it = behaviours_.find(key(network, kind));
    return it == behaviours_.end() ? defaults : it->second;
}

AdBehaviour& AdSettings::set(AdNetworkCode network, std::string_view kind) {
    return behaviours_.try_emplace(key(network, kind), defaults).first->second;
}

bool AdSettings::knownKind(AdNetworkCode network, std::string_view kind) {
    switch (network) {
    case AdNetworkCode::AM:
        return kind == "banner" || kind == "rectBanner" || kind == "interstitial" ||
               kind == "interstitialWithoutVideo" || kind == "rewardedVideo";
    case AdNetworkCode::UN: return kind == "video" || kind == "rewardedVideo";
    case AdNetworkCode::FB:
    case AdNetworkCode::IS: return kind == "interstitial" || kind == "rewardedVideo";
    }
    return false;
}

AdSettings AdSettings::load(const std::filesystem::path& folder) {
    AdSettings settings;
    readFile(folder / "networks.json", settings, readNetworks);
    readFile(folder / "ids.json", settings, readIds);
    return settings;
}

} // namespace vellorin
