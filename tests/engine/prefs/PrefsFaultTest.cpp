// The save path on a disk that fails: power cuts at every point of the commit, I/O errors and a full disk at
// every write, a folder that cannot be written. Nothing committed may be lost, and no store may be left damaged.
#include "engine/prefs/FaultyDisk.h"
#include "engine/prefs/Prefs.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace vellorin {
namespace {

namespace fs = std::filesystem;
using testing::FaultyDisk;
using Snapshot = std::map<std::string, std::string>;

// The store's file lives only on the faulty disk; its folder must exist on the real one, which it does.
std::string storeFile() { return (fs::temp_directory_path() / "vellorin-faulty-disk-prefs.db").string(); }

Snapshot snapshot(const Prefs& prefs) {
    Snapshot values;
    for (const auto& e : prefs.entries()) values[e.key] = (e.kind == Prefs::Kind::Int ? "i:" : "s:") + e.value;
    return values;
}

// One frame's worth of earned changes, as the game makes them: coins, a counter, unlocks, long-ish strings
// so that a commit spans several pages.
void earnSomething(Prefs& prefs, std::mt19937& random, int step) {
    prefs.setInt("TotalCash", std::uniform_int_distribution<int>(0, 1'000'000)(random));
    prefs.setInt("TotalBullets", step);
    prefs.setString("level" + std::to_string(1 + step % 9) + "Clear", step % 2 ? "true" : "false");
    const int length = std::uniform_int_distribution<int>(1, 6000)(random);
    prefs.setString("note" + std::to_string(step % 5), std::string(static_cast<std::size_t>(length), static_cast<char>('a' + step % 26)));
}

struct CutFigures {
    int trials = 0;
    int cutsInCommit = 0; // trials whose cut fell inside a commit that had not returned
    int corrupted = 0;
    int lost = 0;
};

CutFigures runPowerCuts(int trials, unsigned seed) {
    FaultyDisk disk;
    std::mt19937 random(seed);
    CutFigures figures;
    Snapshot onDisk; // what the last reboot found, plus every commit that returned since
    for (int trial = 0; trial < trials; ++trial, ++figures.trials) {
        disk.cutPowerAt(std::uniform_int_distribution<int>(1, 40)(random));
        std::optional<Snapshot> inFlight;
        {
            LogCapture dying; // a dying disk makes the store complain; that is expected and not the question
            Prefs prefs(storeFile());
            if (prefs.mode() == Prefs::Mode::Saving) {
                for (int step = 0; step < 12 && !disk.dead(); ++step) {
                    earnSomething(prefs, random, trial * 12 + step);
                    prefs.flush();
                    if (prefs.saveProblem()) {
                        inFlight = snapshot(prefs);
                        break;
                    }
                    onDisk = snapshot(prefs);
                }
            }
        }
        if (inFlight) ++figures.cutsInCommit;
        disk.powerCut(random);

        LogCapture log;
        const Prefs reopened(storeFile());
        const Snapshot found = snapshot(reopened);
        if (reopened.movedAside() || reopened.mode() != Prefs::Mode::Saving || !log.lines().empty()) ++figures.corrupted;
        // A commit that was cut short may have landed whole or not at all; never in part.
        if (found != onDisk && (!inFlight || found != *inFlight)) ++figures.lost;
        onDisk = found;
    }
    return figures;
}

TEST(PrefsPowerCut, AThousandCutsCorruptNoStoreAndLoseNoCommittedValue) {
    const CutFigures figures = runPowerCuts(1000, 17);
    EXPECT_EQ(figures.corrupted, 0);
    EXPECT_EQ(figures.lost, 0);
    // The cuts must really land inside commits, or the test proves nothing.
    EXPECT_GT(figures.cutsInCommit, 500);
    std::cout << "power cuts: trials=" << figures.trials << " inside a commit=" << figures.cutsInCommit
              << " corrupted=" << figures.corrupted << " lost=" << figures.lost << "\n";
}

struct WriteFault {
    friend std::ostream& operator<<(std::ostream& os, const WriteFault& f) { return os << f.name; }
    const char* name;
    int code;
    bool once; // a single failed write, or the disk stays failing (full) until room is made
};

class PrefsWriteFaults : public ::testing::TestWithParam<WriteFault> {};

// The fault is put at every write of a run of saves in turn: the values stay readable and pending, the problem
// is said once, and once the disk works again the next save stores everything.
TEST_P(PrefsWriteFaults, AtEveryWriteKeepValuesPendingAndSayItOnce) {
    const WriteFault& fault = GetParam();
    int writesInRun = 0;
    {
        FaultyDisk disk;
        std::mt19937 random(1);
        Prefs prefs(storeFile());
        const int before = disk.writes();
        for (int step = 0; step < 6; ++step) earnSomething(prefs, random, step), prefs.flush();
        writesInRun = disk.writes() - before;
    }
    ASSERT_GT(writesInRun, 10);
    for (int nth = 1; nth <= writesInRun; ++nth) {
        SCOPED_TRACE("fault at write " + std::to_string(nth));
        FaultyDisk disk;
        std::mt19937 random(1);
        LogCapture log;
        Snapshot expected;
        {
            Prefs prefs(storeFile());
            disk.failWritesFrom(nth, fault.code, fault.once);
            for (int step = 0; step < 6; ++step) {
                earnSomething(prefs, random, step);
                prefs.flush();
            }
            expected = snapshot(prefs);
            const bool failing = prefs.saveProblem().has_value();
            std::size_t complaints = 0;
            for (const auto& line : log.lines()) complaints += line.find("Could not save preferences") != std::string::npos;
            EXPECT_LE(complaints, 1u);
            if (!fault.once) {
                EXPECT_TRUE(failing);
            }
            disk.clearFaults();
            prefs.flush();
            EXPECT_FALSE(prefs.saveProblem().has_value());
        }
        log.clear();
        const Prefs reopened(storeFile());
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_EQ(snapshot(reopened), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsWriteFaults,
                         ::testing::Values(WriteFault{"FullDisk", SQLITE_FULL, false},
                                           WriteFault{"OneIoError", SQLITE_IOERR_WRITE, true},
                                           WriteFault{"FailingDevice", SQLITE_IOERR_WRITE, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PrefsReadOnlyDisk, PlaysWithTheSavedValuesAndSaysWhyNothingIsSaved) {
    FaultyDisk disk;
    {
        Prefs prefs(storeFile());
        prefs.setInt("TotalCash", 4200);
        prefs.setString("FirstTime", "False");
    }
    const std::string before = disk.contents(storeFile()).value();
    disk.setReadOnly(true);

    LogCapture log;
    Prefs prefs(storeFile());
    EXPECT_EQ(prefs.mode(), Prefs::Mode::ReadOnly);
    EXPECT_EQ(prefs.getInt("TotalCash"), 4200);
    EXPECT_TRUE(prefs.hasKey("FirstTime"));
    ASSERT_TRUE(prefs.saveProblem().has_value());
    EXPECT_NE(prefs.saveProblem()->find(storeFile()), std::string::npos) << *prefs.saveProblem();
    EXPECT_NE(prefs.saveProblem()->find("read-only"), std::string::npos) << *prefs.saveProblem();
    ASSERT_EQ(log.lines().size(), 1u);

    prefs.setInt("TotalCash", 4500);
    for (int frame = 0; frame < 10; ++frame) prefs.flush();
    EXPECT_EQ(prefs.getInt("TotalCash"), 4500);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(disk.contents(storeFile()).value(), before);
}

} // namespace
} // namespace vellorin
