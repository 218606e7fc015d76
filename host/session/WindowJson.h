#pragma once

#include "platform/ui/StandardAction.h"
#include "platform/ui/WindowChanges.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform::ui {
class Window;
struct Control;
struct MessageBoxRequest;
} // namespace platform::ui

namespace host::session {

// The JSON the browser is sent for a window, a control and a message box. Texts become UTF-8 here:
// the framework's Windows-1252 never leaves the session process.
class WindowJson {
public:
    // Everything the browser needs to draw the window: its definition, geometry and current state.
    // `thread` is a small number shared by the windows of one thread, so the browser knows which
    // windows are modal over which.
    static nlohmann::json window(const platform::ui::Window& window, int thread);
    static nlohmann::json control(const platform::ui::Window& window, const platform::ui::Control& control);
    static nlohmann::json messageBox(const platform::ui::MessageBoxRequest& box);
    // One row of a list: its texts, in column order.
    static nlohmann::json rowTexts(const std::vector<std::string>& row);

    // The name the browser knows a standard action by ("help", "printsetup", ...).
    static const char* actionName(platform::ui::StandardAction action);
    // The help page (under /help/, without ".html") a help action shows: the window's own topic for
    // its help button (the contents when it has none), the contents, search or help on help for the
    // frame's items; empty for the other actions.
    static std::string helpPage(const platform::ui::Window& window, platform::ui::StandardAction action);

    // The member of the window, or of one of its controls, that holds `property`, set in `into`.
    // The whole window is made of the same members, so a change sends exactly what opening did.
    static void member(const platform::ui::Window& window, platform::ui::WindowProperty property,
                       nlohmann::json& into);
    static void member(const platform::ui::Control& control, platform::ui::ControlProperty property,
                       nlohmann::json& into);
};

} // namespace host::session
