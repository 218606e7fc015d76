/*
 * Binds a locator to its entry, field and list; a refused init() changes no member, so list()
 * stays null if it was never bound.
 */
#include "platform/browse/LocatorClass.h"

#include "platform/browse/BrowseClass.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"

namespace platform::browse {

Level LocatorClass::init(int control, FieldRef field, bool noCase, BrowseClass& list) {
    if (noCase)
        return Level::Fatal;
    m_control = control;
    m_field = field;
    m_noCase = noCase;
    m_list = &list;
    if (control != 0)
        list.window().window().setLocates(control, list.listControl());
    return Level::Benign;
}

} // namespace platform::browse
