// The engine's debug log: one process-wide sink for the game's debug lines and the engine's reports.
// Lines go to stderr unless a capture (tests) or another sink is installed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vellorin {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view line);
    static void debug(std::string_view line) { write(LogLevel::Debug, line); }
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }

    // Debug lines are chatty (some come every frame), so only info and above reach stderr unless asked for;
    // a sink or capture sees every line.
    static void setMinimumEchoLevel(LogLevel level);

    // Returns the sink that was installed before, so callers can restore it.
    static Sink setSink(Sink sink);
};

// Collects every line written while it lives; restores the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    std::size_t count(std::string_view exactLine) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

} // namespace vellorin
