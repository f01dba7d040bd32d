/*
 * Sends each log line to a single process-wide sink, which at first is an echo to stderr.
 * LogCapture swaps in a sink of its own and puts the earlier one back when it ends, so nested
 * captures must end in reverse order.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vellorin {
namespace {

LogLevel minimumEcho = LogLevel::Info;

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "log";
}

void echoToStderr(LogLevel level, std::string_view line) {
    // Relies on LogLevel being declared from least to most severe.
    if (level < minimumEcho) return;
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(line.size()), line.data());
}

// Built on first use, so logging works even during static initialisation.
Log::Sink& currentSink() {
    static Log::Sink sink = echoToStderr;
    return sink;
}

} // namespace

void Log::write(LogLevel level, std::string_view line) {
    // An empty sink drops the line.
    if (currentSink()) currentSink()(level, line);
}

void Log::setMinimumEchoLevel(LogLevel level) { minimumEcho = level; }

Log::Sink Log::setSink(Sink sink) { return std::exchange(currentSink(), std::move(sink)); }

LogCapture::LogCapture() {
    // The sink holds this capture's address, so it must be uninstalled before the capture dies.
    previous_ = Log::setSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

std::size_t LogCapture::count(std::string_view exactLine) const {
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), exactLine));
}

} // namespace vellorin
