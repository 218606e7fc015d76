#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ControlKind.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/MessageBoxRequest.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// One control as the user sees it. Texts are UTF-8.
struct ControlView {
    int number = 0;
    std::string name;
    platform::ui::ControlKind kind = platform::ui::ControlKind::String;
    std::string text;
    std::string value; // as displayed
    std::string tooltip;
    std::string message;   // the status text while it has the focus
    bool hidden = false;   // the control's own flag
    bool disabled = false; // the control's own flag
    bool readOnly = false;
    bool visible = false; // what the user can see: neither it nor a container hidden, its tab chosen
    bool enabled = false; // neither it nor a container disabled
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> rowTips;
    std::vector<std::string> rowStyles;
    // A list's rows around the visible ones, as the window publishes them.
    std::vector<std::vector<std::string>> rowsBefore, rowsAfter, firstRows, lastRows;
    int selected = 0; // highlighted row (from 1) of a list; chosen tab's number of a sheet
    std::uint8_t listActions = 0;
    std::vector<std::string> popup; // a list's context menu items
    std::string refusal;            // why the field refused the text the control shows
    int locatorEntry = 0;           // a list: the entry its locator reads
    platform::ui::ListPlace place;  // a list: where its visible rows stand

    // A list's values of column `index` (from 0), in the order of its visible rows.
    std::vector<std::string> column(std::size_t index) const;
    // The highlighted row's value of column `index` (from 0); "(none)" when no row is highlighted,
    // so that a list with none compares unequal to any value, blank included.
    std::string highlighted(std::size_t index) const;
};

// A window as the user sees it.
struct WindowView {
    std::uint64_t id = 0;
    std::string definition; // "P1$QUICKWINDOW"
    std::string caption;
    platform::ui::Geometry geometry;
    std::vector<std::string> statusBar;
    int focus = 0;
    std::uint64_t focusSet = 0; // how often the program put the focus somewhere
    std::string error;          // why the window's last input was refused
    std::set<int> alerts;
    int beside = 0; // the control of the window under it that it opens beside
    std::vector<ControlView> controls;

    bool has(std::string_view name) const;
    // The control of that name; a test that names a control the window lacks fails there.
    const ControlView& control(std::string_view name) const;
    // The values of column `index` (from 0) of the list named `list`, in the order of its rows.
    std::vector<std::string> column(std::string_view list, std::size_t index) const {
        return control(list).column(index);
    }
    std::string focusName() const;
};

// An open message box. Texts are UTF-8, with "|" still marking the line breaks.
struct MessageBoxView {
    std::uint64_t id = 0;
    std::string text;
    std::string caption;
    platform::ui::MessageIcon icon = platform::ui::MessageIcon::None;
    std::uint8_t buttons = 0;
    platform::ui::MessageButton defaultButton = platform::ui::MessageButton::None;
};

} // namespace test_support
