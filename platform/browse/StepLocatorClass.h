#pragma once

#include "platform/browse/LocatorClass.h"

namespace platform::browse {

// A locator without an entry: each character typed while the list has the focus moves the
// highlight to the first row whose field is at or after that character in the current order.
class StepLocatorClass : public LocatorClass {
public:
    bool takeEvent(const Event& event) override;
    // Arms every printable Windows-1252 character on the list's window.
    void setAlerts(ui::Window& window) override;
};

} // namespace platform::browse
