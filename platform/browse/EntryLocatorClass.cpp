/*
 * Moves the list when the locator's own entry is accepted; a locator bound to control 0 never
 * reacts.
 */
#include "platform/browse/EntryLocatorClass.h"

#include "platform/browse/BrowseClass.h"

namespace platform::browse {

bool EntryLocatorClass::takeEvent(const Event& event) {
    if (event.kind != EventKind::Accepted || control() == 0 || event.control != control())
        return false;
    list()->locate(field());
    return true;
}

} // namespace platform::browse
