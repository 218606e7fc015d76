#pragma once

#include "platform/ui/ListAction.h"

namespace ZEMO {

// A list of a maintenance browse, as the rights step sees it: actions it can stop offering and a
// context menu it can lose. A withdrawn action must be refused however it is asked for (button,
// key, double-click or a crafted message), which the window runtime does once the list control no
// longer offers it.
class SecuredList {
public:
    virtual ~SecuredList() = default;

    virtual void withdraw(platform::ui::ListAction action) = 0;
    virtual void removePopup() = 0;
};

} // namespace ZEMO
