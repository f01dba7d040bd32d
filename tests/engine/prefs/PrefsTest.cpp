/*
 * Exercises the preferences store mainly on real files: defaults and types, exact round trips,
 * when changes reach the file, and how damaged, locked or unreachable files are handled. Tests
 * that need a disk build on PrefsFileTest, which gives each one its own folder. Many of them write
 * through one store and read through a second at the same path, since the first would also show
 * values it has not saved yet. Damage cases make a bad file, then check the log and the file moved
 * aside. The kill test forks a writer that reports commits through a pipe and compares them with
 * what a new store finds.
 */
#include "engine/prefs/Prefs.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace vellorin {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file directly, to build files the store did not write itself.
void runSql(const fs::path& file, const char* sql) {
    // The ASSERT macros return from this function alone, so a caller carries on after a failure
    // here, though the test is still marked as failed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // Copied before sqlite3_free releases the message. The connection is closed before the result
    // is asserted, so a failing statement leaves no open handle on the file.
    const std::string error = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

// Owns a folder for the length of one test. The process id and a random number in its name keep
// test runs going on side by side apart. Stores local to a test body are destroyed before the
// fixture, so their last flush still finds the folder.
class PrefsFileTest : public ::testing::Test {
protected:
    PrefsFileTest()
        : dir_(fs::temp_directory_path() /
               ("vellorin-prefs-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(dir_);
    }
    ~PrefsFileTest() override {
        // Takes the overload that reports errors instead of throwing, since an exception leaving a
        // destructor would end the whole test run.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    const fs::path& dir() const { return dir_; }
    fs::path file() const { return dir_ / "prefs.db"; }

    // Finds moved files by their name prefix, for tests that expect none to exist.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& item : fs::directory_iterator(dir_))
            if (item.path().filename().string().starts_with("prefs.db.damaged-")) found.push_back(item.path());
        return found;
    }

private:
    fs::path dir_;
};

TEST(Prefs, AbsentKeysReadAsDefaults) {
    Prefs prefs = Prefs::inMemory();
    EXPECT_EQ(prefs.getInt("volume"), 0);
    EXPECT_EQ(prefs.getInt("volume", 7), 7);
    EXPECT_EQ(prefs.getString("volume"), "");
    EXPECT_FALSE(prefs.hasKey("volume"));
    EXPECT_TRUE(prefs.entries().empty());
}

// A value read as the other type behaves like an absent key: no conversion takes place, so the
// string "12" gives 0 or the caller's fallback, while hasKey still says the key is there.
TEST(Prefs, IntsAndStringsAreKeptApart) {
    Prefs prefs = Prefs::inMemory();
    prefs.setInt("level", 12);
    prefs.setString("score", "12");
    EXPECT_EQ(prefs.getString("level"), "");
    EXPECT_EQ(prefs.getInt("level", 5), 12);
    EXPECT_EQ(prefs.getInt("score"), 0);
    EXPECT_EQ(prefs.getInt("score", 5), 5);
    EXPECT_EQ(prefs.getString("score"), "12");
    EXPECT_TRUE(prefs.hasKey("level"));
    EXPECT_TRUE(prefs.hasKey("score"));
}

struct ReplaceCase {
    // Lets GoogleTest print the case by name in failure messages instead of dumping its bytes.
    friend std::ostream& operator<<(std::ostream& os, const ReplaceCase& c) { return os << c.name; }
    const char* name;
    std::function<void(Prefs&)> first;
    std::function<void(Prefs&)> second;
    int expectedInt; // read with fallback -1
    std::string expectedString;
};

class PrefsReplace : public PrefsFileTest, public ::testing::WithParamInterface<ReplaceCase> {};

// The first value is flushed before the second is set, so the change of type has to replace a
// stored row as well as a value in memory. The same check runs on the live store and on a reopened
// one; the single entry proves that the old type left nothing behind.
TEST_P(PrefsReplace, SettingTheOtherTypeReplacesTheValue) {
    const ReplaceCase& c = GetParam();
    auto check = [&](const Prefs& prefs) {
        EXPECT_EQ(prefs.getInt("k", -1), c.expectedInt);
        EXPECT_EQ(prefs.getString("k"), c.expectedString);
        EXPECT_EQ(prefs.entries().size(), 1u);
    };
    {
        Prefs prefs(file());
        c.first(prefs);
        prefs.flush();
        c.second(prefs);
        check(prefs);
    }
    // The block above has ended, so its destructor has flushed the second value before this store
    // reads the file.
    check(Prefs(file()));
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsReplace,
    ::testing::Values(ReplaceCase{"IntByString", [](Prefs& p) { p.setInt("k", 3); },
                                  [](Prefs& p) { p.setString("k", "three"); }, -1, "three"},
                      ReplaceCase{"StringByInt", [](Prefs& p) { p.setString("k", "three"); },
                                  [](Prefs& p) { p.setInt("k", 3); }, 3, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct StringCase {
    friend std::ostream& operator<<(std::ostream& os, const StringCase& c) { return os << c.name; }
    const char* name;
    std::string value;
};

class PrefsStrings : public PrefsFileTest, public ::testing::WithParamInterface<StringCase> {};

// Keys and values both travel through SQL, so awkward text must come back byte for byte.
TEST_P(PrefsStrings, RoundTripExactlyThroughTheFile) {
    const std::string& value = GetParam().value;
    // Puts the awkward text into the key too, so both columns are tested. The prefix keeps the key
    // from being empty in the Empty case.
    const std::string key = "key:" + value;
    {
        Prefs prefs(file());
        prefs.setString(key, value);
        EXPECT_EQ(prefs.getString(key), value);
    }
    const Prefs reopened(file());
    EXPECT_TRUE(reopened.hasKey(key));
    EXPECT_EQ(reopened.getString(key), value);
}

// The EmbeddedNul value is built with an explicit length of 3, because a plain literal would stop
// at the NUL and test just "a".
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsStrings,
                         ::testing::Values(StringCase{"TrueCapital", "True"}, StringCase{"FalseCapital", "False"},
                                           StringCase{"TrueLower", "true"}, StringCase{"FalseLower", "false"},
                                           StringCase{"Empty", ""}, StringCase{"Quotes", "it's \"quoted\"; --"},
                                           StringCase{"SqlText", "'); DROP TABLE prefs; --"},
                                           StringCase{"Utf8", "Zielfernrohr \xc3\xa9\xe2\x9c\x93"},
                                           StringCase{"EmbeddedNul", std::string("a\0b", 3)},
                                           StringCase{"Spaces", "  padded  "}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct IntCase {
    friend std::ostream& operator<<(std::ostream& os, const IntCase& c) { return os << c.name; }
    const char* name;
    int value;
};

class PrefsInts : public PrefsFileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(PrefsInts, RoundTripExactlyThroughTheFile) {
    const int value = GetParam().value;
    {
        Prefs prefs(file());
        prefs.setInt("n", value);
    }
    const Prefs reopened(file());
    EXPECT_TRUE(reopened.hasKey("n"));
    // The fallback 42 is none of the tested values, so a lost value cannot pass for a stored one.
    // With the usual fallback of 0, the Zero case would prove nothing.
    EXPECT_EQ(reopened.getInt("n", 42), value);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsInts,
                         ::testing::Values(IntCase{"Zero", 0}, IntCase{"MinusOne", -1}, IntCase{"Max", INT_MAX},
                                           IntCase{"Min", INT_MIN}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PrefsFileTest, WritesAreVisibleAtOnceButReachTheFileOnlyOnFlush) {
    Prefs writer(file());
    writer.setInt("sensitivity", 35);
    writer.setString("name", "Ash");
    EXPECT_EQ(writer.getInt("sensitivity"), 35);
    EXPECT_EQ(writer.getString("name"), "Ash");
    // A second store on the same path shows what the file holds while the writer still keeps its
    // change to itself.
    EXPECT_FALSE(Prefs(file()).hasKey("sensitivity"));

    writer.flush();
    const Prefs after(file());
    EXPECT_EQ(after.getInt("sensitivity"), 35);
    EXPECT_EQ(after.getString("name"), "Ash");

    writer.setInt("sensitivity", 40);
    // The row already exists by now, so this shows that an unflushed update stays out of the file
    // just as a new key does: the writer holds 40, the file still 35.
    EXPECT_EQ(Prefs(file()).getInt("sensitivity"), 35);
}

TEST_F(PrefsFileTest, DestructorFlushes) {
    // The temporary store dies at the end of this statement, and its destructor does the saving
    // before the next line opens the file.
    Prefs(file()).setInt("fov", 90);
    EXPECT_EQ(Prefs(file()).getInt("fov"), 90);
}

TEST_F(PrefsFileTest, OpeningCreatesMissingFolders) {
    const fs::path nested = dir() / "a" / "b" / "prefs.db";
    Prefs(nested).setInt("x", 1);
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_EQ(Prefs(nested).getInt("x"), 1);
}

// One key is set after the flush, so the list has to cover saved and pending values alike. The
// order is by byte value, which puts "Beta" (B is 66) before "alpha" (a is 97), and integers are
// listed as text.
TEST_F(PrefsFileTest, EntriesListEveryValueSortedByKey) {
    Prefs prefs(file());
    prefs.setString("zoom", "False");
    prefs.setInt("alpha", -3);
    prefs.flush();
    prefs.setString("Beta", "x");
    const std::vector<Prefs::Entry> expected{
        {"Beta", Prefs::Kind::String, "x"}, {"alpha", Prefs::Kind::Int, "-3"}, {"zoom", Prefs::Kind::String, "False"}};
    EXPECT_EQ(prefs.entries(), expected);
}

struct DamageCase {
    friend std::ostream& operator<<(std::ostream& os, const DamageCase& c) { return os << c.name; }
    const char* name;
    // Builds the damaged file at the given path. It must leave no store open there, or a later
    // flush could change the bytes the test compares.
    std::function<void(const fs::path&)> make;
    const char* reasonFragment;
};

class PrefsDamaged : public PrefsFileTest, public ::testing::WithParamInterface<DamageCase> {};

// Takes the bytes before the store first sees the file, so the copy moved aside can be compared in
// full. The store must then start empty, accept new values and save them to a fresh file at the
// old path.
TEST_P(PrefsDamaged, FileIsReportedMovedAsideIntactAndReplaced) {
    GetParam().make(file());
    const std::string original = readBytes(file());
    ASSERT_FALSE(original.empty());

    LogCapture log;
    std::optional<fs::path> aside;
    {
        Prefs prefs(file());
        // Kept outside the block because the path is needed after the store has closed.
        aside = prefs.movedAside();
        ASSERT_TRUE(aside.has_value());
        EXPECT_TRUE(prefs.entries().empty());
        prefs.setInt("restored", 1);
    }
    // Counted after the destructor has flushed, so one line means that the damage was reported
    // once and that saving to the replacement raised no complaint.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file().string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(aside->string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(GetParam().reasonFragment), std::string::npos) << log.lines()[0];
    EXPECT_EQ(aside->parent_path(), file().parent_path());
    EXPECT_EQ(readBytes(*aside), original);

    log.clear();
    const Prefs fresh(file());
    // A second opening must find an ordinary store: nothing moved, nothing logged, and the value
    // set after the damage still there.
    EXPECT_FALSE(fresh.movedAside().has_value());
    EXPECT_EQ(fresh.getInt("restored"), 1);
    EXPECT_TRUE(log.lines().empty());
}

void makeGarbage(const fs::path& file) {
    std::string bytes;
    // Comes to 8290 bytes of text, well past the size of a database header, so the file is
    // rejected for its content and not for being too short.
    for (int i = 0; i < 300; ++i) bytes += "not a preferences store " + std::to_string(i) + "\n";
    writeBytes(file, bytes);
}

void makeTruncated(const fs::path& file) {
    {
        Prefs prefs(file);
        // 400 values of 200 bytes make at least 80,000 bytes, spread over many pages. Cutting the
        // file in half then keeps a valid header but loses pages it refers to, which SQLite
        // reports as malformed.
        for (int i = 0; i < 400; ++i) prefs.setString("key" + std::to_string(i), std::string(200, 'v'));
    }
    fs::resize_file(file, fs::file_size(file) / 2);
}

// A sound SQLite database that belongs to something else: it opens without error, so the store has
// to notice that its own table is absent.
void makeForeign(const fs::path& file) { runSql(file, "CREATE TABLE scores(name TEXT, points INTEGER);"); }

void makeOldLayout(const fs::path& file) {
    // This store is flushed and closed by the end of the statement, so the SQL below works on a
    // finished file.
    Prefs(file).setString("k", "v");
    runSql(file, "ALTER TABLE prefs DROP COLUMN sval;");
}

void makeUnknownKind(const fs::path& file) {
    // The table layout stays right and just one row is bad, so the report is expected to name the
    // key.
    Prefs(file).setString("k", "v");
    runSql(file, "UPDATE prefs SET kind = 7;");
}

void makeIntOutOfRange(const fs::path& file) {
    Prefs(file).setInt("k", 1);
    // 4294967296 is 2 to the power 32: it fits SQLite's 64-bit integers but not an int. Cut down
    // to 32 bits it would read as 0, so the store has to check the range rather than convert.
    runSql(file, "UPDATE prefs SET ival = 4294967296;");
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsDamaged,
                         ::testing::Values(DamageCase{"Garbage", makeGarbage, "not a database"},
                                           DamageCase{"Truncated", makeTruncated, "malformed"},
                                           DamageCase{"ForeignDatabase", makeForeign, "not a preferences file"},
                                           DamageCase{"MissingColumn", makeOldLayout, "unexpected table layout"},
                                           DamageCase{"UnknownKind", makeUnknownKind, "key 'k'"},
                                           DamageCase{"IntOutOfRange", makeIntOutOfRange, "key 'k'"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Damages the same path twice. The contents differ, A then B, so an overwritten or mixed-up aside
// file would show in the byte comparison and not just in the names.
TEST_F(PrefsFileTest, RepeatedDamageNeverOverwritesAnEarlierAsideFile) {
    writeBytes(file(), std::string(5000, 'A'));
    const std::optional<fs::path> first = Prefs(file()).movedAside();
    writeBytes(file(), std::string(5000, 'B'));
    const std::optional<fs::path> second = Prefs(file()).movedAside();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(readBytes(*first), std::string(5000, 'A'));
    EXPECT_EQ(readBytes(*second), std::string(5000, 'B'));
}

TEST_F(PrefsFileTest, UnusableLocationIsReportedAndTheStoreRunsInMemory) {
    const fs::path blocker = dir() / "not-a-folder";
    writeBytes(blocker, "a plain file");
    // The parent of this path is a plain file, so no folder can be made there and no database
    // opened. Nothing is damaged in that case, so nothing may be moved aside.
    const fs::path target = blocker / "prefs.db";

    LogCapture log;
    Prefs prefs(target);
    EXPECT_TRUE(log.contains(target.string()));
    EXPECT_FALSE(prefs.movedAside().has_value());
    prefs.setString("mode", "True");
    prefs.flush();
    EXPECT_EQ(prefs.getString("mode"), "True");
    EXPECT_EQ(readBytes(blocker), "a plain file");
    EXPECT_TRUE(asideFiles().empty());
}

// Another copy of the game holding the write lock must cost neither the file nor the pending values.
TEST_F(PrefsFileTest, FlushBlockedByAnotherWriterKeepsValuesForTheNextFlush) {
    Prefs(file()).setInt("n", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock without changing anything. Other connections can still read, so
    // the store opens and finds 1, but its flush cannot commit.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    Prefs prefs(file());
    EXPECT_EQ(prefs.getInt("n"), 1);
    prefs.setInt("n", 2);
    prefs.flush();
    EXPECT_TRUE(log.contains(file().string()));
    EXPECT_EQ(prefs.getInt("n"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    log.clear();
    // No value is set again before this call: the pending 2 from the blocked flush must be what
    // gets written. The single log line announces the recovery.
    prefs.flush();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("saved to '" + file().string() + "' again"), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(prefs.saveProblem().has_value());
    EXPECT_EQ(Prefs(file()).getInt("n"), 2);
    EXPECT_TRUE(asideFiles().empty());
}

// Child side of the kill test: commits n = start, start+1, ... and reports each committed value.
[[noreturn]] void commitUntilKilled(const fs::path& file, int start, int reportFd) {
    Prefs prefs(file);
    for (int i = start; i < start + 1'000'000; ++i) {
        prefs.setInt("n", i);
        prefs.setString("note", std::string(3000, static_cast<char>('a' + i % 26)));
        prefs.flush();
        // Sent after flush() returns, so a reported number should already be in the file. Leaving
        // through _exit skips the destructors, and so the flush of pending values, along with the
        // parent's test code.
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
        prefs.setInt("n", -i); // never flushed, so it must never be found
    }
    // Reaching either exit code means the child was not killed, which the parent's signal check
    // turns into a failure.
    _exit(3);
}

// Reads reports until `wanted` arrived, kills the child, then drains what it managed to send.
int killAfterReports(pid_t child, int reportFd, int wanted) {
    int last = -1;
    int received = 0;
    for (;;) {
        int value = 0;
        const ssize_t got = read(reportFd, &value, sizeof value);
        if (got < 0 && errno == EINTR) continue;
        if (got != static_cast<ssize_t>(sizeof value)) break;
        last = value;
        // Tests for equality so that the signal is sent once, not again for each report drained
        // afterwards.
        if (++received == wanted) kill(child, SIGKILL);
    }
    return last;
}

TEST_F(PrefsFileTest, KilledWriterLeavesAReadableStoreWithTheLastCommittedValue) {
    int next = 1;
    // The rounds share one file, so each child starts on what the previous kill left behind.
    // Waiting for 20, 27, 34 and then 41 reports moves the kill to different points.
    for (int round = 0; round < 4; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            commitUntilKilled(file(), next, fds[1]);
        }
        // Without this, the pipe would still have a writer after the child died, and the reading
        // loop would never see its end.
        close(fds[1]);
        const int lastReported = killAfterReports(child, fds[0], 20 + 7 * round);
        close(fds[0]);
        int status = 0;
        // Reaps the child before the file is opened, so no dying process still holds locks on it.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;

        LogCapture log;
        const Prefs reopened(file());
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_FALSE(reopened.movedAside().has_value());
        const int stored = reopened.getInt("n", -1);
        // The child may have committed once more between its last report and the kill.
        EXPECT_GE(stored, lastReported);
        // If the last report was 20, both 20 and 21 are right: the child may die between
        // committing 21 and reporting it. A negative result would mean that an unflushed value had
        // reached the file.
        EXPECT_LE(stored, lastReported + 1);
        // Continues from what was found, not from what was reported, so the next round's values
        // stay above the stored one.
        next = stored + 1;
    }
}

struct DataDirCase {
    friend std::ostream& operator<<(std::ostream& os, const DataDirCase& c) { return os << c.name; }
    const char* name;
    const char* xdg; // nullptr: unset
    std::string expected;
};

class PrefsDataDir : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(PrefsDataDir, FollowsXdgDataHome) {
    const DataDirCase& c = GetParam();
    // Environment changes outlast a test, so each case sets HOME and either sets or clears
    // XDG_DATA_HOME instead of relying on what an earlier case left.
    setenv("HOME", "/home/sniper", 1);
    if (c.xdg)
        setenv("XDG_DATA_HOME", c.xdg, 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultDataDir(), fs::path(c.expected));
}

// Just an absolute XDG_DATA_HOME is followed, with the game's folder added to it. Unset, empty and
// relative values all fall back to .local/share under HOME.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsDataDir,
    ::testing::Values(DataDirCase{"Set", "/data/xdg", "/data/xdg/vellorin"},
                      DataDirCase{"Unset", nullptr, "/home/sniper/.local/share/vellorin"},
                      DataDirCase{"Empty", "", "/home/sniper/.local/share/vellorin"},
                      DataDirCase{"RelativeIsIgnored", "relative/dir", "/home/sniper/.local/share/vellorin"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PrefsFileTest, DefaultDataDirCreatesNothing) {
    // Points at a folder that exists, so creating the subfolder would succeed if it were tried,
    // and the last check would catch it.
    setenv("XDG_DATA_HOME", dir().c_str(), 1);
    EXPECT_EQ(defaultDataDir(), dir() / "vellorin");
    EXPECT_FALSE(fs::exists(dir() / "vellorin"));
}

} // namespace
} // namespace vellorin
