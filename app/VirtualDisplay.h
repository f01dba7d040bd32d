// A private X server (Xvfb) for the screenshot tests and the drawing benchmark on machines without a screen. It
// picks a free display number itself and is stopped when this object goes.
#pragma once

#include <memory>
#include <string>

#include <sys/types.h>

namespace vellorin {

class VirtualDisplay {
public:
    // Null with `error` set when Xvfb is not installed or does not come up.
    static std::unique_ptr<VirtualDisplay> start(std::string& error);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", the value for DISPLAY.
    const std::string& name() const { return name_; }

private:
    VirtualDisplay(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}

    pid_t pid_;
    std::string name_;
};

} // namespace vellorin
