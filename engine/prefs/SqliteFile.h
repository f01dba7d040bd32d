// What the saved preferences and the analytics store share about keeping an SQLite file: owning handles, the
// calls each makes with its own way of failing, and a damaged file moved aside under a name never used before.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vellorin::sqlite {

struct DbCloser {
    void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using Database = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// How a store turns SQLite's result code into its own error; it must throw. `db` is null when there is none.
using Failure = void (*)(sqlite3* db, int rc);

// Result codes of a file that is no database or a damaged one, rather than one that cannot be reached.
bool isDamage(int rc);

// Opened with a wait for another copy of the game that holds the write lock while it saves.
Database open(const std::string& where, int flags, Failure fail);
void exec(sqlite3* db, const char* sql, Failure fail);
Statement prepare(sqlite3* db, const char* sql, Failure fail);
// True while there is a row to read, false once the statement is done.
bool step(sqlite3* db, sqlite3_stmt* statement, Failure fail);
// The first column of the first row, 0 when there is none.
long long queryNumber(sqlite3* db, const char* sql, Failure fail);
// Empty for NULL.
std::string columnText(sqlite3_stmt* statement, int column);
// SQLite's own verdict on the file: "ok" when sound.
std::string quickCheck(sqlite3* db, Failure fail);

// FILE.damaged-TIMESTAMP, or with -2, -3 ... after it when that name is taken.
std::filesystem::path freeAsideName(const std::filesystem::path& file);
// The journals belong to the moved database: left behind, SQLite would apply them to the fresh one.
void moveJournals(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace vellorin::sqlite
