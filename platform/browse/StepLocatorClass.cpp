/*
 * Arms the printable characters on a window and, when one arrives for the list, puts it in the
 * locator's field and has the list locate it. Both sides share printable(), so what is armed and
 * what is accepted agree.
 */
#include "platform/browse/StepLocatorClass.h"

#include "platform/browse/BrowseClass.h"
#include "platform/core/FixedText.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/Window.h"

#include <span>
#include <string_view>
#include <vector>

namespace platform::browse {

namespace {

bool printable(int code) {
    // Of the codes from 0x7f to 0x9f only 0x80 passes.
    return (code >= 0x20 && code < 0x7f) || code >= 0xa0 || code == 0x80;
}

} // namespace

bool StepLocatorClass::takeEvent(const Event& event) {
    if (event.kind != EventKind::AlertKey || event.control != list()->listControl())
        return false;
    int const code = event.key - ui::KeyCode::Character;
    if (code < 0 || code > 0xff || !printable(code))
        return false;
    FieldRef target = field();
    if (target.type != FieldType::Text)
        return false;
    char const typed = static_cast<char>(code);
    // Each keystroke stands alone: typing a and then b looks for b, not ab.
    target.setText(std::string_view(&typed, 1));
    list()->locate(target);
    return true;
}

void StepLocatorClass::setAlerts(ui::Window& window) {
    std::vector<int> keys;
    for (int code = 0x20; code <= 0xff; ++code) {
        if (printable(code))
            keys.push_back(ui::KeyCode::character(static_cast<unsigned char>(code)));
    }
    window.alert(keys);
}

} // namespace platform::browse
