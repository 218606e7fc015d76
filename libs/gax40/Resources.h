#pragma once

#include "platform/core/Result.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string_view>

namespace GAX40 {

// Opens window `name` of the library's window resource (GAX$GAX040) on the calling thread, its
// entries bound by `binder`.
platform::Result<std::unique_ptr<platform::ui::Window>> openWindow(std::string_view name,
                                                                   const platform::ui::FieldBinder& binder);

} // namespace GAX40
