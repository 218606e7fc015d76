#pragma once

#include "platform/core/FieldRef.h"
#include "platform/core/ListFormat.h"
#include "platform/ui/ControlKind.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ListAction.h"
#include "platform/ui/StandardAction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// Where a list's visible rows stand in the whole list: the places of its first and last visible
// rows, in ten-thousandths of the list from its first row (0) to its last (`whole`). Exact where
// the list is a few pages long, estimated from the rows' keys otherwise; a list that shows all
// its rows stands at {0, whole}.
struct ListPlace {
    static constexpr int whole = 10000;
    int from = 0;
    int to = whole;
    friend bool operator==(const ListPlace&, const ListPlace&) = default;
};

// One control of a window, as its definition gives it and as the program then changes it. Texts are
// Windows-1252, like every text inside the framework.
struct Control {
    int number = 0;   // 1, 2, 3 ... in definition order; menu items -1, -2 ...
    std::string name; // "?IND:INDICE", "?OK", "?CURRENTTAB"
    ControlKind kind = ControlKind::String;
    int parent = 0; // the enclosing sheet, tab, group or menu; 0 for the window itself

    std::string text;    // the label ("&Aceptar"), or a prompt's text
    std::string picture; // display and entry format ("@s4", "@d6.")
    std::string icon;
    std::string tooltip;
    std::string message; // the status bar text while the control has the focus
    Geometry geometry;
    StandardAction action = StandardAction::None;

    // The field or variable it edits ("IND:INDICE") and, once bound, where that lives on this thread.
    std::string use;
    FieldRef field;
    std::string value; // the value as displayed
    int maxLength = 0; // for a multi-line text: the most characters it takes (0: its field's width)
    int locates = 0;   // for an entry locator: the list it positions
    // Why the field refused what the user typed, which the control keeps showing (in `value`) until
    // the user types a value the field takes, or the program changes the field; empty when the
    // control shows its field. Spanish, UTF-8 like every error text. `refusedOver` is what the field
    // showed when it refused.
    std::string refusal;
    std::string refusedOver;

    bool hidden = false;
    bool disabled = false;
    bool readOnly = false;
    bool required = false;

    // Lists: the column format, the visible rows (one displayed text per column), the highlighted
    // row counted from 1 (0 for none) and the actions the list offers. Sheets keep their chosen tab's
    // number in `selected`.
    std::string format;
    std::optional<ListFormat> columns; // `format` parsed, once the window is open
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> rowTips; // a tooltip per visible row; empty when the list gives none
    // A style per visible row for the display to draw it in ("expired", "expiring"); the row's
    // tooltip says in words what the style shows. Empty when the list gives none.
    std::vector<std::string> rowStyles;
    // Lists: the rows around the visible ones, so a display can show a move at once and let the
    // window's answer confirm it: up to a page before the first visible row (in list order, so the
    // nearest is last), up to a page after the last (nearest first), and the list's first and last
    // pages. All empty when the list is empty.
    std::vector<std::vector<std::string>> rowsBefore, rowsAfter, firstRows, lastRows;
    int selected = 0;
    ListPlace place; // a list's: where its visible rows stand, for its scrollbar
    std::uint8_t listActions = 0;
    // A list's context menu: the texts of its items, one per action it offers there; empty for none.
    std::vector<std::string> popup;
    // A list: the entry of the locator its current order positions by, 0 for none. What the user types
    // on the list goes there.
    int locatorEntry = 0;

    bool offers(ListAction a) const { return (listActions & static_cast<std::uint8_t>(a)) != 0; }
};

} // namespace platform::ui
