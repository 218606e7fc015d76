#pragma once

#include <filesystem>
#include <string_view>

namespace host::session {

// Where a user's own settings file lies: "usuarios/<name>.INI" in the data folder, in the format of
// ZEMO.INI. Window positions are kept there, so that each user's desk is their own. Every byte of the
// name outside letters, digits, "_" and "-" is written as "%XX", so no name can reach outside the
// folder or collide with another's file.
std::filesystem::path userSettingsFile(const std::filesystem::path& dataFolder, std::string_view user);

} // namespace host::session
