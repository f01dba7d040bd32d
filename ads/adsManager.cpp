// Registration of the single manager, the start-up of the networks, every show rule and fallback, the load
// retries, the reward paths, the banner size conversions and the analytics operations.
#include "ads/adsManager.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/kit/AdLayer.h"
#include "engine/kit/AmNetwork.h"
#include "engine/kit/AnalyticsSink.h"
#include "engine/kit/FbNetwork.h"
#include "engine/kit/UnNetwork.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EnumNames.h"

namespace vellorin {
namespace {

// The retry delays are fixed, with no growing pause and no limit on attempts: a banner that keeps
// failing is requested again 5 seconds after each failure for as long as the manager lives.
constexpr float bannerRetrySeconds = 5.0f;
constexpr float interstitialRetrySeconds = 5.0f;
constexpr float fbRetrySeconds = 7.0f;
constexpr AdSize rectBannerSize{240, 200, false};
constexpr int visitTimeoutMinutes = 30;
constexpr const char* signUpMethodProperty = "signUpMethod";

// Listed in the order of the enum's values, TestAds 0 and LiveAds 1. typeName below spells the
// same names out by hand, so a new value has to be added in both places.
constexpr std::array<std::string_view, 2> adsTypeNames{"TestAds", "LiveAds"};

// A network callback that reaches the manager only while it exists.
template <class F>
auto guarded(adsManager& manager, F body) {
    // The closure holds a Ref instead of a plain pointer, so an event that arrives after the
    // manager is gone is dropped. The body gets the manager as its first argument and the event's
    // own arguments after it, which lets one helper serve events with none (closed), one
    // (failedToLoad) or two (rewarded).
    return [self = Ref<adsManager>(&manager), body](auto&&... args) {
        if (adsManager* m = self.get()) body(*m, args...);
    };
}

// For events that need nothing but a log line. The closure owns its text, because it runs long
// after this call has returned, and it touches no manager, so it needs no guard.
std::function<void()> note(std::string line) {
    return [line = std::move(line)] { Log::debug(line); };
}

} // namespace

const char* FieldCodec<AdsType>::typeName() { return "\"TestAds\" or \"LiveAds\""; }

bool FieldCodec<AdsType>::decode(const nlohmann::json& value, AdsType& out, FieldContext& ctx) {
    return enum_names::decode(value, out, ctx, adsTypeNames);
}

void FieldCodec<AdsType>::encode(const AdsType& in, nlohmann::json& out) { enum_names::encode(in, out, adsTypeNames); }

void adsManager::describe(Describe<adsManager>& d) {
    d.keepsItsObjectAcrossLoads();
    // The retries in this file call invoke and cancelInvoke with these strings. LoadBannerView,
    // RequestInterstitialWithoutVideo, LoadFBInterstitial and LoadFBRewardedVideo must therefore
    // stay registered under exactly the names used there. The cast on LogEvent picks the overload
    // with one argument, since the bare name would be ambiguous.
    d.field<&adsManager::adsType>("adsType")
        .field<&adsManager::isDebugLog>("isDebugLog")
        .field<&adsManager::AMAppId>("AMAppId")
        .field<&adsManager::BannerPosition>("BannerPosition")
        .field<&adsManager::BannerId>("BannerId")
        .field<&adsManager::RectBannerId>("RectBannerId")
        .field<&adsManager::InterstitialID>("InterstitialID")
        .field<&adsManager::InterstitialWihtOutVideoID>("InterstitialWihtOutVideoID")
        .field<&adsManager::AMRVId>("AMRVId")
        .field<&adsManager::UNGameId>("UNGameId")
        .field<&adsManager::ISAppKey>("ISAppKey")
        .field<&adsManager::FBInterstitial_PlacementId>("FBInterstitial_PlacementId")
        .field<&adsManager::FBRewarded_PlacementId>("FBRewarded_PlacementId")
        .op<&adsManager::showBanner>("showBanner")
        .op<&adsManager::hideBanner>("hideBanner")
        .op<&adsManager::ShowRectBanner>("ShowRectBanner")
        .op<&adsManager::HideRectBanner>("HideRectBanner")
        .op<&adsManager::showInterstitial>("showInterstitial")
        .op<&adsManager::ShowAMInterstitial>("ShowAMInterstitial")
        .op<&adsManager::ShowUNInterstitial>("ShowUNInterstitial")
        .op<&adsManager::showISInterstitial>("showISInterstitial")
        .op<&adsManager::ShowAM_FBInterstitial>("ShowAM_FBInterstitial")
        .op<&adsManager::ShowFBInterstitial>("ShowFBInterstitial")
        .op<&adsManager::ShowInterstitialWithOutVideo>("ShowInterstitialWithOutVideo")
        .op<&adsManager::ShowUNADS>("ShowUNADS")
        .op<&adsManager::levelfailed>("levelfailed")
        .op<&adsManager::Levelcomplete>("Levelcomplete")
        .op<&adsManager::Levelpaused>("Levelpaused")
        .op<&adsManager::onLoadingScene>("onLoadingScene")
        .op<&adsManager::ShowRewardedUNADS>("ShowRewardedUNADS")
        .op<&adsManager::ShowRewardedVideoAd>("ShowRewardedVideoAd")
        .op<&adsManager::ShowAMVideoAd>("ShowAMVideoAd")
        .op<&adsManager::ShowFBRewardedVideo>("ShowFBRewardedVideo")
        .op<&adsManager::showISRewardedAd>("showISRewardedAd")
        .op<&adsManager::GrantRewards>("GrantRewards")
        .op<&adsManager::destroyInterstitailAd>("destroyInterstitailAd")
        .op<&adsManager::nextScene>("nextScene")
        .op<&adsManager::LoadBannerView>("LoadBannerView")
        .op<&adsManager::RequestRectBanner>("RequestRectBanner")
        .op<&adsManager::initAMInterstitial>("initAMInterstitial")
        .op<&adsManager::LoadInterstitialAd>("LoadInterstitialAd")
        .op<&adsManager::requestInterstitial>("requestInterstitial")
        .op<&adsManager::RequestInterstitialWithoutVideo>("RequestInterstitialWithoutVideo")
        .op<&adsManager::RequestRewardBasedVideo>("RequestRewardBasedVideo")
        .op<&adsManager::InitUNads>("InitUNads")
        .op<&adsManager::LoadFBInterstitial>("LoadFBInterstitial")
        .op<&adsManager::LoadFBRewardedVideo>("LoadFBRewardedVideo")
        .op<static_cast<void (adsManager::*)(std::string)>(&adsManager::LogEvent)>("LogEvent")
        .op<&adsManager::AnalyticsInitialization>("AnalyticsInitialization");
}

adsManager::adsManager() : dependencyStatus(analyticsUnavailable) {}

// The world is searched only while no manager is registered. A manager found this way is
// registered and kept across loads, but its ids and networks are left to its own Awake. A failed
// search is not remembered, so the next call looks again.
adsManager* adsManager::Instance(World& world) {
    if (_instance) return _instance.get();
    adsManager* found = world.findObjectOfType<adsManager>();
    if (!found) return nullptr;
    _instance = found;
    world.dontDestroyOnLoad(found->gameObject());
    return found;
}

AdLayer& adsManager::layer() const { return AdLayer::of(world()); }
AnalyticsSink& adsManager::analytics() const { return AnalyticsSink::of(world()); }

// --- creation ----------------------------------------------------------------------------------------------

void adsManager::Awake() {
    // Instance may have registered this very object before its Awake ran, so a filled _instance
    // alone does not prove a duplicate; registered() tells the two cases apart. The early return
    // keeps a duplicate from replacing _instance or starting anything.
    if (_instance && !registered()) {
        gameObject().destroy(); // the first manager keeps serving; the networks have been started
        return;
    }
    _instance = this;
    world().dontDestroyOnLoad(gameObject());
    // Center is the highest code, so 0 to 6 pass while -1 or 7 becomes Top. This has to precede
    // startNetworks, because LoadBannerView casts the number to AdPosition without testing it.
    if (BannerPosition < 0 || BannerPosition > static_cast<int>(AdPosition::Center)) {
        Log::error("adsManager on \"" + gameObject().name() + "\": BannerPosition " + std::to_string(BannerPosition) +
                   " is not a position code (0 to 6); the banner goes to the top");
        BannerPosition = static_cast<int>(AdPosition::Top);
    }
    // Done before the init_once test, so a manager that takes over after the first one has gone
    // also gets its ids for later requests.
    useConfiguredIds();
    if (!init_once) return;
    // The flag is static and is never set back, so the start-up runs once per process. In a
    // manager that skips it, the ad pointers stay null until a load operation fills them, which is
    // one reason the show operations test them first.
    init_once = false;
    startNetworks();
    AnalyticsInitialization();
}

// Each entry of adIdFields carries a pointer to a member of AdIdSet. The manager derives from that
// type, so the same pointer selects the matching id here and in the settings, and an id added to
// the list is handled without a change to this loop. A filled BannerId is overwritten under
// TestAds but kept under LiveAds.
void adsManager::useConfiguredIds() {
    const AdSettings& settings = layer().settings();
    for (const auto& field : adIdFields) {
        std::string AdIdSet::*const id = field.second;
        if (adsType == AdsType::TestAds) this->*id = settings.testIds.*id;
        else if ((this->*id).empty()) this->*id = settings.liveIds.*id;
    }
}

// AM is started before its ads are created, and FB is initialized before its two loads. The
// rewarded video's handlers are attached ahead of its first request, so the outcome of that
// request is not missed.
void adsManager::startNetworks() {
    layer().am().start(AMAppId);
    initAMInterstitial();
    RequestInterstitialWithoutVideo();
    LoadBannerView();
    LoadInterstitialAd();
    InitUNads();
    // Must be set before the next call, which dereferences the pointer without a test.
    rewardBasedVideo = &layer().am().rewardedVideo();
    attachRewardedVideoHandlers();
    RequestRewardBasedVideo();
    RequestRectBanner();
    if (!layer().fb().isInitialized()) layer().fb().initialize();
    LoadFBInterstitial();
    LoadFBRewardedVideo();
}

// --- AM banners --------------------------------------------------------------------------------------------

void adsManager::LoadBannerView() {
    // The old banner is taken down explicitly before its pointer is replaced; otherwise it could
    // stay on screen beneath the new one.
    if (myBannerView) myBannerView->destroy();
    const auto position = static_cast<AdPosition>(BannerPosition);
    myBannerView = layer().am().createBanner(BannerId, AdSize::fullWidthAdaptive(), position);
    AmBanner::Handlers& on = myBannerView->handlers;
    on.loaded = note("Banner loaded.");
    // A failure schedules this same method again. Cancelling first keeps a single retry pending,
    // so several failures in a row do not multiply the requests.
    on.failedToLoad = guarded(*this, [](adsManager& m, const std::string& message) {
        m.cancelInvoke("LoadBannerView");
        m.invoke("LoadBannerView", bannerRetrySeconds);
        Log::debug("HandleFailedToReceiveAd event received with message: " + message);
    });
    on.opening = note("Banner opened.");
    on.closed = note("Banner closed.");
    on.leavingApplication = note("Banner left the game.");
    // Comes last, so that even an immediate answer finds its handlers in place.
    myBannerView->loadAd();
}

// Shows by rebuilding: the current banner is destroyed and a new one requested. This also brings
// back a banner that hideBanner put away, at the price of a fresh load on each call.
void adsManager::showBanner() { LoadBannerView(); }

void adsManager::hideBanner() {
    if (myBannerView) myBannerView->hide();
}

// The rectangle banner's errors never reach the caller.
void adsManager::RequestRectBanner() {
    try {
        if (RectBannerView) RectBannerView->destroy();
        // Placed by coordinates, not by a position code. The offset is 9 percent of half the
        // screen width with the fraction dropped: a width of 1080 gives 540 * 0.09 = 48.6, so y is
        // 48.
        const int y = static_cast<int>((world().screen().width / 2) * 0.09);
        RectBannerView = layer().am().createBanner(RectBannerId, rectBannerSize, 0, y);
        AmBanner::Handlers& on = RectBannerView->handlers;
        on.loaded = note("Rectangle banner loaded.");
        on.failedToLoad = [](const std::string& message) { Log::debug("Rectangle banner failed to load: " + message); };
        on.opening = note("Rectangle banner opened.");
        on.closed = note("Rectangle banner closed.");
        on.leavingApplication = note("Rectangle banner left the game.");
        RectBannerView->loadAd();
        // Hidden right after the request, so the rectangle loads out of sight and appears only
        // through ShowRectBanner. Unlike the full-width banner, a failed load is just logged and
        // not retried.
        RectBannerView->hide();
    } catch (const std::exception& e) {
        Log::warning(std::string("Exception  ") + e.what());
    }
}

void adsManager::ShowRectBanner() {
    try {
        // A missing banner is only requested here, and RequestRectBanner leaves it hidden, so it
        // takes a further call to bring it on screen.
        if (RectBannerView) RectBannerView->show();
        else RequestRectBanner();
    } catch (const std::exception& e) {
        Log::warning(std::string("Exception  ") + e.what());
    }
}

void adsManager::HideRectBanner() {
    try {
        if (RectBannerView) RectBannerView->hide();
    } catch (const std::exception& e) {
        Log::warning(std::string("Exception  ") + e.what());
    }
}

// --- AM interstitials --------------------------------------------------------------------------------------

void adsManager::initAMInterstitial() {
    // Replaces the interstitial with a new object, whereas LoadInterstitialAd and
    // requestInterstitial ask the existing one to load again and keep its handlers. No
    // failedToLoad handler is set, so no timer retries this ad; another attempt needs a new call,
    // such as the one ShowAMInterstitial makes.
    myInterstitialAd = layer().am().createInterstitial(InterstitialID, true);
    myInterstitialAd->loadAd();
    // A shown ad is used up, so closing it requests the next one.
    myInterstitialAd->handlers.closed = guarded(*this, [](adsManager& m) {
        Log::debug("interstitial closed.");
        m.requestInterstitial();
    });
    // A show that found nothing loaded is waiting for this load.
    myInterstitialAd->handlers.loaded = guarded(*this, [](adsManager& m) {
        if (!m.showAMInsterstitial || !m.myInterstitialAd) return;
        // Cleared before the show so that one waiting request leads to one ad. If it stayed set,
        // the reload started by the closed handler would put up another ad as soon as it finished,
        // and so on after each close.
        m.showAMInsterstitial = false;
        m.myInterstitialAd->show();
    });
}

// Does nothing until initAMInterstitial has created the ad.
void adsManager::LoadInterstitialAd() {
    if (myInterstitialAd) myInterstitialAd->loadAd();
}

void adsManager::requestInterstitial() {
    if (myInterstitialAd) myInterstitialAd->loadAd();
}

// Builds a new object for each request and keeps itself going: closing the ad comes straight back
// here, and a failed load comes back after 5 seconds. That is why ShowInterstitialWithOutVideo
// never asks for a load.
void adsManager::RequestInterstitialWithoutVideo() {
    myInterstitialWithOutVideoAd = layer().am().createInterstitial(InterstitialWihtOutVideoID, false);
    AmInterstitial::Handlers& on = myInterstitialWithOutVideoAd->handlers;
    on.loaded = note("Interstitial without video loaded.");
    on.failedToLoad = guarded(*this, [](adsManager& m, const std::string& message) {
        Log::debug("Interstitial without video failed to load: " + message);
        // Drops a retry that is still pending, so that only one is outstanding.
        m.cancelInvoke("RequestInterstitialWithoutVideo");
        m.invoke("RequestInterstitialWithoutVideo", interstitialRetrySeconds);
    });
    on.opening = note("Interstitial without video opened.");
    on.closed = guarded(*this, [](adsManager& m) {
        Log::debug("Interstitial without video closed.");
        m.RequestInterstitialWithoutVideo();
    });
    on.leavingApplication = note("Interstitial without video left the game.");
    myInterstitialWithOutVideoAd->loadAd();
}

// --- AM rewarded video -------------------------------------------------------------------------------------

void adsManager::attachRewardedVideoHandlers() {
    // Needs rewardBasedVideo to be set. The handlers sit on the object that the network shares, so
    // later loads reuse them and they are not attached again per request.
    AmRewardedVideo::Handlers& on = rewardBasedVideo->handlers;
    on.loaded = note("Rewarded video loaded.");
    on.failedToLoad = [](const std::string& message) { Log::debug("Rewarded video failed to load: " + message); };
    on.opening = note("Rewarded video opened.");
    on.started = note("Rewarded video started.");
    // This event alone grants the AM reward; closing the video without it only logs. The amount
    // and type go to the log and have no influence on what GrantRewards does.
    on.rewarded = guarded(*this, [](adsManager& m, int amount, const std::string& type) {
        Log::debug("HandleRewardBasedVideoRewarded event received for " + std::to_string(amount) + " " + type);
        m.GrantRewards();
    });
    on.closed = note("Rewarded video closed.");
    on.leavingApplication = note("Rewarded video left the game.");
}

void adsManager::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) rewardBasedVideo = &layer().am().rewardedVideo();
    // The object belongs to the network, so the manager keeps a plain pointer and passes the id
    // along with each load.
    rewardBasedVideo->loadAd(AMRVId);
}

// --- UN ----------------------------------------------------------------------------------------------------

void adsManager::InitUNads() {
    UnNetwork& un = layer().un();
    // Makes repeated calls harmless, so the show operations can use this method as their fallback
    // when UN is not ready.
    if (un.isInitialized()) return;
    un.initialize(UNGameId);
    Log::debug(std::string("UN initialized: ") + (un.isInitialized() ? "True" : "False"));
}

// --- FB ----------------------------------------------------------------------------------------------------

void adsManager::LoadFBInterstitial() {
    // Each load makes a new ad object, because a closed one is disposed of. The callbacks are all
    // set before load is called.
    interstitialAdFB = layer().fb().createInterstitial(FBInterstitial_PlacementId);
    interstitialAdFB->registerReceiver(gameObject());
    FbAd::Callbacks& on = interstitialAdFB->callbacks;
    on.loaded = guarded(*this, [](adsManager& m) {
        Log::debug("Interstitial ad loaded.");
        // Set here and cleared by the show operations that use it, so one loaded ad is offered
        // once.
        m.isFBIntLoaded = true;
        m.didFBIntClose = false;
    });
    on.failed = guarded(*this, [](adsManager& m, const std::string& error) {
        Log::debug("Interstitial ad failed to load with error: " + error);
        m.invoke("LoadFBInterstitial", fbRetrySeconds); // a pending retry stays: retries can pile up
    });
    // The callback is stored inside the ad itself. A shared_ptr capture would make the ad own
    // itself and never be freed, so a weak one is used. It also disposes of the ad that was
    // closed, even if interstitialAdFB already points to a newer one. Closing does not request
    // another ad, so until LoadFBInterstitial runs again ShowFBInterstitial takes its fallback.
    on.closed = guarded(*this, [ad = std::weak_ptr<FbAd>(interstitialAdFB)](adsManager& m) {
        Log::debug("Interstitial ad did close.");
        m.didFBIntClose = true;
        if (auto closed = ad.lock()) closed->dispose();
    });
    on.impression = note("Interstitial ad logged impression.");
    on.click = note("Interstitial ad clicked.");
    interstitialAdFB->load();
}

void adsManager::LoadFBRewardedVideo() {
    rewardedVideoAdFB = layer().fb().createRewardedVideo(FBRewarded_PlacementId);
    rewardedVideoAdFB->registerReceiver(gameObject());
    FbAd::Callbacks& on = rewardedVideoAdFB->callbacks;
    on.loaded = guarded(*this, [](adsManager& m) {
        Log::debug("RewardedVideo ad loaded.");
        m.isLoaded = true;
        m.didClose = false;
    });
    on.failed = guarded(*this, [](adsManager& m, const std::string& error) {
        Log::debug("RewardedVideo ad failed to load with error: " + error);
        // At most one retry of the rewarded video is pending, unlike those of the FB interstitial.
        m.cancelInvoke("LoadFBRewardedVideo");
        m.invoke("LoadFBRewardedVideo", fbRetrySeconds);
    });
    // Every close earns the reward, also one before the end of the video.
    on.closed = guarded(*this, [ad = std::weak_ptr<FbAd>(rewardedVideoAdFB)](adsManager& m) {
        Log::debug("Rewarded video ad did close.");
        // Set first, so that a windowDestroyed event following the close is recognised as normal
        // and ignored. The closed ad is disposed of and the reward granted before the next load
        // replaces the member. The capture is weak for the same reason as in LoadFBInterstitial.
        m.didClose = true;
        if (auto closed = ad.lock()) closed->dispose();
        m.GrantRewards();
        m.LoadFBRewardedVideo();
    });
    // Covers a video whose window goes away with no close event: it logs, but grants nothing and
    // starts no new load.
    on.windowDestroyed = guarded(*this, [](adsManager& m) {
        if (m.didClose) return;
        Log::debug("Rewarded video activity destroyed without being closed first.");
        Log::debug("Game should resume. User should not get a reward.");
    });
    on.impression = note("Rewarded video ad logged impression.");
    on.click = note("Rewarded video ad clicked.");
    // The server's answer is logged only; the reward does not wait for it.
    on.serverValidated = note("Rewarded video ad validated by server");
    on.serverFailed = note("Rewarded video ad not validated, or no response from server");
    rewardedVideoAdFB->load();
}

// --- interstitial show rules -------------------------------------------------------------------------------

void adsManager::showInterstitial() {
    // Preference is UN, then FB, then AM, and the first that qualifies ends the call. With UN not
    // ready and isFBIntLoaded true, FB is used and AM is not tried even if it is loaded. When none
    // qualifies, nothing is requested.
    if (layer().un().isReady()) return layer().un().show();
    if (isFBIntLoaded) {
        if (interstitialAdFB) interstitialAdFB->show();
        isFBIntLoaded = false;
        return;
    }
    if (myInterstitialAd && myInterstitialAd->isLoaded()) myInterstitialAd->show();
}

void adsManager::ShowAMInterstitial() {
    if (myInterstitialAd && myInterstitialAd->isLoaded()) return myInterstitialAd->show();
    // Raised before the request, so that a load that completes at once already finds it. The ad
    // then appears when the loaded handler runs, which can be well after this call.
    showAMInsterstitial = true;
    requestInterstitial();
}

// UN comes first, then AM. With neither available nothing is shown now, and starting UN can only
// help a later call.
void adsManager::ShowUNInterstitial() {
    if (layer().un().isReady()) return layer().un().show();
    if (myInterstitialAd && myInterstitialAd->isLoaded()) return myInterstitialAd->show();
    InitUNads();
}

// Shows the AM interstitial if one is loaded; otherwise it neither shows nor requests anything.
void adsManager::showISInterstitial() {
    if (myInterstitialAd && myInterstitialAd->isLoaded()) myInterstitialAd->show();
}

void adsManager::ShowAM_FBInterstitial() {
    if (myInterstitialAd && myInterstitialAd->isLoaded()) return myInterstitialAd->show();
    if (interstitialAdFB) interstitialAdFB->show(); // FB shows nothing when it has nothing
    // Reached whether or not FB showed something, so an AM ad can follow the FB one once its load
    // completes.
    showAMInsterstitial = true;
    requestInterstitial();
}

void adsManager::ShowFBInterstitial() {
    // Without a loaded FB ad the choice passes to the interstitial without video, which shows only
    // if it is loaded itself.
    if (!isFBIntLoaded) return ShowInterstitialWithOutVideo();
    if (interstitialAdFB) interstitialAdFB->show();
    isFBIntLoaded = false;
}

void adsManager::ShowInterstitialWithOutVideo() {
    if (myInterstitialWithOutVideoAd && myInterstitialWithOutVideoAd->isLoaded()) myInterstitialWithOutVideoAd->show();
}

void adsManager::ShowUNADS() {
    if (layer().un().isReady()) return layer().un().show();
    InitUNads();
}

// Shared by the three level events. When UN is not ready it does nothing at all, whereas ShowUNADS
// would try to initialize it.
void adsManager::showUnDefaultIfReady() {
    if (!layer().un().isReady()) return;
    layer().un().show();
    InitUNads();
}

void adsManager::levelfailed() { showUnDefaultIfReady(); }
void adsManager::Levelcomplete() { showUnDefaultIfReady(); }
void adsManager::Levelpaused() { showUnDefaultIfReady(); }

void adsManager::onLoadingScene() {
    // Only an ad that is already loaded is swapped for a newly requested one. A load still on its
    // way is left alone, and nothing is shown here.
    if (!myInterstitialAd || !myInterstitialAd->isLoaded()) return;
    initAMInterstitial();
    Log::debug("Interstitial renewed while the scene loads.");
}

// --- rewarded show rules and the reward --------------------------------------------------------------------

void adsManager::ShowRewardedUNADS() {
    if (!layer().un().isReady()) return;
    // The outcome arrives later through the callback, and Finished is the only result that grants
    // the reward; each other result is logged by name and ends there.
    layer().un().show(UnNetwork::rewardedPlacement, guarded(*this, [](adsManager& m, UnShowResult result) {
        const std::string name = unShowResultName(result);
        Log::debug(name);
        if (result != UnShowResult::Finished) return Log::debug("No award given. Result was :: " + name);
        Log::debug("Watched full Video . Result was :: " + name);
        m.GrantRewards();
    }));
}

// AM is preferred and UN is the fallback. No AM load is requested here; ShowAMVideoAd is the one
// that does so.
void adsManager::ShowRewardedVideoAd() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) return rewardBasedVideo->show();
    ShowRewardedUNADS();
}

void adsManager::ShowAMVideoAd() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) return rewardBasedVideo->show();
    // The video is loaded for a later call. Unlike ShowAMInterstitial, no waiting flag is raised,
    // so it does not start by itself when the load completes.
    RequestRewardBasedVideo();
}

void adsManager::ShowFBRewardedVideo() {
    if (!isLoaded) return;
    if (rewardedVideoAdFB) rewardedVideoAdFB->show();
    // Stays false until the next load succeeds; the closed callback starts that load.
    isLoaded = false;
}

// The game gives IS only its app key; it has no rewarded placement of IS to show.
void adsManager::showISRewardedAd() {}

bool adsManager::rewardedVideoShowing() const {
    // Asks the layer for what is on screen now instead of keeping flags per network; an empty list
    // gives false.
    const std::vector<ShownAd> shown = layer().showing();
    return std::any_of(shown.begin(), shown.end(), [](const ShownAd& ad) { return ad.format == AdFormat::RewardedVideo; });
}

// The reward paths of AM, UN and FB all end here. The line is logged even when no rewardEarned
// function is set.
void adsManager::GrantRewards() {
    Log::debug("==============  Reward  ===============");
    if (rewardEarned) rewardEarned();
}

// --- others ------------------------------------------------------------------------------------------------

void adsManager::destroyInterstitailAd() {
    if (myInterstitialAd) myInterstitialAd->destroy();
}

void adsManager::nextScene() { SceneManager::of(world()).loadScene(1); }

// Multiplies by the density factor: with a factor of 3, a size of 50 becomes 150 pixels. A factor
// of 0 gives 0.
int adsManager::bannerSizeToPixels(int size) { return size * adDensityFactor(world().screen().dpi); }

int adsManager::pixelsToBannerSize(int size) {
    const int factor = adDensityFactor(world().screen().dpi);
    // Integer division by zero is undefined behaviour, so this case must leave before the division
    // below.
    if (factor == 0) {
        Log::error("adsManager: a screen density of " + std::to_string(world().screen().dpi) +
                   " dots per inch has no banner size units; 0 is returned");
        return 0;
    }
    // The remainder is dropped, so converting there and back may lose pixels: with a factor of 3,
    // 155 pixels give 51, which converts back to 153.
    return size / factor;
}

// --- analytics ---------------------------------------------------------------------------------------------

void adsManager::LogEvent(std::string name) {
    // An exception from the analytics service stops here, so reporting an event cannot interrupt
    // the game. Its text is logged only with isDebugLog set; otherwise the failure is silent. The
    // success line follows record, so it appears only if that call returned.
    try {
        analytics().record(name);
        if (isDebugLog) Log::debug("Logging an Event: " + name);
    } catch (const std::exception& e) {
        if (isDebugLog) Log::debug(std::string("Exception Generated") + e.what());
    }
}

// Handles failure like the overload above, but is not registered as an operation, so it can be
// reached from code only.
void adsManager::LogEvent(std::string name, std::string parameterName, std::string parameterValue) {
    try {
        analytics().record(name, parameterName, parameterValue);
        if (isDebugLog) Log::debug("Logging an Event: " + name + " | " + parameterName + " | " + parameterValue);
    } catch (const std::exception& e) {
        if (isDebugLog) Log::debug(std::string("Exception Generated") + e.what());
    }
}

void adsManager::AnalyticsInitialization() {
    if (isDebugLog) Log::debug("Checking the analytics service.");
    // The answer comes through a callback, guarded because the manager may be gone by then.
    // LogEvent does not look at dependencyStatus, so events are passed on before the answer too.
    analytics().checkDependencies(guarded(*this, [](adsManager& m, int status) { m.dependenciesChecked(status); }));
}

void adsManager::dependenciesChecked(int status) {
    // Stored before the test, so a failing code can still be read from the field. On such a code
    // the method leaves without enabling collection or setting the user's properties.
    dependencyStatus = status;
    AnalyticsSink& service = analytics();
    if (status != analyticsAvailable) {
        if (isDebugLog)
            Log::error(std::string("Could not resolve all analytics dependencies: ") + analyticsStatusName(status));
        return;
    }
    if (isDebugLog) Log::debug("Enabling data collection.");
    service.setCollectionEnabled(true);
    if (isDebugLog) Log::debug("Set user properties.");
    service.setUserProperty(signUpMethodProperty, service.settings().signUpMethod);
    service.setUserId(service.settings().userId);
    service.setVisitTimeout(0, visitTimeoutMinutes, 0);
}

} // namespace vellorin
