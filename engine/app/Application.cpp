// Web-address checks, the browser launch, the share stand-in and the other application services.
#include "engine/app/Application.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace vellorin {
namespace {

// Gives a world its desktop-facing services and checks web addresses before they are opened. An
// address must pass tests of length, characters, scheme and host before it goes to the launcher,
// as a single argument after the opener program. Sharing puts text on the clipboard and reports
// the outcome through a notice. The launcher and clipboard are owned here and kept non-null,
// because their accessors dereference them without a test.
constexpr std::size_t maxUrlLength = 2048;

// The prefix must be given in lower case, since just the text's characters are lowered: "HTTP" in
// the text matches the prefix "http".
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

bool hostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

// host, host:port, [v6 address] or [v6 address]:port
bool validAuthority(std::string_view authority) {
    // What stands before an '@' is login data and the real host follows it. Refusing the sign
    // means that the text checked below is the host itself.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority, port;
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        // The opening bracket is at index 0, so a closing one at index 1 means "[]", with no
        // address inside.
        if (close == std::string_view::npos || close < 2) return false;
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!std::all_of(host.begin(), host.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }))
            return false;
    } else {
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            // The colon stays with the port: "host:80" gives ":80", and "host:" gives ":", which
            // the length test below refuses. An empty port therefore means that none was written.
            port = host.substr(colon);
            host = host.substr(0, colon);
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), hostCharacter) || host.front() == '-' ||
            host.front() == '.')
            return false;
    }
    if (port.empty()) return true;
    // Two to six characters are the colon and one to five digits. For the bracketed form this also
    // refuses text that follows the bracket without a colon.
    if (port.front() != ':' || port.size() < 2 || port.size() > 6) return false;
    return std::all_of(port.begin() + 1, port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

} // namespace

bool isWebAddress(std::string_view url) {
    if (url.empty() || url.size() > maxUrlLength) return false;
    // Compared as unsigned, so that bytes above 0x7F do not turn negative and count as control
    // characters here.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7F;
        }))
        return false;
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (startsWithNoCase(url, "http://")) rest = url.substr(7);
    else return false;
    // The authority ends at the first '/', '?' or '#'; when there is none, npos makes substr take
    // all that is left. A bare scheme leaves it empty, which is refused.
    return validAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

// The first call for a world creates the service and adds it there; later calls find that one.
Application& Application::of(World& world) {
    if (auto* existing = world.service<Application>()) return *existing;
    return world.addService(std::make_unique<Application>(world));
}

Application::Application(World& world)
    : world_(world), launcher_(std::make_unique<RecordingLauncher>()), clipboard_(std::make_unique<MemoryClipboard>()) {}

void Application::Quit() { world_.quit(); }

void Application::setSleepTimeout(int seconds) {
    // SystemSetting is -2, the lowest value with a meaning, so -3 is refused and the old setting
    // stays, while -1, 0 and anything higher are stored.
    if (seconds < SystemSetting) {
        Log::error("sleep time-out " + std::to_string(seconds) +
                   " is not a number of seconds, NeverSleep or SystemSetting; kept " + std::to_string(sleepTimeout_));
        return;
    }
    sleepTimeout_ = seconds;
}

bool Application::OpenURL(std::string_view url) {
    if (!isWebAddress(url)) {
        Log::warning("OpenURL refused \"" + std::string(url) + "\": only http and https addresses are opened");
        return false;
    }
    Log::info("OpenURL " + std::string(url));
    std::string error;
    if (!launcher_->launch({urlOpener, std::string(url)}, error)) {
        Log::error("OpenURL \"" + std::string(url) + "\": " + error);
        return false;
    }
    return true;
}

bool Application::share(std::string_view title, std::string_view link) {
    std::string text(title);
    // The space goes in just when there is a title, so an empty title gives the link alone.
    if (!link.empty()) text.append(text.empty() ? "" : " ").append(link);
    if (!clipboard_->setText(text)) {
        Log::error("share: the clipboard did not take \"" + text + "\"");
        showNotice("Could not copy the link");
        return false;
    }
    showNotice("Copied to the clipboard: " + text);
    return true;
}

void Application::showNotice(std::string text) {
    Log::info(text);
    // The new serial is worked out from the old notice before the assignment replaces it. The text
    // is logged first because it is moved away here.
    notice_ = {std::move(text), world_.time().realtimeSinceStartup, notice_.serial + 1};
}

const Screen& Application::screen() const { return world_.screen(); }

void Application::setLauncher(std::unique_ptr<ProcessLauncher> launcher) {
    // Passing null goes back to recording addresses instead of opening them.
    launcher_ = launcher ? std::move(launcher) : std::make_unique<RecordingLauncher>();
}

void Application::setClipboard(std::unique_ptr<Clipboard> clipboard) {
    clipboard_ = clipboard ? std::move(clipboard) : std::make_unique<MemoryClipboard>();
}

} // namespace vellorin
