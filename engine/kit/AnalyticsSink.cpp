/*
 * Writes events and scene views to an SQLite database and reads them back, in memory at first and
 * in a file once setFile has succeeded. The sink owns one connection; a new file is opened,
 * checked, brought up to the current schema and filled with the rows held so far before it takes
 * over. record and recordScreen share the clock, visit counter and current screen, so a scene must
 * be recorded before the events that should carry its name. SQLite errors become AnalyticsError
 * through fail, and damage becomes DamagedStore, which openOurs answers by moving the file aside.
 */
#include "engine/kit/AnalyticsSink.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/prefs/SqliteFile.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneManager.h"

namespace vellorin {
namespace {

// Holds just the four columns of the first format. createSchema adds the others one by one, so new
// and old files reach the same layout by the same path.
constexpr const char* kEventsTable =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL,"
    " run TEXT NOT NULL, name TEXT NOT NULL)";
// Columns added since the first stores were written; older files get them on opening.
constexpr const char* kEventColumns[][2] = {{"param_name", "TEXT NOT NULL DEFAULT ''"},
                                            {"param_value", "TEXT NOT NULL DEFAULT ''"},
                                            {"visit", "INTEGER NOT NULL DEFAULT 1"},
                                            {"user", "TEXT NOT NULL DEFAULT ''"},
                                            {"screen", "TEXT NOT NULL DEFAULT ''"},
                                            {"screen_view", "INTEGER NOT NULL DEFAULT 0"}};
constexpr const char* kScreensTable =
    "CREATE TABLE IF NOT EXISTS screens(id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL,"
    " run TEXT NOT NULL, scene TEXT NOT NULL, build_index INTEGER NOT NULL, view INTEGER NOT NULL)";
// The placeholders follow the bind calls in insert: ?1 is timeMs and ?9 is screenView. The id is
// left out, so SQLite assigns it and ORDER BY id gives the rows back oldest first.
constexpr const char* kInsertEvent =
    "INSERT INTO events(time_ms, run, name, param_name, param_value, visit, user, screen, screen_view)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
// selectEvents reads these columns by position, so a change of order here has to be made in its
// loop and in its query for old stores as well.
constexpr const char* kSelectEvents =
    "SELECT time_ms, run, name, param_name, param_value, visit, user, screen, screen_view FROM events ORDER BY id";
constexpr const char* kInsertScreen =
    "INSERT INTO screens(time_ms, run, scene, build_index, view) VALUES(?1, ?2, ?3, ?4, ?5)";
constexpr const char* kSelectScreens = "SELECT time_ms, run, scene, build_index, view FROM screens ORDER BY id";
// Marks the file as ours, as the saved preferences are marked, so a foreign database is never altered.
constexpr int kApplicationId = 0x564c5241; // "VLRA"
// What every store of ours has held since the first format.
constexpr const char* kCoreColumns[] = {"id", "time_ms", "run", "name"};

using sqlite::Database;
using sqlite::Statement;

// A file that is not a store of ours, or a damaged one: moved aside rather than altered or given up on.
struct DamagedStore : AnalyticsError {
    using AnalyticsError::AnalyticsError;
};

// Handed to the sqlite helpers as their error handler and called directly after a failed step.
// Without a connection there is no message to ask for, so the text comes from the code alone. The
// type thrown decides what openOurs does: DamagedStore moves the file aside, a plain
// AnalyticsError leaves it in place.
[[noreturn]] void fail(sqlite3* db, int rc) {
    const std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (sqlite::isDamage(rc)) throw DamagedStore(why);
    throw AnalyticsError(why);
}

void exec(sqlite3* db, const char* sql) { sqlite::exec(db, sql, fail); }

Statement prepare(sqlite3* db, const char* sql) { return sqlite::prepare(db, sql, fail); }

Database open(const std::string& where, int flags) { return sqlite::open(where, flags, fail); }

std::string text(sqlite3_stmt* statement, int column) { return sqlite::columnText(statement, column); }

void bind(sqlite3_stmt* statement, int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not outlive this call.
    sqlite3_bind_text(statement, index, value.c_str(), -1, SQLITE_TRANSIENT);
}

std::set<std::string> columnsOf(sqlite3* db, const char* table) {
    std::set<std::string> columns;
    const Statement info = prepare(db, (std::string("PRAGMA table_info(") + table + ")").c_str());
    while (sqlite3_step(info.get()) == SQLITE_ROW) columns.insert(text(info.get(), 1));
    return columns;
}

long long queryNumber(sqlite3* db, const char* sql) { return sqlite::queryNumber(db, sql, fail); }

std::set<std::string> tablesOf(sqlite3* db) {
    std::set<std::string> tables;
    const Statement list = prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (sqlite3_step(list.get()) == SQLITE_ROW) tables.insert(text(list.get(), 0));
    return tables;
}

// Ours when marked so; an unmarked file is ours only when empty or holding just our tables with the columns
// of the first format (stores written before the mark).
void checkIdentity(sqlite3* db) {
    // Comes first, so that the mark and the table list are not read from a file whose pages are
    // already broken.
    if (const std::string verdict = sqlite::quickCheck(db, fail); verdict != "ok")
        throw DamagedStore("integrity check failed: " + verdict);
    // SQLite reports 0 for a database that was never marked, so 0 leads on to the look at the
    // tables, while another number belongs to some other program.
    const long long application = queryNumber(db, "PRAGMA application_id");
    if (application == kApplicationId) return;
    if (application != 0) throw DamagedStore("application_id " + std::to_string(application) + " is another program's");
    const std::set<std::string> tables = tablesOf(db);
    const std::set<std::string> columns = columnsOf(db, "events");
    // An empty file passes both this loop and the next test. A file holding just a screens table
    // passes this loop but fails below on "id", since its events table has no columns.
    for (const std::string& table : tables)
        if (table != "events" && table != "screens") throw DamagedStore("it holds a table \"" + table + "\" of another program");
    if (tables.empty()) return;
    for (const char* column : kCoreColumns)
        if (!columns.count(column)) throw DamagedStore(std::string("its events table has no column \"") + column + "\"");
}

// Can be run again on a current store, where it adds nothing. On a file of the first format it
// adds the six later columns and the screens table. Call it only after checkIdentity or on a new
// file, because its first statement marks the file as ours.
void createSchema(sqlite3* db) {
    exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    exec(db, kEventsTable);
    const std::set<std::string> have = columnsOf(db, "events");
    // SQLite accepts a NOT NULL column in ALTER TABLE only with a default that is not null, so
    // each type in the list carries one; existing rows then read as that default.
    for (const auto& [column, type] : kEventColumns)
        if (!have.count(column))
            exec(db, (std::string("ALTER TABLE events ADD COLUMN ") + column + " " + type).c_str());
    exec(db, kScreensTable);
}

// A store written before screens were kept has no such table; it reads as no screens.
bool hasTable(sqlite3* db, const char* table) { return !columnsOf(db, table).empty(); }

std::vector<AnalyticsEvent> selectEvents(sqlite3* db) {
    std::vector<AnalyticsEvent> events;
    // A store of the first format, opened read-only, lacks the later columns; they read as their defaults.
    const bool current = columnsOf(db, "events").count("screen_view") > 0;
    // Testing for screen_view is enough because it is the last column createSchema adds. Both
    // queries return nine columns in the same order, so one loop reads either layout.
    const Statement select = prepare(
        db, current ? kSelectEvents : "SELECT time_ms, run, name, '', '', 1, '', '', 0 FROM events ORDER BY id");
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        events.push_back({sqlite3_column_int64(row, 0), text(row, 1), text(row, 2), text(row, 3), text(row, 4),
                          sqlite3_column_int(row, 5), text(row, 6), text(row, 7), sqlite3_column_int(row, 8)});
    }
    // The loop also ends on an error. Throwing here keeps a half-read list from passing for the
    // whole store, which matters when setFile is about to copy it.
    if (rc != SQLITE_DONE) fail(db, rc);
    return events;
}

std::vector<AnalyticsScreen> selectScreens(sqlite3* db) {
    std::vector<AnalyticsScreen> screens;
    if (!hasTable(db, "screens")) return screens;
    const Statement select = prepare(db, kSelectScreens);
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        screens.push_back({sqlite3_column_int64(row, 0), text(row, 1), text(row, 2), sqlite3_column_int(row, 3),
                           sqlite3_column_int(row, 4)});
    }
    if (rc != SQLITE_DONE) fail(db, rc);
    return screens;
}

// Prepared anew for each row. Inside setFile the row joins the open transaction; from record it is
// committed on its own.
void insert(sqlite3* db, const AnalyticsEvent& event) {
    const Statement statement = prepare(db, kInsertEvent);
    sqlite3_bind_int64(statement.get(), 1, event.timeMs);
    bind(statement.get(), 2, event.runId);
    bind(statement.get(), 3, event.name);
    bind(statement.get(), 4, event.parameterName);
    bind(statement.get(), 5, event.parameterValue);
    sqlite3_bind_int(statement.get(), 6, event.visit);
    bind(statement.get(), 7, event.userId);
    bind(statement.get(), 8, event.screen);
    sqlite3_bind_int(statement.get(), 9, event.screenView);
    if (const int rc = sqlite3_step(statement.get()); rc != SQLITE_DONE) fail(db, rc);
}

void insert(sqlite3* db, const AnalyticsScreen& screen) {
    const Statement statement = prepare(db, kInsertScreen);
    sqlite3_bind_int64(statement.get(), 1, screen.timeMs);
    bind(statement.get(), 2, screen.runId);
    bind(statement.get(), 3, screen.scene);
    sqlite3_bind_int(statement.get(), 4, screen.buildIndex);
    sqlite3_bind_int(statement.get(), 5, screen.view);
    if (const int rc = sqlite3_step(statement.get()); rc != SQLITE_DONE) fail(db, rc);
}

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Not drawn from the world's generator: that one belongs to the game and must repeat run for run.
std::string newRunId() {
    std::random_device device;
    // The first draw fills the upper 32 bits and the second the lower 32, then the time is mixed
    // in, so runs still differ by their start time if the device repeats its numbers.
    const auto bits = (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                      static_cast<std::uint64_t>(nowMs());
    // Sixteen hex digits and the terminator. Leading zeros are kept, so 0x2a becomes
    // "000000000000002a" and all ids have the same length.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(bits));
    return out;
}

// Judges each key by itself: a bad or unknown one is logged and leaves the value already in out,
// and the keys after it are still read.
void readSettings(const std::string& file, const nlohmann::json& document, AnalyticsSettings& out) {
    auto bad = [&](const std::string& key, const char* what) {
        Log::error("analytics settings: " + file + ": " + key + ": " + what);
    };
    if (!document.is_object()) return bad("(top)", "expected an object");
    for (const auto& [key, value] : document.items()) {
        // The range matches the table in analyticsStatusName; 8 is logged and the default stays.
        if (key == "checkStatus") {
            if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 7)
                bad(key, "expected a status code from 0 to 7");
            else out.checkStatus = value.get<int>();
        } else if (key == "checkSeconds") {
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0)
                bad(key, "expected a number of seconds, 0 or more");
            else out.checkSeconds = value.get<float>();
        } else if (key == "signUpMethod" || key == "userId") {
            if (!value.is_string()) bad(key, "expected a string");
            else (key == "userId" ? out.userId : out.signUpMethod) = value.get<std::string>();
        } else {
            bad(key, "unknown setting");
        }
    }
}

// Under a name never used before, with its journal files, so an earlier damaged file is never replaced.
std::filesystem::path moveAside(const std::filesystem::path& file) {
    const std::filesystem::path target = sqlite::freeAsideName(file);
    // With an error code the failed rename does not throw a filesystem error; it is turned into an
    // AnalyticsError, which setFile logs before returning false.
    std::error_code error;
    std::filesystem::rename(file, target, error);
    if (error) throw AnalyticsError("it could not be moved aside: " + error.message());
    // SQLite finds a journal by the database's name, so one left behind would be taken for the
    // fresh file's own.
    sqlite::moveJournals(file, target);
    return target;
}

// A missing file is created empty and passes the identity check as a new store. Failures other
// than damage, such as a locked file, leave this function without the file being moved.
Database openOurs(const std::filesystem::path& file) {
    try {
        Database db = open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // Has to run before createSchema, which writes to the file; in the other order a foreign
        // database would be altered before it was recognised.
        checkIdentity(db.get());
        createSchema(db.get());
        return db;
    } catch (const DamagedStore& damage) {
        // The connection opened in the try block has been closed by now, so the file is not held
        // open by us during the rename.
        const std::filesystem::path aside = moveAside(file);
        Log::error("analytics: " + file.string() + " is not an analytics store of this game (" + damage.what() +
                   "); moved it aside to " + aside.string() + " and started a fresh one");
    }
    // No identity check this time, since the old file is out of the way and this one starts empty.
    // An error here goes up to setFile.
    Database db = open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    createSchema(db.get());
    return db;
}

} // namespace

const char* analyticsStatusName(int status) {
    static constexpr const char* names[] = {"available", "disabled", "damaged", "missing",
                                            "not permitted", "updating", "needs an update", "unavailable"};
    return status >= 0 && status < 8 ? names[status] : "unknown";
}

// Does not throw for a missing or malformed file. If parsing fails, no setting has been touched
// yet and the defaults are returned.
AnalyticsSettings AnalyticsSettings::load(const std::filesystem::path& file) {
    AnalyticsSettings settings;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return settings;
    try {
        readSettings(file.string(), readJsonFile(file), settings);
    } catch (const ContentError& e) {
        Log::error(std::string("analytics settings: ") + e.what());
    }
    return settings;
}

// Keeps the SQLite types out of the header. db is null when the store in memory could not be made,
// so test it before use.
struct AnalyticsSink::Store {
    Database db;
};

// The settings file is read only when the service is created. Without a scene manager at that
// moment the defaults are used, and a scene manager added later changes nothing.
AnalyticsSink& AnalyticsSink::of(World& world) {
    if (auto* existing = world.service<AnalyticsSink>()) return *existing;
    AnalyticsSettings settings;
    if (auto* scenes = world.service<SceneManager>())
        settings = AnalyticsSettings::load(scenes->contentRoot() / "ads" / "analytics.json");
    return world.addService(std::make_unique<AnalyticsSink>(std::move(settings)));
}

AnalyticsSink::AnalyticsSink(AnalyticsSettings settings)
    : store_(std::make_unique<Store>()), runId_(newRunId()), settings_(std::move(settings)), clock_(nowMs) {
    try {
        store_->db = open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        createSchema(store_->db.get());
    } catch (const std::exception& e) {
        Log::error(std::string("analytics: no store in memory: ") + e.what());
        // The database may have opened and then failed in createSchema; dropping it leaves null as
        // the one sign of "no store". setFile can still supply a working one later.
        store_->db.reset();
    }
}

// Defined here because unique_ptr needs the complete Store type to delete it.
AnalyticsSink::~AnalyticsSink() = default;

bool AnalyticsSink::setFile(const std::filesystem::path& given) {
    // Absolute, so that no name is ever read by SQLite as a URI or one of its special names.
    const std::filesystem::path file = std::filesystem::absolute(given);
    try {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        Database db = openOurs(file);
        std::vector<AnalyticsEvent> events;
        std::vector<AnalyticsScreen> screens;
        // Without a current store there is nothing to carry over, but the file can still be taken
        // into use.
        if (store_->db) {
            events = selectEvents(store_->db.get());
            screens = selectScreens(store_->db.get());
        }
        // Takes the write lock at once, so a file another process is writing to fails before any
        // row is copied. One transaction means that either all carried rows arrive or none do.
        exec(db.get(), "BEGIN IMMEDIATE");
        try {
            for (const AnalyticsEvent& event : events) insert(db.get(), event);
            for (const AnalyticsScreen& screen : screens) insert(db.get(), screen);
            exec(db.get(), "COMMIT");
        } catch (...) {
            // Calls SQLite directly because our exec would throw if the rollback failed and so
            // hide the error that caused it.
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        // The switch comes last: until here a failure leaves the old store and file_ as they were.
        // The assignment closes the previous connection.
        store_->db = std::move(db);
        file_ = file;
        return true;
    } catch (const std::exception& e) {
        Log::error("analytics: cannot use " + file.string() + ": " + e.what());
        return false;
    }
}

// A report after a quiet spell longer than the visit timeout opens the next visit.
int AnalyticsSink::visitAt(std::int64_t timeMs) {
    // A negative lastReportMs_ means no report yet, so the first one stays in visit 1. With the
    // default 600 seconds, a gap of 600000 ms keeps the visit and 600001 ms opens the next; a gap
    // of several hours still adds just one.
    if (lastReportMs_ >= 0 && timeMs - lastReportMs_ > visitTimeoutSeconds_ * 1000) ++visit_;
    lastReportMs_ = timeMs;
    return visit_;
}

void AnalyticsSink::record(std::string_view name) { record(name, "", ""); }

void AnalyticsSink::record(std::string_view name, std::string_view parameterName, std::string_view parameterValue) {
    // The arguments are checked before the collection switch, so a wrong call is refused even
    // while collection is off.
    if (name.empty()) throw AnalyticsError("an event needs a name");
    if (parameterName.empty() && !parameterValue.empty())
        throw AnalyticsError("event \"" + std::string(name) + "\": a parameter value needs a parameter name");
    // Leaves before visitAt, so a dropped event does not prolong the visit.
    if (!collectionEnabled_) return;
    if (!store_->db) throw AnalyticsError("no store");
    // Read once, so the stored time and the visit are worked out from the same moment.
    const std::int64_t time = clock_();
    try {
        insert(store_->db.get(), {time, runId_, std::string(name), std::string(parameterName),
                                  std::string(parameterValue), visitAt(time), userId_, screen_, screenViews_});
    } catch (const AnalyticsError& e) {
        // The log hears of it once, but each caller still gets the exception for its own event.
        storeFailed(e.what());
        throw;
    }
    storeWorks();
}

// Said once while the store keeps refusing, not once per event.
void AnalyticsSink::storeFailed(const std::string& why) {
    if (!storeFailing_)
        Log::error("analytics: events are not being stored" + (file_.empty() ? "" : " in " + file_.string()) + ": " + why);
    storeFailing_ = true;
}

// Logs only on the change from failing to working, and rearms storeFailed for the next fault.
void AnalyticsSink::storeWorks() {
    if (storeFailing_) Log::info("analytics: events are being stored again");
    storeFailing_ = false;
}

// Events that follow belong to this screen, whether or not the screen itself is stored.
void AnalyticsSink::recordScreen(std::string_view scene, int buildIndex) {
    screen_ = std::string(scene);
    ++screenViews_;
    if (!collectionEnabled_ || !store_->db) return;
    try {
        const std::int64_t time = clock_();
        // The result is not needed, as a screen row has no visit, but the call counts the screen
        // as a report: it ends the quiet spell and may open the next visit for the events that
        // follow.
        visitAt(time);
        insert(store_->db.get(), AnalyticsScreen{time, runId_, screen_, buildIndex, screenViews_});
        storeWorks();
    } catch (const std::exception& e) {
        // Unlike record, this does not rethrow, so a refused write does not disturb the scene load
        // that led here.
        storeFailed(e.what());
    }
}

// Gives an empty list both for an empty store and for one that cannot be read; only the log tells
// them apart. readAnalytics hands the error to its caller instead.
std::vector<AnalyticsEvent> AnalyticsSink::events() const {
    if (!store_->db) return {};
    try {
        return selectEvents(store_->db.get());
    } catch (const std::exception& e) {
        Log::error(std::string("analytics: cannot read the store: ") + e.what());
        return {};
    }
}

std::vector<AnalyticsScreen> AnalyticsSink::screens() const {
    if (!store_->db) return {};
    try {
        return selectScreens(store_->db.get());
    } catch (const std::exception& e) {
        Log::error(std::string("analytics: cannot read the store: ") + e.what());
        return {};
    }
}

// A second call while a check is running replaces its callback, which is then not called, and
// starts the wait again.
void AnalyticsSink::checkDependencies(std::function<void(int status)> done) {
    checkDone_ = std::move(done);
    checkLeft_ = settings_.checkSeconds;
}

void AnalyticsSink::setVisitTimeout(int hours, int minutes, int seconds) {
    // Widened to 64 bits before multiplying, so large hours do not overflow. 0 hours, 30 minutes
    // and 15 seconds give (0 * 60 + 30) * 60 + 15 = 1815. A negative total becomes 0, and then any
    // later millisecond opens a new visit.
    visitTimeoutSeconds_ = std::max<std::int64_t>(0, (static_cast<std::int64_t>(hours) * 60 + minutes) * 60 + seconds);
}

// The check answers on a frame of its own, never inside the call that started it.
void AnalyticsSink::sampleInput(World& world) {
    if (!checkDone_) return;
    // With 0.25 seconds to wait and frames of 0.1, the rest goes 0.15, 0.05, -0.05 and the third
    // frame answers. A wait of 0 is answered at the next call.
    checkLeft_ -= world.time().unscaledDeltaTime;
    if (checkLeft_ > 0.0f) return;
    // Cleared before the call, so checking() is already false inside the callback and the callback
    // may start another check without it being wiped afterwards.
    std::function<void(int)> done = std::exchange(checkDone_, {});
    done(settings_.checkStatus);
}

void AnalyticsSink::sceneLoaded(World& world) {
    if (const auto* scenes = world.service<SceneManager>())
        recordScreen(scenes->activeSceneName(), scenes->activeSceneIndex());
}

// Opens read-only, so a missing file is an error rather than a new store, and an old layout is
// read without being upgraded. If the screens fail after the events were read, the events stay in
// the result beside the error.
AnalyticsRead readAnalytics(const std::filesystem::path& file) {
    AnalyticsRead read;
    try {
        const Database db = open(file.string(), SQLITE_OPEN_READONLY);
        read.events = selectEvents(db.get());
        read.screens = selectScreens(db.get());
    } catch (const std::exception& e) {
        read.error = file.string() + ": " + e.what();
    }
    return read;
}

} // namespace vellorin
