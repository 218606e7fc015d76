// A message from the browser as the session process reads it: whatever the text, a refusal or an
// event, never an exception or a crash; a message the reader took has a type.
#include "Expect.h"
#include "host/session/InputMessage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view const text(reinterpret_cast<const char*>(data), size);
    auto const type = host::session::InputMessage::typeOf(text);
    auto const input = host::session::InputMessage::parse(text);
    if (input.ok()) {
        fuzz::expect(!type.empty(), "a message that was read has a type");
        auto const again = host::session::InputMessage::parse(text);
        fuzz::expect(again.ok() && again.value().target == input.value().target &&
                         again.value().id == input.value().id,
                     "a message reads the same twice");
    } else {
        fuzz::expect(!input.error().text.empty(), "a refusal says why");
    }
    return 0;
}
