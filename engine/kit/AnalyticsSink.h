// The analytics service: an SQLite store of the game's events (time, run id, visit, user id, the screen it
// came from, event name and an optional parameter name and value) and of the screens (scenes) the player saw.
// It starts in memory; the front points it at "analytics.db" beside the saved preferences with setFile, and
// what was recorded before moves along. A store that cannot be used is reported and recording goes on in
// memory.
//
// The service keeps its own state: whether data collection is on (it is until switched off), user
// properties, the user id and the visit timeout (a pause longer than it starts a new visit). Its dependency
// check answers on a later frame with a status code (0: available), as content/ads/analytics.json says.
// readAnalytics reads a store back (tests, the command line).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Service.h"

namespace vellorin {

class World;

struct AnalyticsEvent {
    std::int64_t timeMs = 0; // wall clock, milliseconds since 1970-01-01 UTC
    std::string runId;       // one per sink, so the events of one run of the game group together
    std::string name;
    std::string parameterName; // empty for an event without a parameter
    std::string parameterValue;
    int visit = 1;             // counts up within a run each time the visit timeout passes without a report
    std::string userId;        // as set when the event came in
    std::string screen;        // the scene on screen when it came in
    int screenView = 0;        // which screen view of the run that was (1 for the first scene shown)
    bool operator==(const AnalyticsEvent&) const = default;
};

struct AnalyticsScreen {
    std::int64_t timeMs = 0;
    std::string runId;
    std::string scene;
    int buildIndex = -1;
    int view = 0; // counts the screens of the run from 1
    bool operator==(const AnalyticsScreen&) const = default;
};

struct AnalyticsRead {
    std::vector<AnalyticsEvent> events;   // oldest first
    std::vector<AnalyticsScreen> screens; // oldest first
    std::string error;                    // empty when the store was read
};

// What the service was asked to do and refused: an event without a name, a write the store would not take.
struct AnalyticsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct AnalyticsSettings {
    int checkStatus = 0;        // what the dependency check answers; 0 is available
    float checkSeconds = 0.25f; // real seconds the check takes
    // The game's fixed values for the start-up: the sign-up method provider and the user id.
    std::string signUpMethod = "offline";
    std::string userId = "vellorin-player";

    // Reads the file; a missing one leaves the defaults, a bad value is logged with the file and key.
    static AnalyticsSettings load(const std::filesystem::path& file);
};

// The file name the front uses, in the same folder as the saved preferences.
inline constexpr const char* analyticsFileName = "analytics.db";

// The status codes of the dependency check.
const char* analyticsStatusName(int status);
inline constexpr int analyticsAvailable = 0;
inline constexpr int analyticsUnavailable = 7; // unavailable for a reason of its own, or not checked yet

class AnalyticsSink : public Service {
public:
    using Clock = std::function<std::int64_t()>; // milliseconds since 1970-01-01 UTC

    // The world's service; a new one reads ads/analytics.json from the scene manager's content folder.
    static AnalyticsSink& of(World& world);
    explicit AnalyticsSink(AnalyticsSettings settings = {});
    ~AnalyticsSink() override;
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    // Continues in the SQLite file (its folders created as needed), taking along what is stored so far. A file
    // that is damaged or another program's is reported, moved aside and replaced by a fresh store, never altered.
    // False, with the reason logged, when the file cannot be used; the current store then stays.
    bool setFile(const std::filesystem::path& file);
    // Empty while in memory.
    const std::filesystem::path& file() const { return file_; }
    const std::string& runId() const { return runId_; }
    const AnalyticsSettings& settings() const { return settings_; }
    void configure(AnalyticsSettings settings) { settings_ = std::move(settings); }
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // Stores an event; throws AnalyticsError when it is refused. With collection off it is dropped.
    void record(std::string_view name);
    void record(std::string_view name, std::string_view parameterName, std::string_view parameterValue);
    void recordScreen(std::string_view scene, int buildIndex);
    // Everything in the store, of this run and of earlier ones.
    std::vector<AnalyticsEvent> events() const;
    std::vector<AnalyticsScreen> screens() const;

    // Starts the dependency check; `done` hears the status on the frame the check ends.
    void checkDependencies(std::function<void(int status)> done);
    bool checking() const { return static_cast<bool>(checkDone_); }
    void setCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
    bool collectionEnabled() const { return collectionEnabled_; }
    void setUserProperty(const std::string& name, const std::string& value) { userProperties_[name] = value; }
    const std::map<std::string, std::string>& userProperties() const { return userProperties_; }
    void setUserId(const std::string& id) { userId_ = id; }
    const std::string& userId() const { return userId_; }
    void setVisitTimeout(int hours, int minutes, int seconds);
    std::int64_t visitTimeoutSeconds() const { return visitTimeoutSeconds_; }
    int visit() const { return visit_; }

    void sampleInput(World& world) override;
    void sceneLoaded(World& world) override;

private:
    struct Store;
    int visitAt(std::int64_t timeMs);
    void storeFailed(const std::string& why);
    void storeWorks();

    std::unique_ptr<Store> store_;
    std::filesystem::path file_;
    std::string runId_;
    AnalyticsSettings settings_;
    Clock clock_;
    bool collectionEnabled_ = true;
    std::map<std::string, std::string> userProperties_;
    std::string userId_;
    std::int64_t visitTimeoutSeconds_ = 10 * 60;
    int visit_ = 1;
    std::int64_t lastReportMs_ = -1;
    std::string screen_;
    int screenViews_ = 0;
    std::function<void(int)> checkDone_;
    float checkLeft_ = 0.0f;
    bool storeFailing_ = false;
};

AnalyticsRead readAnalytics(const std::filesystem::path& file);

} // namespace vellorin
