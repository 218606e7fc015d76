#pragma once

#include <string_view>

namespace platform::ui {

// A file the user receives from a window, written in parts by the window's own thread (the export
// of a list). The display passes the parts on as they come, so the file is never whole in memory.
class Download {
public:
    virtual ~Download() = default;

    // Hands on the next part (UTF-8 bytes), waiting while the user's side is behind. False once the
    // user cancelled or can no longer receive it: the writer stops, and finishes it as abandoned.
    virtual bool write(std::string_view bytes) = 0;
    // Ends the file: complete, or abandoned (the user's side throws away what it received).
    virtual void finish(bool complete) = 0;
};

} // namespace platform::ui
