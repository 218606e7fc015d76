#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

// Turns a screen text into the user's language. A window given one translates its caption and the
// texts of its controls when it opens.
class TextTranslator {
public:
    virtual ~TextTranslator() = default;
    virtual std::string translate(std::string_view text) const = 0;
};

} // namespace platform::ui
