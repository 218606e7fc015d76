// The sign-on form, percent escapes and the Cookie header, as the gateway reads them from anyone who
// reaches its port.
#include "Expect.h"
#include "host/gateway/HttpText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Escapes plain letters and digits too, so the result is three times the input's length and holds
// no bare '+' for the decoder to turn into a space.
std::string percentEncoded(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += '%';
        // The byte is unsigned, so both indexes stay within 0 to 15: 0xE9 gives 14 and 9, written
        // %E9.
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using host::gateway::HttpText;
    std::string_view const text(reinterpret_cast<const char*>(data), size);

    if (auto form = HttpText::parseForm(text)) {
        for (auto const& [name, value] : *form)
            fuzz::expect(name.size() + value.size() <= text.size(), "a field is no longer than the form");
    }
    for (bool plus : {false, true}) {
        if (auto decoded = HttpText::percentDecode(text, plus))
            fuzz::expect(decoded->size() <= text.size(), "decoding never lengthens a text");
    }
    // Unlike the raw text above, this input is well formed whatever the bytes, so here a refusal
    // also breaks the promise.
    auto const encoded = percentEncoded(text);
    auto const decoded = HttpText::percentDecode(encoded, true);
    fuzz::expect(decoded && *decoded == text, "every escaped byte decodes to itself");

    // The value must stand in the header exactly as returned; an empty one passes, since find
    // locates it at 0.
    if (auto cookie = HttpText::cookie(text, "zemo_session"))
        fuzz::expect(text.find(*cookie) != std::string_view::npos, "a cookie's value comes from its header");
    return 0;
}
