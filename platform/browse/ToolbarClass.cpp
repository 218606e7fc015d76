/*
 * Lets keys pressed elsewhere in a window drive one of its lists. An event from a target list
 * makes that list the active one; a navigation key from another control is then redirected to it,
 * and F1 becomes an acceptance of its help control.
 */
#include "platform/browse/ToolbarClass.h"

#include "platform/browse/BrowseClass.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"

#include <array>

namespace platform::browse {

namespace {

constexpr std::array<int, 6> navigationKeys{ui::KeyCode::Up,       ui::KeyCode::Down, ui::KeyCode::PageUp,
                                            ui::KeyCode::PageDown, ui::KeyCode::Home, ui::KeyCode::End};

bool navigates(int key) {
    for (int navigation : navigationKeys) {
        if (navigation == key)
            return true;
    }
    return false;
}

} // namespace

void ToolbarClass::addTarget(BrowseClass& list, int helpControl) {
    // Keeps the list's address, so the list must outlive its use here.
    m_targets.push_back({&list, helpControl});
}

Level ToolbarClass::takeEvent(ui::WindowManager& window, const Event& event) {
    // Runs before the test for the event's kind, so any event of a list makes it active.
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        if (event.control != 0 && event.control == m_targets[i].list->listControl()) {
            // The list answers its own keys; it becomes the one the toolbar drives.
            m_active = i;
            return Level::Benign;
        }
    }
    // With no targets there is nothing for m_active to index, so this must come first.
    if (m_targets.empty() || event.kind != EventKind::AlertKey)
        return Level::Benign;
    Target& target = m_targets[m_active];
    if (event.key == ui::KeyCode::F1 && target.helpControl != 0) {
        ui::Window& shown = window.window();
        if (!shown.visible(target.helpControl) || !shown.enabled(target.helpControl))
            return Level::Benign;
        window.post(EventKind::Accepted, target.helpControl);
        return Level::Notify;
    }
    if (!navigates(event.key))
        return Level::Benign;
    // The copy is readdressed to the list, leaving the caller's event as it was.
    Event moved = event;
    moved.control = target.list->listControl();
    // The key ends here whatever the list made of it.
    (void)target.list->takeEvent(window, moved);
    return Level::Notify;
}

void ToolbarClass::setAlerts(ui::WindowManager& window) {
    window.window().alert(navigationKeys);
    // F1 is armed only if a target is already there, so addTarget() has to be called earlier.
    if (!m_targets.empty())
        window.window().alert(ui::KeyCode::F1);
}

} // namespace platform::browse
