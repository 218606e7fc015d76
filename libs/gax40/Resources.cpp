/*
 * Looks the named window up in the library's resource and opens it only when found; a failed
 * lookup goes back as the caller's error.
 */
#include "libs/gax40/Resources.h"

#include "gax40Resources.h"

namespace GAX40 {

platform::Result<std::unique_ptr<platform::ui::Window>> openWindow(std::string_view name,
                                                                   const platform::ui::FieldBinder& binder) {
    auto definition = gax40Resources().window("GAX$GAX040", name);
    if (!definition)
        return definition.error();
    return platform::ui::Window::open(std::move(definition).value(), binder);
}

} // namespace GAX40
