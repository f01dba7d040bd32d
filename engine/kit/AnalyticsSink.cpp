#include "engine/kit/AnalyticsSink.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL,"
    " run TEXT NOT NULL, name TEXT NOT NULL)";
constexpr const char* kInsert = "INSERT INTO events(time_ms, run, name) VALUES(?1, ?2, ?3)";
constexpr const char* kSelect = "SELECT time_ms, run, name FROM events ORDER BY id";
constexpr int kBusyTimeoutMs = 1000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

[[noreturn]] void fail(sqlite3* db, int rc) { throw std::runtime_error(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)); }

void exec(sqlite3* db, const char* sql) {
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) fail(db, rc);
}

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr); rc != SQLITE_OK) fail(db, rc);
    return Statement(raw);
}

Database open(const std::string& where, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(where.c_str(), &raw, flags, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) fail(raw, rc);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

std::string text(sqlite3_stmt* statement, int column) {
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return chars ? std::string(chars, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

std::vector<AnalyticsEvent> selectAll(sqlite3* db) {
    std::vector<AnalyticsEvent> events;
    const Statement select = prepare(db, kSelect);
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW)
        events.push_back({sqlite3_column_int64(select.get(), 0), text(select.get(), 1), text(select.get(), 2)});
    if (rc != SQLITE_DONE) fail(db, rc);
    return events;
}

void insert(sqlite3* db, const AnalyticsEvent& event) {
    const Statement statement = prepare(db, kInsert);
    sqlite3_bind_int64(statement.get(), 1, event.timeMs);
    sqlite3_bind_text(statement.get(), 2, event.runId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement.get(), 3, event.name.c_str(), -1, SQLITE_TRANSIENT);
    if (const int rc = sqlite3_step(statement.get()); rc != SQLITE_DONE) fail(db, rc);
}

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Not drawn from the world's generator: that one belongs to the game and must repeat run for run.
std::string newRunId() {
    std::random_device device;
    const auto bits = (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                      static_cast<std::uint64_t>(nowMs());
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(bits));
    return out;
}

} // namespace

struct AnalyticsSink::Store {
    Database db;
};

AnalyticsSink& AnalyticsSink::of(World& world) {
    if (auto* existing = world.service<AnalyticsSink>()) return *existing;
    return world.addService(std::make_unique<AnalyticsSink>());
}

AnalyticsSink::AnalyticsSink() : store_(std::make_unique<Store>()), runId_(newRunId()) {
    try {
        store_->db = open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        exec(store_->db.get(), kSchema);
    } catch (const std::exception& e) {
        Log::error(std::string("analytics: no store in memory: ") + e.what());
        store_->db.reset();
    }
}

AnalyticsSink::~AnalyticsSink() = default;

bool AnalyticsSink::setFile(const std::filesystem::path& file) {
    try {
        std::error_code ignored;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
        Database db = open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        exec(db.get(), kSchema);
        const std::vector<AnalyticsEvent> carried = store_->db ? selectAll(store_->db.get()) : std::vector<AnalyticsEvent>{};
        exec(db.get(), "BEGIN IMMEDIATE");
        try {
            for (const AnalyticsEvent& event : carried) insert(db.get(), event);
            exec(db.get(), "COMMIT");
        } catch (...) {
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        store_->db = std::move(db);
        file_ = file;
        return true;
    } catch (const std::exception& e) {
        Log::error("analytics: cannot use " + file.string() + ": " + e.what());
        return false;
    }
}

void AnalyticsSink::record(std::string_view name) {
    if (!store_->db) return;
    try {
        insert(store_->db.get(), {nowMs(), runId_, std::string(name)});
    } catch (const std::exception& e) {
        Log::error("analytics: event \"" + std::string(name) + "\" dropped: " + e.what());
    }
}

std::vector<AnalyticsEvent> AnalyticsSink::events() const {
    if (!store_->db) return {};
    try {
        return selectAll(store_->db.get());
    } catch (const std::exception& e) {
        Log::error(std::string("analytics: cannot read the store: ") + e.what());
        return {};
    }
}

AnalyticsRead readAnalytics(const std::filesystem::path& file) {
    AnalyticsRead read;
    try {
        const Database db = open(file.string(), SQLITE_OPEN_READONLY);
        read.events = selectAll(db.get());
    } catch (const std::exception& e) {
        read.error = file.string() + ": " + e.what();
    }
    return read;
}

} // namespace vellorin
