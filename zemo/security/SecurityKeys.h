#pragma once

#include "platform/core/EventQueue.h"
#include "platform/core/Level.h"
#include "zemo/module/SecurityQueues.h"

#include <string>
#include <string_view>

namespace platform::ui {
class Window;
}

namespace ZEMO {

class SecurityService;

// The two security keys of a window, handled in its TakeWindowEvent after the parent's handling:
// Alt+F11 shows the technical sheet of the window's procedure and Alt+F12 offers the security
// editor for it. The frame has the sheet key only.
class SecurityKeys {
public:
    // A window of the module: both keys, under its security name, with the queues control security
    // filled.
    SecurityKeys(SecurityService& service, std::string procedure, SecurityQueues& queues);
    // The frame: the sheet key only, under the frame's name "Seguros".
    static SecurityKeys frame(SecurityService& service);

    // Alt+F12, armed right after the window opens; the frame has none.
    void armEditorKey(platform::ui::Window& window) const;
    // Alt+F11, armed right after control security (in the frame, right after it opens).
    void armSheetKey(platform::ui::Window& window) const;

    // Handles `event` once the parent operation returned `parentLevel`, and returns the level the
    // window's TakeWindowEvent returns. Notify ends the handling of the event and changes nothing.
    platform::Level take(const platform::Event& event, platform::Level parentLevel);

    // The name of a procedure's technical sheet: the name in 255 characters with every ":" turned
    // into "_", without trailing blanks.
    static std::string sheetName(std::string_view procedure);

private:
    SecurityKeys(SecurityService& service, std::string procedure, SecurityQueues* queues);
    platform::Level offerEditor(platform::Level parentLevel);

    SecurityService* m_service;
    std::string m_procedure;
    SecurityQueues* m_queues; // null in the frame, which has no editor key
};

} // namespace ZEMO
