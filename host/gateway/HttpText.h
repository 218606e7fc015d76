#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace host::gateway {

// Small pieces of HTTP text handling the gateway needs and Beast leaves to the program.
class HttpText {
public:
    // The fields of an application/x-www-form-urlencoded body; nothing when it is malformed. A field
    // given twice keeps its first value.
    static std::optional<std::map<std::string, std::string>> parseForm(std::string_view body);

    // `text` with its %XX escapes decoded (and "+" as a blank, in form bodies); nothing when an
    // escape is broken.
    static std::optional<std::string> percentDecode(std::string_view text, bool plusIsBlank);

    // The value of cookie `name` in a Cookie header, if present.
    static std::optional<std::string> cookie(std::string_view header, std::string_view name);

    // A fresh session token: 256 bits from the system's secure random source, as 64 hex digits.
    static std::string newToken();
    // What sessions are filed under: a hash of the token, so that looking one up compares hashes and
    // the time a lookup takes tells nothing about the token.
    static std::string tokenKey(std::string_view token);
};

} // namespace host::gateway
