#pragma once

#include "platform/core/Result.h"
#include "platform/ui/Control.h"

#include <string>
#include <string_view>

namespace platform::ui {

// Between a control's bound field and the text the control shows, through the control's picture.
class ControlValue {
public:
    // What the control shows for its field's current value (its own value when it has no field).
    static std::string display(const Control& control);

    // Reads what the user typed into the control's field. On failure the field is left as it was
    // and the error tells the user why, in Spanish.
    static Result<void> store(const Control& control, std::string_view text);

    // The most characters the user can type into the control, 0 for no limit of its own: a text
    // takes what both its picture and its field hold, a date or number what its picture shows.
    static std::size_t limit(const Control& control);
};

} // namespace platform::ui
