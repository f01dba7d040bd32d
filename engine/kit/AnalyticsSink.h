// Where the game's analytics events go: an SQLite store of (time, run id, event name) rows. It starts in
// memory; the desktop front points it at "analytics.db" beside the saved preferences with setFile, and what
// was recorded before moves along. A store that cannot be used is reported and recording goes on in memory:
// analytics never stops the game. readAnalytics reads a store back (tests, the command line).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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
    bool operator==(const AnalyticsEvent&) const = default;
};

struct AnalyticsRead {
    std::vector<AnalyticsEvent> events; // oldest first
    std::string error;                  // empty when the store was read
};

// The file name the front uses, in the same folder as the saved preferences.
inline constexpr const char* analyticsFileName = "analytics.db";

class AnalyticsSink : public Service {
public:
    static AnalyticsSink& of(World& world);
    AnalyticsSink();
    ~AnalyticsSink() override;
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    // Continues in the SQLite file (its folders created as needed), taking along what is stored so far.
    // False, with the reason logged, when the file cannot be used; the current store then stays.
    bool setFile(const std::filesystem::path& file);
    // Empty while in memory.
    const std::filesystem::path& file() const { return file_; }
    const std::string& runId() const { return runId_; }

    // Never fails toward the caller: a write that the store refuses is logged and dropped.
    void record(std::string_view name);
    // Everything in the store, of this run and of earlier ones.
    std::vector<AnalyticsEvent> events() const;

private:
    struct Store;
    std::unique_ptr<Store> store_;
    std::filesystem::path file_;
    std::string runId_;
};

AnalyticsRead readAnalytics(const std::filesystem::path& file);

} // namespace vellorin
