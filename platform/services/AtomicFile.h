#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string_view>

namespace platform {

// Replaces the file's contents so that a crash at any moment leaves either the old file or the new
// one: the contents go to a temporary file in the same folder, are synced to disk and then renamed
// over the file.
Result<void> writeFileAtomically(std::filesystem::path const& file, std::string_view contents);

} // namespace platform
