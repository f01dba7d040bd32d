#include "app/PrefsCommand.h"

#include <charconv>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "app/StartUp.h"

namespace vellorin {

namespace {

// Keys and strings are printed as JSON strings so odd characters stay visible and the output stays one line each.
std::string quoted(const std::string& text) { return nlohmann::json(text).dump(); }

void dump(const Prefs& prefs, std::ostream& out) {
    for (const auto& e : prefs.entries())
        out << quoted(e.key) << (e.kind == Prefs::Kind::Int ? " int " + e.value : " string " + quoted(e.value)) << "\n";
}

int get(const Prefs& prefs, const std::string& key, std::ostream& out, std::ostream& err) {
    for (const auto& e : prefs.entries())
        if (e.key == key) {
            out << e.value << "\n";
            return 0;
        }
    err << quoted(key) << " is not set\n";
    return 1;
}

int set(Prefs& prefs, const std::vector<std::string>& args, std::ostream& err) {
    const std::string& key = args[1];
    const std::string& value = args[3];
    if (args[2] == "string") {
        prefs.setString(key, value);
    } else {
        std::int32_t number = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec != std::errc() || end != value.data() + value.size()) {
            err << "\"" << value << "\" is not a 32-bit whole number\n";
            return 2;
        }
        prefs.setInt(key, number);
    }
    prefs.flush();
    // Saying "set" while the value dies with the process would be a lie.
    if (const auto problem = prefs.saveProblem()) {
        err << "not saved: " << *problem << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int runPrefsCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    Prefs prefs = openPrefs(line);
    const auto& args = line.prefsArgs;
    // An empty store in memory says nothing about what is saved; reading it would answer "not set" wrongly.
    if (prefs.mode() == Prefs::Mode::MemoryOnly) {
        err << *prefs.saveProblem() << "\n";
        return 1;
    }
    if (args[0] == "dump") return dump(prefs, out), 0;
    if (args[0] == "get") return get(prefs, args[1], out, err);
    return set(prefs, args, err);
}

} // namespace vellorin
