/*
 * Decodes form bodies and Cookie headers, and makes session tokens and the keys they are filed
 * under. Parsing works on views and copies only what it returns. The random bytes and the hash
 * come from libsodium, which Gateway's constructor starts before any token is made.
 */
#include "host/gateway/HttpText.h"

#include <sodium.h>

namespace host::gateway {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> HttpText::percentDecode(std::string_view text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' && plusIsBlank) {
            out += ' ';
        } else if (c == '%') {
            // Both digits must exist: "%4" is refused, while in "%41" the last index is 2 and
            // passes.
            if (i + 2 >= text.size())
                return std::nullopt;
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // "%C3" gives 12 * 16 + 3 = 195, one byte. Bytes are not checked to be valid UTF-8.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

std::string toHex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex() also writes a closing zero byte, so there is room for one more, dropped
    // afterwards.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

} // namespace

std::optional<std::map<std::string, std::string>> HttpText::parseForm(std::string_view body) {
    std::map<std::string, std::string> fields;
    while (!body.empty()) {
        std::size_t amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        if (pair.empty())
            continue;
        std::size_t eq = pair.find('=');
        // Decoded only after splitting, so "%26" and "%3D" inside a value do not cut it. A pair
        // without "=" is a name with an empty value.
        auto name = percentDecode(pair.substr(0, eq), true);
        auto value =
            percentDecode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1), true);
        if (!name || !value)
            return std::nullopt;
        fields.try_emplace(std::move(*name), std::move(*value));
    }
    return fields;
}

// Names must match exactly, including case, and the first match wins. The value is returned as it
// stands, without decoding.
std::optional<std::string> HttpText::cookie(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        std::size_t semi = header.find(';');
        std::string_view item = header.substr(0, semi);
        header = semi == std::string_view::npos ? std::string_view{} : header.substr(semi + 1);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        std::size_t eq = item.find('=');
        if (eq != std::string_view::npos && item.substr(0, eq) == name)
            return std::string(item.substr(eq + 1));
    }
    return std::nullopt;
}

std::string HttpText::newToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return toHex(bytes, sizeof bytes);
}

// Takes whatever the browser sent, of any length, and gives a key of fixed length; a made-up token
// simply finds no session.
std::string HttpText::tokenKey(std::string_view token) {
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return toHex(digest, sizeof digest);
}

} // namespace host::gateway
