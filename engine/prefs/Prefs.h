// Saved preferences: a small persistent map from text keys to 32-bit integers or strings.
// Backed by an SQLite file (or an SQLite in-memory database for tests); depends on engine/base/Log
// for reporting files it cannot use. Not thread-safe: one owner, one thread.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vellorin {

// Where the game keeps its saved data by default: $XDG_DATA_HOME/vellorin, or
// ~/.local/share/vellorin when that variable is unset, empty or not absolute. Creates nothing.
std::filesystem::path defaultDataDir();

class Prefs {
public:
    enum class Kind { Int, String };

    struct Entry {
        std::string key;
        Kind kind;
        std::string value; // integers in decimal
        bool operator==(const Entry&) const = default;
    };

    // How the values reach the disk this session.
    enum class Mode {
        Saving,     // every flush commits to the file
        ReadOnly,   // the file's values were read, but the file or its folder cannot be written
        MemoryOnly, // nothing was read from a file: the location is unusable, or the file is from a newer version
    };

    // Opens (or creates, with any missing parent folders) the store at `file`. A file that is not a
    // readable store is reported and moved aside; every value that could still be read is carried into the
    // fresh store, and the keys that could not are named. A file written by a newer version of the game is
    // refused and left untouched. A file that cannot be written is read and used read-only; if the location
    // cannot be used at all, the problem is reported and the store lives in memory for this session.
    explicit Prefs(const std::filesystem::path& file);
    static Prefs inMemory();

    Prefs(Prefs&&) noexcept;
    Prefs& operator=(Prefs&&) noexcept;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    ~Prefs(); // flushes

    int getInt(const std::string& key) const;
    int getInt(const std::string& key, int fallback) const;
    std::string getString(const std::string& key) const;
    bool hasKey(const std::string& key) const;

    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);

    // Writes every value set since the last flush in one transaction. On failure the values stay
    // pending (and visible) so the next flush tries again; the failure is reported once, not per try.
    // Cheap when nothing changed, so the game calls it every frame.
    void flush();

    Mode mode() const;
    // Why the player's progress is not reaching the disk right now; none while it is.
    std::optional<std::string> saveProblem() const;

    // Every stored value, flushed or not, sorted by key.
    std::vector<Entry> entries() const;

    // Where an unreadable file found at open time was moved to, if that happened.
    std::optional<std::filesystem::path> movedAside() const;

private:
    struct Impl;
    explicit Prefs(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace vellorin
