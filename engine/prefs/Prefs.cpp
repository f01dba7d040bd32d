#include "engine/prefs/Prefs.h"

#include "engine/base/Log.h"
#include "engine/prefs/SqliteFile.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <variant>

namespace vellorin {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours, so a foreign SQLite file dropped at our path is not mistaken for a store.
constexpr int kApplicationId = 0x564c524e; // "VLRN"
constexpr int kSchemaVersion = 1;

// IF NOT EXISTS: two copies of the game starting on a new file at once both end up with one table.
const std::string kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
    " ival INTEGER, sval TEXT);"
    "PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
    "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
    "COMMIT;";
constexpr const char* kSelectAll = "SELECT key, kind, ival, sval FROM prefs";
// ON CONFLICT needs the key to be unique, so preparing it also checks the table's layout.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4)"
    " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, sval = excluded.sval";

// The numbers stored in the kind column.
constexpr int kIntKind = 0;
constexpr int kStringKind = 1;

using StoredValue = std::variant<int, std::string>;

// Damaged files are moved aside; a newer version's file is never touched; anything else (locks,
// permissions, full disks) leaves the file alone because the file itself may be perfectly fine.
enum class Trouble { Damage, Newer, Access };

struct StoreError : std::runtime_error {
    StoreError(const std::string& what, Trouble kind) : std::runtime_error(what), trouble(kind) {}
    bool damaged() const { return trouble == Trouble::Damage; }
    Trouble trouble;
};

using sqlite::columnText;
using sqlite::Database;
using sqlite::Statement;

[[noreturn]] void fail(sqlite3* db, int rc) {
    throw StoreError(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc),
                     sqlite::isDamage(rc) ? Trouble::Damage : Trouble::Access);
}

void exec(sqlite3* db, const char* sql) { sqlite::exec(db, sql, fail); }

Statement prepare(sqlite3* db, const char* sql) { return sqlite::prepare(db, sql, fail); }

// Our own statements only fail to prepare with a plain error when the table is not what we made.
Statement prepareOurs(sqlite3* db, const char* sql) {
    try {
        return prepare(db, sql);
    } catch (const StoreError& e) {
        if ((sqlite3_errcode(db) & 0xff) != SQLITE_ERROR) throw;
        throw StoreError(std::string("unexpected table layout: ") + e.what(), Trouble::Damage);
    }
}

bool step(sqlite3* db, sqlite3_stmt* statement) { return sqlite::step(db, statement, fail); }

long long queryNumber(sqlite3* db, const char* sql) { return sqlite::queryNumber(db, sql, fail); }

void checkIntegrity(sqlite3* db) {
    if (const std::string verdict = sqlite::quickCheck(db, fail); verdict != "ok") throw StoreError("integrity check failed: " + verdict, Trouble::Damage);
}

// A file of ours from a later format: its rows may mean things this version cannot know.
void refuseNewer(long long application, long long version) {
    if (application == kApplicationId && version > kSchemaVersion)
        throw StoreError("it was saved by a newer version of the game (format " + std::to_string(version) +
                             ", this version reads " + std::to_string(kSchemaVersion) + ")",
                         Trouble::Newer);
}

[[noreturn]] void notOurs(long long application, long long version) {
    throw StoreError("not a preferences file of this game (application_id " + std::to_string(application) +
                         ", user_version " + std::to_string(version) + ")",
                     Trouble::Damage);
}

// An empty database (a brand-new or zero-length file) becomes ours; anything else must already be.
void adoptSchema(sqlite3* db) {
    const long long application = queryNumber(db, "PRAGMA application_id");
    const long long version = queryNumber(db, "PRAGMA user_version");
    if (application == kApplicationId && version == kSchemaVersion) return;
    refuseNewer(application, version);
    if (application == 0 && version == 0 && queryNumber(db, "SELECT count(*) FROM sqlite_master") == 0) {
        exec(db, kCreateSchema.c_str());
        return;
    }
    notOurs(application, version);
}

// Reading only: the file must already be ours, as it is.
void requireSchema(sqlite3* db) {
    const long long application = queryNumber(db, "PRAGMA application_id");
    const long long version = queryNumber(db, "PRAGMA user_version");
    if (application == kApplicationId && version == kSchemaVersion) return;
    refuseNewer(application, version);
    notOurs(application, version);
}

// None when the row's kind and type do not make a value of this game.
std::optional<StoredValue> readRow(sqlite3_stmt* row) {
    const int kind = sqlite3_column_int(row, 1);
    if (kind == kIntKind && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
    }
    if (kind == kStringKind && sqlite3_column_type(row, 3) == SQLITE_TEXT) return columnText(row, 3);
    return std::nullopt;
}

// SQLite reads a name starting with "file:" as a URI only when asked to; this one asks, for a file that is
// only ever read and that nothing else may be writing.
std::string immutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

std::string quotedKeys(const std::vector<std::string>& keys) {
    std::string list;
    for (const std::string& key : keys) list += (list.empty() ? "'" : ", '") + key + "'";
    return list;
}

void bindText(sqlite3* db, sqlite3_stmt* statement, int index, const std::string& text) {
    // Static binding is safe: the strings outlive the statement's step, and nullptr is SQLITE_STATIC.
    const int rc = sqlite3_bind_text64(statement, index, text.data(), text.size(), nullptr, SQLITE_UTF8);
    if (rc != SQLITE_OK) fail(db, rc);
}

fs::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    throw std::runtime_error("cannot find the home folder: HOME is unset and the user has no passwd entry");
}

} // namespace

fs::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "vellorin";
    return homeDir() / ".local" / "share" / "vellorin";
}

struct Prefs::Impl {
    std::optional<fs::path> file; // none for a memory store
    Database db;
    Statement upsert;
    std::map<std::string, StoredValue> values;
    std::set<std::string> dirty;
    std::optional<fs::path> aside;
    std::vector<std::string> dropped; // keys of rows that held no valid value
    Mode mode = Mode::Saving;
    std::optional<std::string> problem; // why values are not reaching the disk
    bool flushFailing = false;

    ~Impl() { flush(); }

    void open();
    std::optional<StoreError> tryConnect();
    void connect();
    void load();
    bool tryReadOnly(const StoreError& why);
    void connectReadOnly(const std::string& name, int flags);
    void carryOver(std::map<std::string, StoredValue> readable);
    bool moveAside(const StoreError& damage, std::size_t carried);
    void fallBackToMemory(const StoreError& problem);
    std::string where() const { return file ? file->string() : ":memory:"; }

    const StoredValue* find(const std::string& key) const;
    void set(const std::string& key, StoredValue value);
    void flush();
    void writeRow(const std::string& key, const StoredValue& value);
};

void Prefs::Impl::open() {
    std::optional<StoreError> trouble = tryConnect();
    if (trouble && trouble->damaged()) {
        std::map<std::string, StoredValue> readable = std::move(values);
        values.clear();
        if (moveAside(*trouble, readable.size())) {
            trouble = tryConnect();
            if (!trouble) carryOver(std::move(readable));
        }
    }
    if (trouble && trouble->trouble == Trouble::Access) {
        try {
            if (tryReadOnly(*trouble)) return;
        } catch (const StoreError& newer) {
            trouble = newer;
        }
    }
    if (trouble) fallBackToMemory(*trouble);
}

std::optional<StoreError> Prefs::Impl::tryConnect() {
    try {
        connect();
        return std::nullopt;
    } catch (const StoreError& e) {
        upsert.reset();
        db.reset();
        // Bad rows keep the readable values for the fresh store; any other damage leaves nothing to trust.
        if (!e.damaged() || dropped.empty()) values.clear();
        return e;
    }
}

// The rows that were readable go into the fresh store at once, so a crash now cannot lose them either.
void Prefs::Impl::carryOver(std::map<std::string, StoredValue> readable) {
    for (auto& [key, value] : readable) set(key, std::move(value));
    flush();
}

void Prefs::Impl::connect() {
    if (file) {
        std::error_code error;
        fs::create_directories(file->parent_path(), error);
        if (error) throw StoreError("cannot create its folder: " + error.message(), Trouble::Access);
    }
    db = sqlite::open(where(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, fail);
    // SQLite quietly opens a file it may not write read-only; saying so now beats a failed save later.
    if (sqlite3_db_readonly(db.get(), "main") == 1) throw StoreError("the file is read-only", Trouble::Access);
    checkIntegrity(db.get());
    adoptSchema(db.get());
    // WAL with full syncing: a commit that returned survives a killed process and a power cut.
    exec(db.get(), "PRAGMA journal_mode = WAL");
    exec(db.get(), "PRAGMA synchronous = FULL");
    upsert = prepareOurs(db.get(), kUpsert);
    load();
}

void Prefs::Impl::load() {
    const Statement select = prepareOurs(db.get(), kSelectAll);
    dropped.clear();
    while (step(db.get(), select.get())) {
        std::string key = columnText(select.get(), 0);
        if (std::optional<StoredValue> value = readRow(select.get())) values.insert_or_assign(std::move(key), std::move(*value));
        else dropped.push_back(std::move(key));
    }
    if (!dropped.empty())
        throw StoreError("the value stored for key " + quotedKeys(dropped) + " has no valid kind and type", Trouble::Damage);
}

// A folder or file that cannot be written still holds the player's progress: play with it, save nothing.
bool Prefs::Impl::tryReadOnly(const StoreError& why) {
    if (!file) return false;
    for (const auto& [name, flags] : {std::pair{where(), SQLITE_OPEN_READONLY},
                                      std::pair{immutableUri(*file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}}) {
        try {
            connectReadOnly(name, flags);
        } catch (const StoreError& e) {
            db.reset();
            values.clear();
            if (e.trouble == Trouble::Newer) throw;
            continue;
        }
        mode = Mode::ReadOnly;
        problem = "the saved data '" + where() + "' can be read but not written (" + why.what() + ")";
        Log::error("Preferences: " + *problem + "; playing with the saved values, progress will not be saved");
        return true;
    }
    return false;
}

void Prefs::Impl::connectReadOnly(const std::string& name, int flags) {
    db = sqlite::open(name, flags, fail);
    checkIntegrity(db.get());
    requireSchema(db.get());
    load();
}

bool Prefs::Impl::moveAside(const StoreError& damage, std::size_t carried) {
    // Never reuse a name: a rename would silently replace an earlier damaged file.
    const fs::path target = sqlite::freeAsideName(*file);
    std::error_code error;
    fs::rename(*file, target, error);
    if (error) {
        Log::error("Preferences file '" + where() + "' is not a readable store (" + damage.what() +
                   ") and could not be moved aside: " + error.message());
        return false;
    }
    sqlite::moveJournals(*file, target);
    aside = target;
    const std::string kept = dropped.empty() ? "" : " holding the " + std::to_string(carried) +
                                                        " values that could be read; dropped " + quotedKeys(dropped);
    Log::error("Preferences file '" + where() + "' is not a readable store (" + damage.what() +
               "); moved it aside to '" + target.string() + "' and started a fresh one" + kept);
    return true;
}

void Prefs::Impl::fallBackToMemory(const StoreError& trouble) {
    Log::error("Cannot use preferences file '" + where() + "' (" + trouble.what() +
               (trouble.trouble == Trouble::Newer ? "); the file is left as it is" : "") +
               "; preferences will not be saved this session");
    problem = "the saved data '" + where() + "' cannot be used (" + trouble.what() + ")";
    mode = Mode::MemoryOnly;
    file.reset();
    if (const std::optional<StoreError> memoryProblem = tryConnect())
        throw std::runtime_error(std::string("cannot open an in-memory preferences store: ") + memoryProblem->what());
}

const StoredValue* Prefs::Impl::find(const std::string& key) const {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

void Prefs::Impl::set(const std::string& key, StoredValue value) {
    if (const StoredValue* current = find(key); current && *current == value) return;
    values.insert_or_assign(key, std::move(value));
    dirty.insert(key);
}

void Prefs::Impl::flush() {
    if (dirty.empty() || mode != Mode::Saving) return;
    try {
        exec(db.get(), "BEGIN IMMEDIATE");
        for (const std::string& key : dirty) writeRow(key, values.at(key));
        exec(db.get(), "COMMIT");
        dirty.clear();
        if (flushFailing) Log::info("Preferences saved to '" + where() + "' again");
        flushFailing = false;
        problem.reset();
    } catch (const StoreError& e) {
        if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        // Said once: the game retries every frame, and a full disk stays full for a while.
        if (!flushFailing)
            Log::error("Could not save preferences to '" + where() + "' (" + e.what() +
                       "); keeping them in memory and trying again");
        flushFailing = true;
        problem = "progress cannot be saved to '" + where() + "' (" + e.what() + ")";
    }
}

void Prefs::Impl::writeRow(const std::string& key, const StoredValue& value) {
    sqlite3_stmt* statement = upsert.get();
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    bindText(db.get(), statement, 1, key);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, 2, kIntKind);
        sqlite3_bind_int(statement, 3, *number);
    } else {
        sqlite3_bind_int(statement, 2, kStringKind);
        bindText(db.get(), statement, 4, std::get<std::string>(value));
    }
    step(db.get(), statement);
    sqlite3_reset(statement);
}

Prefs::Prefs(const fs::path& file) : impl_(std::make_unique<Impl>()) {
    // Absolute, so a relative name can never be read by SQLite as one of its special names.
    impl_->file = fs::absolute(file);
    impl_->open();
}

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Prefs Prefs::inMemory() {
    auto impl = std::make_unique<Impl>();
    impl->open();
    return Prefs(std::move(impl));
}

Prefs::Prefs(Prefs&&) noexcept = default;
Prefs& Prefs::operator=(Prefs&&) noexcept = default;
Prefs::~Prefs() = default;

int Prefs::getInt(const std::string& key) const { return getInt(key, 0); }

int Prefs::getInt(const std::string& key, int fallback) const {
    const StoredValue* value = impl_->find(key);
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : fallback;
}

std::string Prefs::getString(const std::string& key) const {
    const StoredValue* value = impl_->find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string();
}

bool Prefs::hasKey(const std::string& key) const { return impl_->find(key) != nullptr; }

void Prefs::setInt(const std::string& key, int value) { impl_->set(key, value); }

void Prefs::setString(const std::string& key, const std::string& value) { impl_->set(key, value); }

void Prefs::flush() { impl_->flush(); }

std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> listing;
    listing.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) {
        if (const int* number = std::get_if<int>(&value))
            listing.push_back({key, Kind::Int, std::to_string(*number)});
        else
            listing.push_back({key, Kind::String, std::get<std::string>(value)});
    }
    return listing;
}

std::optional<fs::path> Prefs::movedAside() const { return impl_->aside; }

Prefs::Mode Prefs::mode() const { return impl_->mode; }

std::optional<std::string> Prefs::saveProblem() const { return impl_->problem; }

} // namespace vellorin
