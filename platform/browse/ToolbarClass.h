#pragma once

#include "platform/ui/WindowComponent.h"

#include <vector>

namespace platform::browse {

class BrowseClass;

// The window's toolbar: its navigation buttons (first, last, page and row up and down) move the
// list that last had the focus, and its help button presses that list's help control. The buttons
// reach the window as the navigation keys and F1 pressed anywhere but on a list, so an entry
// locator's arrow keys scroll its list.
class ToolbarClass : public ui::WindowComponent {
public:
    // Makes `list` a target of the toolbar, with `helpControl` as its help button (0 for none). The
    // first target is the active one until another list takes the focus.
    void addTarget(BrowseClass& list, int helpControl);

    Level takeEvent(ui::WindowManager& window, const Event& event) override;
    void reset(ui::WindowManager&, bool) override {}
    void setAlerts(ui::WindowManager& window) override;

private:
    struct Target {
        BrowseClass* list = nullptr;
        int helpControl = 0;
    };

    std::vector<Target> m_targets;
    std::size_t m_active = 0;
};

} // namespace platform::browse
