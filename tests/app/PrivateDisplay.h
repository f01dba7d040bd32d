// A private X server for tests that open GL windows in their own process, with the environment pointing at it
// (and at Mesa's software GL) while it lives; the environment is put back as it was. OnPrivateDisplay is the
// fixture such tests start from.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/VirtualDisplay.h"
#include "tests/Sanitizers.h"

namespace vellorin::app_test {

class PrivateDisplay {
public:
    // Null with `error` set when no X server comes up.
    static std::unique_ptr<PrivateDisplay> start(std::string& error) {
        std::unique_ptr<VirtualDisplay> display = VirtualDisplay::start(error);
        if (!display) return nullptr;
        return std::unique_ptr<PrivateDisplay>(new PrivateDisplay(std::move(display)));
    }
    ~PrivateDisplay() {
        for (const char* name : names) unsetenv(name);
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

private:
    static constexpr const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE"};

    explicit PrivateDisplay(std::unique_ptr<VirtualDisplay> display) : display_(std::move(display)) {
        for (const char* name : names)
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
        setenv("DISPLAY", display_->name().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }

    std::unique_ptr<VirtualDisplay> display_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

// The software GL driver is loaded into the test process; under the sanitizers it is unloaded before the leak
// check and what it held looks like a leak from nowhere, so these tests run in the release suite only.
template <class Base = ::testing::Test>
class OnPrivateDisplay : public Base {
protected:
    void SetUp() override {
#if defined(VELLORIN_ASAN)
        GTEST_SKIP() << "the GL driver in this process confuses the leak check";
#endif
        std::string error;
        display_ = PrivateDisplay::start(error);
        if (!display_) GTEST_SKIP() << error;
    }
    void TearDown() override { display_.reset(); }

    std::unique_ptr<PrivateDisplay> display_;
};

} // namespace vellorin::app_test
