// The ad networks as the tests of the game's screens want them: a request never gets an answer unless its kind
// was named with load(), which makes it fill on the next frame; and the calls the ad manager made read back as
// "NETWORK kind action" (or "NETWORK action"), without ids and without the networks' own answers.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/kit/AdLayer.h"
#include "engine/kit/AdSettings.h"

namespace vellorin::testing {

class ScreenAds {
public:
    explicit ScreenAds(World& world) : layer_(AdLayer::of(world)) {
        settings_.testIds = {"am-app-test", "am-unit-test-banner", "am-unit-test-banner", "am-unit-test-interstitial",
                             "am-unit-test-interstitial", "am-unit-test-rewarded", "1000001", "00000000feed",
                             "fb-pl-test-interstitial", "fb-pl-test-rewarded"};
        settings_.liveIds = settings_.testIds;
        settings_.defaults.loadSeconds = neverSeconds;
        layer_.configure(settings_);
    }

    // This kind fills on the frame after its next request; named before the manager starts, it is loaded a
    // frame after the start.
    void load(AdNetworkCode network, const char* kind) {
        AdBehaviour& behaviour = settings_.set(network, kind);
        behaviour.fillRate = 1.0f;
        behaviour.loadSeconds = 0.0f;
        layer_.configure(settings_);
    }
    std::vector<std::string> take() {
        collect();
        return std::exchange(calls_, {});
    }
    bool saw(const std::string& call) {
        collect();
        return std::find(calls_.begin(), calls_.end(), call) != calls_.end();
    }
    void clear() {
        collect();
        calls_.clear();
    }
    AdLayer& layer() { return layer_; }

private:
    static constexpr float neverSeconds = 1e9f;

    // "AM banner request am-unit-x" reads "AM banner request"; "UN initialize 1000001" reads "UN initialize".
    static std::string shortened(const std::string& call) {
        std::istringstream in(call);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.size() >= 2 && (words[1] == "start" || words[1] == "initialize")) return words[0] + " " + words[1];
        if (words.size() >= 3 && words[1] == "show") return words[0] + " show " + words[2];
        static const char* actions[] = {"create", "request", "load", "show", "hide", "destroy", "dispose"};
        if (words.size() >= 3 && std::find(std::begin(actions), std::end(actions), words[2]) != std::end(actions))
            return words[0] + " " + words[1] + " " + words[2];
        return {};
    }
    void collect() {
        for (const std::string& call : layer_.takeCalls())
            if (std::string s = shortened(call); !s.empty()) calls_.push_back(std::move(s));
    }

    AdLayer& layer_;
    AdSettings settings_;
    std::vector<std::string> calls_;
};

} // namespace vellorin::testing
