/*
 * Searches the copied views from front to back, so the first control of a name wins, and the live
 * window is not touched.
 */
#include "tests/support/WindowView.h"

#include <gtest/gtest.h>

namespace test_support {

std::vector<std::string> ControlView::column(std::size_t index) const {
    std::vector<std::string> shown;
    for (const auto& row : rows)
        shown.push_back(row.at(index));
    return shown;
}

std::string ControlView::highlighted(std::size_t index) const {
    // The selection counts from 1 and the rows from 0: 2 reads rows[1], while 0 or a number past
    // the last row gives "(none)".
    if (selected < 1 || static_cast<std::size_t>(selected) > rows.size())
        return "(none)";
    return rows[static_cast<std::size_t>(selected) - 1].at(index);
}

bool WindowView::has(std::string_view name) const {
    for (const ControlView& control : controls) {
        if (control.name == name)
            return true;
    }
    return false;
}

const ControlView& WindowView::control(std::string_view name) const {
    for (const ControlView& control : controls) {
        if (control.name == name)
            return control;
    }
    ADD_FAILURE() << "window " << definition << " has no control " << name;
    // The test goes on after ADD_FAILURE, so the caller still needs a valid reference; a static
    // one outlives the call.
    static const ControlView missing;
    return missing;
}

std::string WindowView::focusName() const {
    for (const ControlView& control : controls) {
        if (control.number == focus)
            return control.name;
    }
    return {};
}

} // namespace test_support
