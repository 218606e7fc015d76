#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Whether the arrays and objects of the JSON text `text` nest no deeper than `deepest` levels. It
// only counts brackets outside strings, without recursion and without reading the text for form,
// so that a text nested a hundred thousand levels deep is refused before any parser or serialiser
// recurses into it. A text that is not JSON at all may pass; the parser refuses it afterwards.
bool jsonNestsWithin(std::string_view text, std::size_t deepest);

// How deep the messages between the browser, the gateway and a session may nest: theirs nest three
// levels at most (a window, its controls, a control's rows).
inline constexpr std::size_t deepestMessage = 32;

} // namespace platform
