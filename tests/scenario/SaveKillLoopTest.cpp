// Killing the game at any moment loses at most the last frame's change of what the player earned. A parent
// process plays the real content (the QA bot through the first mission, a shopper buying in the store) with its
// saved values in memory; at many points of the play it forks a copy that carries on with the values on disk and
// tells the parent, at the end of each frame, what that frame saves. The parent kills the copy with SIGKILL
// after a random number of frames and reopens the save: it must hold the last frame's values or the ones before.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "Sanitizers.h"
#include "ads/adsManager.h"
#include "core/CoreFixture.h"
#include "core/MissionState.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/TypeRegistry.h"
#include "engine/base/World.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "qa/MissionBot.h"
#include "qa/MissionWatch.h"
#include "WorldSteps.h"

namespace vellorin::testing {
namespace {

namespace fs = std::filesystem;

std::string snapshot(const Prefs& prefs) {
    std::string text;
    for (const auto& e : prefs.entries()) text += e.key + (e.kind == Prefs::Kind::Int ? "=i:" : "=s:") + e.value + "\n";
    return text;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n, size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n, size -= static_cast<std::size_t>(n);
    }
    return true;
}

void sendText(int fd, const std::string& text) {
    const std::uint32_t size = static_cast<std::uint32_t>(text.size());
    if (!writeAll(fd, &size, sizeof size) || !writeAll(fd, text.data(), text.size())) _exit(4);
}

// Runs last among the services at the end of the frame, just before the world saves: what it sends is what this
// frame's save holds.
class SaveReporter : public Service {
public:
    SaveReporter(const Prefs& prefs, int fd) : prefs_(prefs), fd_(fd) {}
    void endOfFrame(World&) override { sendText(fd_, snapshot(prefs_)); }

private:
    const Prefs& prefs_;
    int fd_;
};

struct Figures {
    int trials = 0;
    int earned = 0;              // trials in which the copy changed the save before it was killed
    int changedInLastFrames = 0; // of those, the ones whose last two frames changed it
    int corrupted = 0;
    int lost = 0;
};

using PlayerMove = void (*)(World&, std::mt19937&);

// The copy: the same world and the same player from here on, its values on disk, killed somewhere along the way.
[[noreturn]] void carryOnOnDisk(World& world, PlayerMove move, std::mt19937& random, const Prefs& memory,
                                const fs::path& file, int fd) {
    Prefs disk(file);
    for (const auto& e : memory.entries()) {
        if (e.kind == Prefs::Kind::Int) disk.setInt(e.key, std::stoi(e.value));
        else disk.setString(e.key, e.value);
    }
    disk.flush();
    world.setPrefs(&disk);
    sendText(fd, snapshot(disk));
    world.addService(std::make_unique<SaveReporter>(disk, fd));
    for (int frames = 0; frames < 100'000; ++frames) {
        move(world, random);
        world.step(frame);
    }
    _exit(3);
}

// When to kill: `delay` frames after the first frame that changes the save, or after `cap` frames if none does.
struct KillRule {
    int delay;
    int cap;
};

// The frames from the fork to the first change of the save; -1 when there was none.
int killTrial(World& world, PlayerMove move, std::mt19937& random, const Prefs& memory, const fs::path& file,
              KillRule rule, Figures& figures) {
    int fds[2];
    if (pipe(fds) != 0) _exit(5);
    const pid_t child = fork();
    if (child < 0) _exit(5);
    if (child == 0) {
        close(fds[0]);
        carryOnOnDisk(world, move, random, memory, file, fds[1]);
    }
    close(fds[1]);
    std::vector<std::string> saves; // [0] as the copy started, [i] as frame i saves it
    int firstChange = -1;
    bool killed = false;
    for (;;) {
        std::uint32_t size = 0;
        if (!readAll(fds[0], &size, sizeof size)) break;
        std::string text(size, '\0');
        if (!readAll(fds[0], text.data(), size)) break;
        saves.push_back(std::move(text));
        const int frames = static_cast<int>(saves.size()) - 1;
        if (firstChange < 0 && frames > 0 && saves[saves.size() - 1] != saves[saves.size() - 2]) firstChange = frames;
        const bool due = firstChange >= 0 ? frames >= firstChange + rule.delay : frames >= rule.cap;
        if (due && !killed) kill(child, SIGKILL), killed = true;
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ++figures.trials;
    LogCapture log;
    const std::string found = snapshot(Prefs(file));
    if (!log.lines().empty()) ++figures.corrupted;
    const std::string& last = saves.back();
    const std::string& before = saves.size() > 1 ? saves[saves.size() - 2] : last;
    if (last != saves.front()) ++figures.earned;
    if (last != before) ++figures.changedInLastFrames;
    if (saves.empty() || (found != last && found != before)) ++figures.lost;
    std::error_code ignored;
    fs::remove_all(file.parent_path(), ignored);
    return firstChange;
}

struct Play {
    const char* name;
    int trials;
    void (*start)(World&, SceneManager&, Prefs&, std::uint64_t seed);
    PlayerMove frame; // what the player does before each frame
};

void startMission(World& world, SceneManager& scenes, Prefs&, std::uint64_t seed) {
    MissionBot::install(world, BotMode::Default, seed);
    scenes.loadNow("Level1");
}

void startStore(World& world, SceneManager& scenes, Prefs& prefs, std::uint64_t) {
    prefs.setInt(prefkeys::TotalCash, 60'000);
    world.createObject("AdsManager").addComponent<adsManager>();
    scenes.loadNow("Store");
}

// Taps the store's buttons at random: buying, paging, switching tabs, closing dialogues.
void shop(World& world, std::mt19937& random) {
    static const char* const buttons[] = {"BuyButton", "BuyButton", "NextButton", "PreviousButton", "WeaponsTab",
                                          "ArmourTab", "HealthKitsTab", "BulletsTab", "DialogueClose"};
    InputScript& input = InputScript::of(world);
    if (!input.finished() || std::uniform_int_distribution<int>(0, 14)(random) != 0) return;
    const char* button = buttons[std::uniform_int_distribution<std::size_t>(0, std::size(buttons) - 1)(random)];
    input.play(std::string("at 0 tap \"") + button + "\"");
}

void idle(World&, std::mt19937&) {}

// The parent's side, itself run in a child of the test so the game's process-wide state starts clean.
Figures playAndKill(const Play& play, std::uint64_t seed, const fs::path& dir) {
    MissionState::reset();
    LogCapture quiet; // the bot and the shopper narrate; only the kills are the question here
    World world(seed);
    Prefs memory = Prefs::inMemory();
    world.setPrefs(&memory);
    SceneManager& scenes = setUpWorld(world, VELLORIN_CONTENT_DIR);
    registerGameTypes(TypeRegistry::global());
    play.start(world, scenes, memory, seed);
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    Figures figures;
    const MissionWatch* watch = play.frame == idle ? &MissionWatch::of(world) : nullptr;
    const auto advance = [&](int frames) {
        for (; frames > 0; --frames) {
            play.frame(world, random);
            world.step(frame);
        }
    };
    const auto trial = [&](KillRule rule) {
        const fs::path file = dir / ("trial-" + std::to_string(figures.trials)) / "prefs.db";
        return killTrial(world, play.frame, random, memory, file, rule, figures);
    };
    constexpr int cap = 90;
    int afterResult = 0;
    while (figures.trials < play.trials && afterResult < 40) {
        // A first copy finds how far the next change is; the play moves to just before it, and more copies are
        // killed on the change and one, two and three frames after it.
        const int change = trial({std::uniform_int_distribution<int>(0, 3)(random), cap});
        if (change < 0) {
            advance(cap);
        } else {
            advance(change - 1);
            for (int delay = 0; delay < 8 && figures.trials < play.trials; ++delay) trial({delay % 4, cap});
            advance(2);
        }
        if (watch && watch->decided()) ++afterResult;
    }
    return figures;
}

Figures inChild(const Play& play, std::uint64_t seed, const fs::path& dir, pid_t& pid, int& fd) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no pipe");
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Figures figures = playAndKill(play, seed, dir);
        _exit(writeAll(fds[1], &figures, sizeof figures) ? 0 : 6);
    }
    close(fds[1]);
    fd = fds[0];
    return {};
}

TEST(SaveKillLoop, KillsDuringMissionsAndPurchasesLoseAtMostTheLastFrame) {
    // A killed process, not a power cut, is the question: memory-backed /dev/shm spares the disk the syncs.
    std::error_code noShm;
    const fs::path base = fs::is_directory("/dev/shm", noShm) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("vellorin-kill-loop-" + std::to_string(getpid()));
#if defined(VELLORIN_ASAN)
    constexpr int trials = 24; // the sanitizers make every frame several times dearer
#else
    constexpr int trials = 180;
#endif
    const Play plays[] = {{"mission", trials, startMission, idle}, {"store", trials, startStore, shop}};
    // The two plays run side by side; each kills its own copies.
    pid_t pids[2];
    int fds[2];
    for (int i = 0; i < 2; ++i) inChild(plays[i], 17 + static_cast<std::uint64_t>(i), dir / plays[i].name, pids[i], fds[i]);
    Figures total;
    for (int i = 0; i < 2; ++i) {
        Figures figures;
        const bool reported = readAll(fds[i], &figures, sizeof figures);
        close(fds[i]);
        int status = 0;
        waitpid(pids[i], &status, 0);
        ASSERT_TRUE(reported && WIFEXITED(status) && WEXITSTATUS(status) == 0) << plays[i].name << " status " << status;
        std::cout << "kill loop (" << plays[i].name << "): kills=" << figures.trials << " after earning=" << figures.earned
                  << " with the save changing in the last two frames=" << figures.changedInLastFrames
                  << " corrupted=" << figures.corrupted << " lost=" << figures.lost << "\n";
        EXPECT_EQ(figures.corrupted, 0) << plays[i].name;
        EXPECT_EQ(figures.lost, 0) << plays[i].name;
        // Kills that fall where nothing changes prove nothing; enough of them must land on changes.
        EXPECT_GT(figures.earned, figures.trials * 3 / 5) << plays[i].name;
        total.trials += figures.trials;
    }
    EXPECT_GE(total.trials, trials * 3 / 2);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

} // namespace
} // namespace vellorin::testing
