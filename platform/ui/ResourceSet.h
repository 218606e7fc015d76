#pragma once

#include "platform/core/Result.h"
#include "platform/ui/WindowDefinition.h"

#include <optional>
#include <span>
#include <string_view>

namespace platform::ui {

// One named resource embedded in a library: "ZEMO$ZEMO001" and its JSON text.
struct Resource {
    std::string_view name;
    std::string_view data;
};

// The resources a library carries, as zemo_embed_resources() generates them into it.
class ResourceSet {
public:
    constexpr explicit ResourceSet(std::span<const Resource> resources) : m_resources(resources) {}

    std::optional<std::string_view> find(std::string_view name) const;

    // The definition of window `window` ("P1$QUICKWINDOW") in resource `resource` ("ZEMO$ZEMO001").
    Result<WindowDefinition> window(std::string_view resource, std::string_view window) const;

    std::span<const Resource> resources() const { return m_resources; }

private:
    std::span<const Resource> m_resources;
};

} // namespace platform::ui
