/*
 * Wraps the SQLite C API so that a failing result code goes to the caller's Failure function, and
 * supplies the renames that put a damaged database out of the way. A caller gets an owning handle
 * from open and passes it to prepare and step; queryNumber and quickCheck chain those two to fetch
 * a single value. Statements have to be released before their connection, because sqlite3_close
 * refuses a handle that still has unfinalized ones. freeAsideName and moveJournals work on the
 * file system alone and share no state with the handles.
 */
#include "engine/prefs/SqliteFile.h"

#include <sqlite3.h>

#include <ctime>
#include <stdexcept>
#include <system_error>

namespace vellorin::sqlite {
namespace {

constexpr int kBusyTimeoutMs = 1000;

// The throw is reached only if fail returns. It keeps the [[noreturn]] promise, which step depends
// on: it has no return after its final raise.
[[noreturn]] void raise(Failure fail, sqlite3* db, int rc) {
    fail(db, rc);
    throw std::logic_error("an SQLite failure went unreported: " + std::string(sqlite3_errstr(rc)));
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

void DbCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

bool isDamage(int rc) {
    // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB, 267, masks
    // to 11, which is SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Database open(const std::string& where, int flags, Failure fail) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(where.c_str(), &raw, flags, nullptr);
    Database db(raw); // a failed open still hands back a handle that must be closed
    if (rc != SQLITE_OK) raise(fail, raw, rc);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

void exec(sqlite3* db, const char* sql, Failure fail) {
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) raise(fail, db, rc);
}

Statement prepare(sqlite3* db, const char* sql, Failure fail) {
    sqlite3_stmt* raw = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr); rc != SQLITE_OK) raise(fail, db, rc);
    return Statement(raw);
}

bool step(sqlite3* db, sqlite3_stmt* statement, Failure fail) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    raise(fail, db, rc);
}

long long queryNumber(sqlite3* db, const char* sql, Failure fail) {
    const Statement statement = prepare(db, sql, fail);
    return step(db, statement.get(), fail) ? sqlite3_column_int64(statement.get(), 0) : 0;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, since sqlite3_column_text may convert the value and
    // the byte count must describe the converted form. Using that count also keeps embedded zero
    // bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

std::string quickCheck(sqlite3* db, Failure fail) {
    const Statement statement = prepare(db, "PRAGMA quick_check", fail);
    return step(db, statement.get(), fail) ? columnText(statement.get(), 0) : "no verdict";
}

std::filesystem::path freeAsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".damaged-" + timestamp();
    std::filesystem::path candidate = base;
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(candidate, ignored); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

void moveJournals(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // A journal that does not exist makes its rename fail; the error_code overload keeps that
        // from throwing, so the next suffix still gets its turn.
        std::error_code ignored;
        std::filesystem::rename(from.string() + suffix, to.string() + suffix, ignored);
    }
}

} // namespace vellorin::sqlite
