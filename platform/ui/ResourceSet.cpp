/*
 * Looks resources up by name in a span it does not own and hands the text of the one found to
 * WindowDefinition::parse.
 */
#include "platform/ui/ResourceSet.h"

#include <string>

namespace platform::ui {

std::optional<std::string_view> ResourceSet::find(std::string_view name) const {
    // Names must match exactly, and the first of two equal names wins.
    for (const Resource& resource : m_resources) {
        if (resource.name == name)
            return resource.data;
    }
    return std::nullopt;
}

Result<WindowDefinition> ResourceSet::window(std::string_view resource, std::string_view window) const {
    auto data = find(resource);
    if (!data)
        return makeError(ErrorCategory::NotFound, "No existe el recurso " + std::string(resource) + ".");
    return WindowDefinition::parse(*data, window);
}

} // namespace platform::ui
