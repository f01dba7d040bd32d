// Application services of a world: quitting, the screen sleep time-out, opening web addresses in the
// system browser, a desktop stand-in for the phone's share sheet, and the screen's size and density.
// Opening and sharing go through injectable parts: by default addresses are only recorded and the
// clipboard lives in memory, so tests and headless runs never touch the desktop; the desktop front
// sets the system launcher and its clipboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/Clipboard.h"
#include "engine/app/ProcessLauncher.h"
#include "engine/base/Screen.h"
#include "engine/base/Service.h"

namespace vellorin {

class World;

// True for an http or https address with a host and nothing that could be taken for anything else:
// no spaces or control characters, no leading option dash, no other scheme.
bool isWebAddress(std::string_view url);

class Application : public Service {
public:
    // Sleep time-out values besides a number of seconds.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    // The program that opens an address with the user's browser.
    static constexpr const char* urlOpener = "xdg-open";

    struct Notice {
        std::string text;
        double shownAt = -1.0; // real time since start-up, seconds; negative: none yet
        std::uint64_t serial = 0; // grows with every notice, so the UI can tell a new one from the last
    };

    static Application& of(World& world);
    explicit Application(World& world);

    // Ends the run: components hear of it, saved data is written, the main loop stops.
    void Quit();

    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int seconds);

    // Starts the browser on an http or https address. Anything else is refused and logged.
    bool OpenURL(std::string_view url);

    // Puts "title link" on the clipboard and shows a notice saying so.
    bool share(std::string_view title, std::string_view link);
    void showNotice(std::string text);
    const Notice& lastNotice() const { return notice_; }

    const Screen& screen() const;

    void setLauncher(std::unique_ptr<ProcessLauncher> launcher);
    ProcessLauncher& launcher() { return *launcher_; }
    void setClipboard(std::unique_ptr<Clipboard> clipboard);
    Clipboard& clipboard() { return *clipboard_; }

private:
    World& world_;
    int sleepTimeout_ = SystemSetting;
    Notice notice_;
    std::unique_ptr<ProcessLauncher> launcher_;
    std::unique_ptr<Clipboard> clipboard_;
};

} // namespace vellorin
