#pragma once

#include "platform/core/EventQueue.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace host::session {

// One message from the browser, read and checked for form: the event it asks for and whom it is for.
// Whether the window or box exists in this session, and whether the runtime takes the event, is
// decided later; here a message that is not what the protocol says is refused before it reaches
// anything.
struct InputMessage {
    enum class Target : std::uint8_t {
        Window,     // `event` goes to window `id`
        MessageBox, // `event` is the answer to box `id`
        Resync,     // the browser asks for everything it should show again
        Download,   // about download `id`: part `part` received, or (part 0) cancelled by the user
    };

    Target target = Target::Window;
    std::uint64_t id = 0;
    platform::Event event;
    int part = 0;

    // Typed text arrives as UTF-8 and is stored as Windows-1252; a character that Windows-1252
    // cannot hold refuses the message, with the reason.
    static platform::Result<InputMessage> parse(std::string_view text);

    // The `type` of a message, or nothing when the text is not a JSON object within the nesting
    // limit or its type is not a text. Never throws, whatever the text.
    static std::string typeOf(std::string_view text);

    // The longest text a browser may type into one control, in bytes of UTF-8.
    static constexpr std::size_t longestValue = 64 * 1024;
};

} // namespace host::session
