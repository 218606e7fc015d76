#pragma once

#include "platform/browse/LocatorClass.h"

namespace platform::browse {

// A locator with an entry of its own: once the user completes the entry, whose value the runtime
// has already read into the locator's field, the list shows the first row whose field is at or
// after that value in the current order and highlights it.
class EntryLocatorClass : public LocatorClass {
public:
    bool takeEvent(const Event& event) override;
    void setAlerts(ui::Window&) override {}
};

} // namespace platform::browse
