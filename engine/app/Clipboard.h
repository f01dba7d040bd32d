// The system clipboard as the game sees it: set and read text. The desktop front plugs in its window
// system's clipboard; MemoryClipboard keeps the text in the process for headless runs and tests.
#pragma once

#include <string>
#include <string_view>

namespace vellorin {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual bool setText(std::string_view text) = 0;
    virtual std::string text() const = 0;
};

class MemoryClipboard : public Clipboard {
public:
    bool setText(std::string_view text) override {
        text_ = text;
        return true;
    }
    std::string text() const override { return text_; }

private:
    std::string text_;
};

} // namespace vellorin
