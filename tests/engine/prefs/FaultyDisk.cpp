/*
 * Gives SQLite a file system whose files live in a map and whose writes can be made to fail on
 * cue. SQLite calls the static functions in the vfs_ table, which find the disk again through
 * pAppData; open() builds a Handle in memory SQLite supplies, and later calls on that file go
 * through Handle::methods. A change lands in the file's data at once and is also queued as
 * unsynced until sync() copies data to synced. powerCut() rebuilds the files from synced and a
 * random part of that queue. Writes and truncates on writable handles are counted by nextWrite(),
 * which decides whether they fail.
 */
#include "engine/prefs/FaultyDisk.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace vellorin::testing {

namespace {
// Reported to SQLite through sectorSize(). powerCut() tears on the finer kTearUnit, so part of a
// 4096-byte page can survive.
constexpr int kSectorSize = 4096;
constexpr int kTearUnit = 512; // a torn write keeps whole 512-byte sectors
} // namespace

struct FaultyDisk::Handle {
    // Must stay the first member: of() casts SQLite's sqlite3_file pointer straight to a Handle.
    sqlite3_file base;
    FaultyDisk* disk;
    std::string name;
    bool readOnly;

    static Handle& of(sqlite3_file* f) { return *reinterpret_cast<Handle*>(f); }
    // Looks the file up by name on each call, so a handle keeps no pointer into files_ and sees
    // changes made through other handles.
    File& file() { return disk->files_[name]; }

    static int close(sqlite3_file* f) {
        // SQLite owns the memory and frees it itself, so only the destructor runs here; without it
        // the name string would leak.
        of(f).~Handle();
        return SQLITE_OK;
    }

    static int read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
        Handle& h = of(f);
        if (h.disk->dead_) return SQLITE_IOERR_READ;
        const std::string& data = h.file().data;
        const std::size_t start = static_cast<std::size_t>(offset);
        // A read starting at or past the end gets 0 bytes, which also keeps the subtraction from
        // wrapping around.
        const std::size_t got = start < data.size() ? std::min<std::size_t>(amount, data.size() - start) : 0;
        if (got > 0) std::memcpy(out, data.data() + start, got);
        if (got == static_cast<std::size_t>(amount)) return SQLITE_OK;
        // SQLite expects the missing tail of a short read to be zeroed. Reading 4096 bytes from a
        // 100-byte file copies 100, clears 3996 and returns SQLITE_IOERR_SHORT_READ.
        std::memset(static_cast<char*>(out) + got, 0, static_cast<std::size_t>(amount) - got);
        return SQLITE_IOERR_SHORT_READ;
    }

    static int write(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
        Handle& h = of(f);
        if (h.readOnly) return SQLITE_READONLY;
        // Asked before anything is stored, so a failed write leaves both data and the unsynced
        // queue as they were.
        if (const int rc = h.disk->nextWrite(); rc != SQLITE_OK) return rc;
        File& file = h.file();
        std::string bytes(static_cast<const char*>(in), static_cast<std::size_t>(amount));
        const std::size_t end = static_cast<std::size_t>(offset) + bytes.size();
        // A write beyond the end fills the gap with zeros, as a sparse file reads back.
        if (file.data.size() < end) file.data.resize(end, '\0');
        file.data.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
        file.unsynced.push_back({false, offset, std::move(bytes)});
        return SQLITE_OK;
    }

    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        Handle& h = of(f);
        if (h.readOnly) return SQLITE_READONLY;
        // A full disk is passed on as it is; any other fault is turned into the truncate error.
        if (const int rc = h.disk->nextWrite(); rc != SQLITE_OK) return rc == SQLITE_FULL ? rc : SQLITE_IOERR_TRUNCATE;
        File& file = h.file();
        file.data.resize(static_cast<std::size_t>(size), '\0');
        // Queued in order with the writes, because powerCut() has to replay a size change between
        // the writes around it.
        file.unsynced.push_back({true, size, {}});
        return SQLITE_OK;
    }

    static int sync(sqlite3_file* f, int) {
        Handle& h = of(f);
        FaultyDisk& disk = *h.disk;
        if (disk.dead_) return SQLITE_IOERR_FSYNC;
        // A sync is not counted as a write, so it fails when the next write would. With writes_ at
        // 10 and failFrom_ at 11 it fails already. A one-time fault is left for a real write to
        // use up.
        if (disk.failFrom_ && !disk.failOnce_ && disk.writes_ + 1 >= disk.failFrom_) return SQLITE_IOERR_FSYNC;
        File& file = h.file();
        // Makes the whole file durable, whatever order its writes came in. Other files keep their
        // own queues, so syncing a log says nothing about the database beside it.
        file.synced = file.data;
        file.unsynced.clear();
        return SQLITE_OK;
    }

    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        Handle& h = of(f);
        if (h.disk->dead_) return SQLITE_IOERR_FSTAT;
        *size = static_cast<sqlite3_int64>(h.file().data.size());
        return SQLITE_OK;
    }

    static int lock(sqlite3_file*, int) { return SQLITE_OK; }
    static int unlock(sqlite3_file*, int) { return SQLITE_OK; }
    static int checkReservedLock(sqlite3_file*, int* result) {
        *result = 0;
        return SQLITE_OK;
    }
    static int fileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
    static int sectorSize(sqlite3_file*) { return kSectorSize; }
    // Nothing is promised: no atomic writes, no safe appends, no ordering without a sync.
    static int deviceCharacteristics(sqlite3_file*) { return 0; }

    static int shmMap(sqlite3_file* f, int region, int regionSize, int extend, void volatile** out) {
        Handle& h = of(f);
        // Keyed by file name, so connections to the same database share the same regions.
        auto& regions = h.disk->shm_[h.name];
        while (static_cast<int>(regions.size()) <= region) {
            if (!extend) {
                *out = nullptr;
                return SQLITE_OK;
            }
            // make_unique zeroes the region, as SQLite expects of new shared memory. Each region
            // is its own allocation, so pointers already handed out stay valid when the vector
            // grows.
            regions.push_back(std::make_unique<char[]>(static_cast<std::size_t>(regionSize)));
        }
        *out = regions[static_cast<std::size_t>(region)].get();
        return SQLITE_OK;
    }
    static int shmLock(sqlite3_file*, int, int, int) { return SQLITE_OK; }
    static void shmBarrier(sqlite3_file*) {}
    static int shmUnmap(sqlite3_file* f, int deleteIt) {
        Handle& h = of(f);
        if (deleteIt) h.disk->shm_.erase(h.name);
        return SQLITE_OK;
    }

    static const sqlite3_io_methods methods;
};

const sqlite3_io_methods FaultyDisk::Handle::methods = {
    2,
    &Handle::close,
    &Handle::read,
    &Handle::write,
    &Handle::truncate,
    &Handle::sync,
    &Handle::fileSize,
    &Handle::lock,
    &Handle::unlock,
    &Handle::checkReservedLock,
    &Handle::fileControl,
    &Handle::sectorSize,
    &Handle::deviceCharacteristics,
    &Handle::shmMap,
    &Handle::shmLock,
    &Handle::shmBarrier,
    &Handle::shmUnmap,
    nullptr,
    nullptr,
};

FaultyDisk::FaultyDisk() {
    previous_ = sqlite3_vfs_find(nullptr);
    if (!previous_) throw std::runtime_error("SQLite has no file system to stand in for");
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes for each file it opens, and open() constructs the Handle in
    // them.
    vfs_.szOsFile = sizeof(Handle);
    vfs_.mxPathname = previous_->mxPathname;
    vfs_.zName = "vellorin-faulty-disk";
    vfs_.pAppData = this;
    vfs_.xOpen = &FaultyDisk::open;
    vfs_.xDelete = &FaultyDisk::remove;
    vfs_.xAccess = &FaultyDisk::access;
    vfs_.xFullPathname = &FaultyDisk::fullPathname;
    vfs_.xRandomness = &FaultyDisk::randomness;
    vfs_.xSleep = &FaultyDisk::sleep;
    vfs_.xCurrentTime = &FaultyDisk::currentTime;
    vfs_.xGetLastError = &FaultyDisk::lastError;
    vfs_.xCurrentTimeInt64 = &FaultyDisk::currentTimeInt64;
    // The 1 makes this the default, so stores that name no file system use it. SQLite keeps the
    // pointer to vfs_, so this object must stay at its address and outlive the connections opened
    // on it.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(previous_, 1);
}

FaultyDisk* FaultyDisk::from(sqlite3_vfs* vfs) { return static_cast<FaultyDisk*>(vfs->pAppData); }

int FaultyDisk::open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    FaultyDisk& disk = *from(vfs);
    // SQLite calls xClose after a failed open if pMethods is set, which would destroy a Handle
    // that was never built.
    f->pMethods = nullptr;
    if (!name) return SQLITE_CANTOPEN; // temporary files are never needed by the stores
    const bool present = disk.files_.count(name) > 0;
    bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    // Checked at open time: a handle opened for writing before setReadOnly(true) can still write.
    if (disk.readOnly_ && !readOnly) {
        if (!present) return SQLITE_CANTOPEN;
        readOnly = true; // as the real file system does: a file that cannot be written opens for reading
    }
    if (!present && !(flags & SQLITE_OPEN_CREATE)) return SQLITE_CANTOPEN;
    if (disk.dead_) return SQLITE_CANTOPEN;
    disk.files_[name];
    new (f) Handle{{&Handle::methods}, &disk, name, readOnly};
    // Tells SQLite what it really got, so a downgraded open is treated as read-only rather than
    // failing at its first write.
    if (outFlags) *outFlags = readOnly ? (flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY : flags;
    return SQLITE_OK;
}

int FaultyDisk::remove(sqlite3_vfs* vfs, const char* name, int) {
    FaultyDisk& disk = *from(vfs);
    if (disk.dead_) return SQLITE_IOERR_DELETE;
    if (disk.readOnly_) return SQLITE_IOERR_DELETE;
    // Drops data, synced and the queue together, so a deletion is durable at once and powerCut()
    // cannot bring the file back. Deleting an absent name succeeds.
    disk.files_.erase(name);
    return SQLITE_OK;
}

int FaultyDisk::access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    const FaultyDisk& disk = *from(vfs);
    const auto it = disk.files_.find(name);
    const bool present = it != disk.files_.end();
    // An empty file counts as absent here, so a file that open() made but nothing wrote to is not
    // taken for a real one.
    if (flags == SQLITE_ACCESS_EXISTS) *result = present && !it->second.data.empty();
    else if (flags == SQLITE_ACCESS_READWRITE) *result = present && !disk.readOnly_;
    else *result = present;
    return SQLITE_OK;
}

int FaultyDisk::fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    if (static_cast<int>(std::strlen(name)) >= size) return SQLITE_CANTOPEN;
    // Names are kept exactly as given, and the same string serves as the key in files_, contents()
    // and exists().
    std::strcpy(out, name);
    return SQLITE_OK;
}

int FaultyDisk::randomness(sqlite3_vfs* vfs, int size, char* out) {
    return from(vfs)->previous_->xRandomness(from(vfs)->previous_, size, out);
}
// Reports the full time as slept without waiting, so SQLite's busy retries cost the tests no time.
int FaultyDisk::sleep(sqlite3_vfs*, int microseconds) { return microseconds; }
int FaultyDisk::currentTime(sqlite3_vfs* vfs, double* now) {
    return from(vfs)->previous_->xCurrentTime(from(vfs)->previous_, now);
}
int FaultyDisk::currentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    return from(vfs)->previous_->xCurrentTimeInt64(from(vfs)->previous_, now);
}
int FaultyDisk::lastError(sqlite3_vfs*, int, char*) { return 0; }

int FaultyDisk::nextWrite() {
    // Counted even when the call then fails, so writes() tells attempts, not successes. Zero in
    // cutAt_ or failFrom_ means that fault is off.
    ++writes_;
    if (dead_) return SQLITE_IOERR_WRITE;
    if (cutAt_ && writes_ >= cutAt_) {
        dead_ = true;
        return SQLITE_IOERR_WRITE;
    }
    if (failFrom_ && writes_ >= failFrom_) {
        const int code = failCode_;
        // Disarms after this one failure, so the next write goes through.
        if (failOnce_) failFrom_ = 0;
        return code;
    }
    return SQLITE_OK;
}

void FaultyDisk::failWritesFrom(int nth, int code, bool once) {
    // Turns a relative position into an absolute count: with writes_ at 10 and nth 3, failFrom_ is
    // 13, so two writes pass and the third fails.
    failFrom_ = writes_ + nth;
    failCode_ = code;
    failOnce_ = once;
}

void FaultyDisk::cutPowerAt(int nth) { cutAt_ = writes_ + nth; }

void FaultyDisk::clearFaults() {
    // Leaves cutAt_ and dead_ alone; a cut that is armed or has happened ends in powerCut().
    failFrom_ = 0;
    failCode_ = SQLITE_OK;
    failOnce_ = false;
}

// Close all connections first: the shared-memory regions they may have mapped are freed here.
int FaultyDisk::powerCut(std::mt19937& random) {
    int dropped = 0;
    std::bernoulli_distribution lands(0.5);
    for (auto& [name, file] : files_) {
        std::string disk = file.synced;
        std::vector<const Change*> landed;
        for (const Change& change : file.unsynced) {
            // Each change has an even chance of landing, whatever happened to the ones before it,
            // so later writes can survive earlier ones. Survivors are still applied in order.
            if (lands(random)) landed.push_back(&change);
            else ++dropped;
        }
        for (std::size_t i = 0; i < landed.size(); ++i) {
            const Change& change = *landed[i];
            if (change.truncate) {
                disk.resize(static_cast<std::size_t>(change.offset), '\0');
                continue;
            }
            std::string bytes = change.bytes;
            // The write the power went out on keeps only the sectors that made it.
            if (i + 1 == landed.size()) {
                const std::size_t sectors = bytes.size() / kTearUnit;
                // Keeps a random number of whole units: a 4096-byte write keeps 0 to 8 of them,
                // and one under 512 bytes keeps nothing. If the last change to land is a truncate,
                // no write in this file is torn.
                bytes.resize(std::uniform_int_distribution<std::size_t>(0, sectors)(random) * kTearUnit);
            }
            const std::size_t end = static_cast<std::size_t>(change.offset) + bytes.size();
            if (disk.size() < end) disk.resize(end, '\0');
            disk.replace(static_cast<std::size_t>(change.offset), bytes.size(), bytes);
        }
        file.data = file.synced = std::move(disk);
        file.unsynced.clear();
    }
    shm_.clear();
    dead_ = false;
    cutAt_ = 0;
    clearFaults();
    return dropped;
}

std::optional<std::string> FaultyDisk::contents(const std::string& name) const {
    const auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second.data;
}

void FaultyDisk::setContents(const std::string& name, const std::string& bytes) {
    File& file = files_[name];
    // Counts as already synced, so a power cut leaves these bytes in place.
    file.data = file.synced = bytes;
    file.unsynced.clear();
}

} // namespace vellorin::testing
