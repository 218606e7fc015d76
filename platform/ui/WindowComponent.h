#pragma once

#include "platform/core/EventQueue.h"
#include "platform/core/Level.h"

namespace platform::ui {

class WindowManager;

// Something a window carries that takes part in its event loop: a list, a toolbar. The window hands
// each event to its components before its own handling; a component returning a non-benign level
// ends the handling of that event.
class WindowComponent {
public:
    virtual ~WindowComponent() = default;

    virtual Level takeEvent(WindowManager& window, const Event& event) = 0;
    // Redisplays what the component shows; `force` even if nothing seems to have changed.
    virtual void reset(WindowManager& window, bool force) = 0;
    // Arms the keys the component answers.
    virtual void setAlerts(WindowManager& window) = 0;
};

} // namespace platform::ui
