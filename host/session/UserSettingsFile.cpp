/*
 * Builds the path of a user's own settings file from the user's name, escaping the name byte by
 * byte and leaving the disk untouched.
 */
#include "host/session/UserSettingsFile.h"

#include <string>

namespace host::session {

std::filesystem::path userSettingsFile(const std::filesystem::path& dataFolder, std::string_view user) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string name;
    for (char c : user) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '_' || byte == '-';
        if (plain) {
            name += c;
        } else {
            name += '%';
            // High half first: byte 0xD1 gives "%D1", and "%" itself gives "%25".
            name += hex[byte >> 4];
            name += hex[byte & 0xF];
        }
    }
    return dataFolder / "usuarios" / (name + ".INI");
}

} // namespace host::session
