#pragma once

#include "platform/core/EventQueue.h"
#include "platform/core/FieldRef.h"
#include "platform/core/Level.h"

namespace platform::ui {
class Window;
}

namespace platform::browse {

class BrowseClass;

// What positions a list from what the user types: bound to a field of the list's primary record
// (a component of the sort order's key) and, for an entry locator, to the entry that edits it. Only
// the locator of the list's current sort order acts. Positioning compares the keys bytewise, so
// upper and lower case are different characters.
class LocatorClass {
public:
    virtual ~LocatorClass() = default;

    // `control` is the entry the user types in, 0 for none. A locator that ignores case is not
    // offered: the list's keys order case-sensitively, so init() refuses `noCase` with Fatal.
    Level init(int control, FieldRef field, bool noCase, BrowseClass& list);

    int control() const { return m_control; }
    FieldRef field() const { return m_field; }
    bool noCase() const { return m_noCase; }
    BrowseClass* list() const { return m_list; }

    // Positions the list when `event` is typing meant for this locator; true if it was.
    virtual bool takeEvent(const Event& event) = 0;
    // Arms the keys the locator answers.
    virtual void setAlerts(ui::Window& window) = 0;

private:
    int m_control = 0;
    FieldRef m_field;
    bool m_noCase = false;
    BrowseClass* m_list = nullptr;
};

} // namespace platform::browse
