// A disk in memory for SQLite, installed as its default file system while it lives, that can fail the way real
// disks fail: a power cut (writes not yet synced are lost in any mix, and the last one that landed is torn), an
// I/O error or a full disk at a chosen write, and a folder that cannot be written. Single-threaded, one process:
// locks always succeed.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vellorin::testing {

class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // From the `nth` write on (1 is the next one), every write, sync and truncate fails with `code`, until
    // clearFaults(). With `once`, only that write fails.
    void failWritesFrom(int nth, int code, bool once = false);
    // The power goes at the `nth` write from now: that write and everything after it fails as on a dead machine,
    // until powerCut() brings the disk back.
    void cutPowerAt(int nth);
    void clearFaults();
    // The machine comes back: each file holds what was synced, plus any subset of the writes made since, the last
    // of which may be torn; the shared-memory index is gone. Returns how many unsynced writes were dropped.
    int powerCut(std::mt19937& random);
    // Opening for writing is refused and new files cannot be made, as in a read-only folder.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    int writes() const { return writes_; }
    bool dead() const { return dead_; }
    bool exists(const std::string& name) const { return files_.count(name) > 0; }
    std::optional<std::string> contents(const std::string& name) const;
    void setContents(const std::string& name, const std::string& bytes);

private:
    struct Change {
        bool truncate;
        std::int64_t offset; // of a write; the new size of a truncate
        std::string bytes;
    };
    struct File {
        std::string data;
        std::string synced;
        std::vector<Change> unsynced;
    };
    struct Handle;
    friend struct Handle;

    static FaultyDisk* from(sqlite3_vfs* vfs);
    static int open(sqlite3_vfs*, const char* name, sqlite3_file*, int flags, int* outFlags);
    static int remove(sqlite3_vfs*, const char* name, int syncDir);
    static int access(sqlite3_vfs*, const char* name, int flags, int* result);
    static int fullPathname(sqlite3_vfs*, const char* name, int size, char* out);
    static int randomness(sqlite3_vfs*, int size, char* out);
    static int sleep(sqlite3_vfs*, int microseconds);
    static int currentTime(sqlite3_vfs*, double* now);
    static int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* now);
    static int lastError(sqlite3_vfs*, int, char*);

    // The outcome for a write-like call: SQLITE_OK, or the fault in force.
    int nextWrite();

    sqlite3_vfs vfs_{};
    sqlite3_vfs* previous_ = nullptr;
    std::map<std::string, File> files_;
    std::map<std::string, std::vector<std::unique_ptr<char[]>>> shm_;
    int writes_ = 0;
    int failFrom_ = 0;
    int failCode_ = SQLITE_OK;
    bool failOnce_ = false;
    int cutAt_ = 0;
    bool dead_ = false;
    bool readOnly_ = false;
};

} // namespace vellorin::testing
