/*
 * Describes windows, controls and message boxes as JSON for the browser. A full description starts
 * with the fixed members and then runs member() over every property; an update calls the same
 * member() for the changed properties alone. Both therefore use the same keys, which is what lets
 * WebDisplay patch its kept state key by key. Captions, texts and rows are converted from
 * Windows-1252, since JSON text is UTF-8. The functions keep no state and only read the window,
 * control or box they are given.
 */
#include "host/session/WindowJson.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/ControlValue.h"
#include "platform/ui/MessageBoxRequest.h"
#include "platform/ui/Window.h"

#include <string>
#include <vector>

namespace host::session {

using nlohmann::json;
using platform::cp1252ToUtf8;

namespace {

// Leaves out the dot and both slashes, so a topic such as "../x" fails the test in helpPage() and
// the index is shown instead.
constexpr std::string_view topicCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

// The four numbers have no keys, so their order is part of the message format.
json geometry(const platform::ui::Geometry& g) {
    return json::array({g.x, g.y, g.width, g.height});
}

const char* justification(platform::Justification j) {
    switch (j) {
    case platform::Justification::Left:
        return "L";
    case platform::Justification::Right:
        return "R";
    case platform::Justification::Center:
        return "C";
    case platform::Justification::Decimal:
        return "D";
    }
    // Reached only by a value outside the enumerators, which is then treated as left.
    return "L";
}

// Columns and groups go out as two flat arrays. A group points at its columns through "first" and
// "count", and a column names its "group", so both arrays must keep the order of the format.
json columns(const platform::ListFormat& format) {
    // An explicit array makes an empty list go out as [], where a default json value would be
    // null.
    json cols = json::array();
    for (const platform::ListColumn& c : format.columns()) {
        cols.push_back({{"width", c.width},
                        {"just", justification(c.justification)},
                        {"indent", c.indent},
                        {"border", c.rightBorder},
                        {"resizable", c.resizable},
                        {"header", cp1252ToUtf8(c.header)},
                        {"headerJust", justification(c.headerJustification)},
                        {"headerIndent", c.headerIndent},
                        {"group", c.group}});
    }
    json groups = json::array();
    for (const platform::ListGroup& g : format.groups()) {
        groups.push_back({{"width", g.width},
                          {"border", g.rightBorder},
                          {"resizable", g.resizable},
                          {"header", cp1252ToUtf8(g.header)},
                          {"headerJust", justification(g.headerJustification)},
                          {"headerIndent", g.headerIndent},
                          {"first", g.firstColumn},
                          {"count", g.columnCount}});
    }
    return {{"columns", std::move(cols)}, {"groups", std::move(groups)}};
}

} // namespace

// These names are used both for a control's "std" member and for the "standard" message, so the
// browser has one vocabulary for the two. An empty name means the control has no standard action.
const char* WindowJson::actionName(platform::ui::StandardAction action) {
    using platform::ui::StandardAction;
    switch (action) {
    case StandardAction::None:
        return "";
    case StandardAction::Close:
        return "close";
    case StandardAction::PrintSetup:
        return "printsetup";
    case StandardAction::HelpIndex:
        return "helpindex";
    case StandardAction::HelpSearch:
        return "helpsearch";
    case StandardAction::HelpOnHelp:
        return "helponhelp";
    case StandardAction::Help:
        return "help";
    case StandardAction::Print:
        return "print";
    }
    return "";
}

// Names the help page an action opens, without path or extension. An empty result means the action
// opens no page, and standardAction() then leaves "page" out of its message. With the topic
// "clientes" Help gives "clientes"; with no topic, or with "mis clientes" and its space, it gives
// "index".
std::string WindowJson::helpPage(const platform::ui::Window& window, platform::ui::StandardAction action) {
    using platform::ui::StandardAction;
    switch (action) {
    case StandardAction::Help:
        // Topics name files, so only a plain name is passed on: anything else shows the contents.
        if (const std::string& topic = window.definition().help;
            !topic.empty() && topic.find_first_not_of(topicCharacters) == std::string::npos)
            return topic;
        return "index";
    case StandardAction::HelpIndex:
        return "index";
    case StandardAction::HelpSearch:
        return "buscar";
    case StandardAction::HelpOnHelp:
        return "ayuda";
    case StandardAction::None:
    case StandardAction::Close:
    case StandardAction::PrintSetup:
    case StandardAction::Print:
        break;
    }
    return {};
}

namespace {

const char* iconName(platform::ui::MessageIcon icon) {
    using platform::ui::MessageIcon;
    switch (icon) {
    case MessageIcon::None:
        return "none";
    case MessageIcon::Information:
        return "information";
    case MessageIcon::Question:
        return "question";
    case MessageIcon::Exclamation:
        return "exclamation";
    case MessageIcon::Hand:
        return "hand";
    }
    return "none";
}

// Keeps the order and the empty strings, so an item's place in the array is its place in the
// vector.
json texts(const std::vector<std::string>& items) {
    json out = json::array();
    for (const std::string& item : items)
        out.push_back(cp1252ToUtf8(item));
    return out;
}

// A list's rows, each an array of its texts.
json listRows(const std::vector<std::vector<std::string>>& rows) {
    json out = json::array();
    for (const auto& row : rows)
        out.push_back(texts(row));
    return out;
}

} // namespace

// Uses the same conversion as listRows(), so a row written alone reads exactly as it would inside
// a whole list.
json WindowJson::rowTexts(const std::vector<std::string>& row) {
    return texts(row);
}

// Adds one property's members to `into` and leaves the others there alone. List-only properties
// add nothing for other kinds of control, which lets control() run every property over every kind,
// and means windowChanged() has to check whether an entry gained anything.
void WindowJson::member(const platform::ui::Control& c, platform::ui::ControlProperty property, json& into) {
    using platform::ui::ControlProperty;
    bool const list = c.kind == platform::ui::ControlKind::List;
    switch (property) {
    case ControlProperty::Text:
        into["text"] = cp1252ToUtf8(c.text);
        return;
    case ControlProperty::Message:
        into["msg"] = cp1252ToUtf8(c.message);
        return;
    // Value and refusal travel together, so a new value also replaces the refusal shown for the
    // earlier one.
    case ControlProperty::Value:
        into["value"] = cp1252ToUtf8(c.value);
        into["refused"] = c.refusal;
        return;
    case ControlProperty::Hidden:
        into["hidden"] = c.hidden;
        return;
    case ControlProperty::Disabled:
        into["disabled"] = c.disabled;
        return;
    case ControlProperty::ReadOnly:
        into["readOnly"] = c.readOnly;
        return;
    case ControlProperty::Required:
        into["required"] = c.required;
        return;
    case ControlProperty::Selected:
        into["selected"] = c.selected;
        return;
    // Serves full descriptions. In updates to a recorded list, windowChanged() leaves the
    // properties that SentRows holds to SentRows and does not call this for them.
    case ControlProperty::Rows:
        if (list)
            into["rows"] = listRows(c.rows);
        return;
    case ControlProperty::RowsBefore:
        if (list)
            into["before"] = listRows(c.rowsBefore);
        return;
    case ControlProperty::RowsAfter:
        if (list)
            into["after"] = listRows(c.rowsAfter);
        return;
    case ControlProperty::FirstRows:
        if (list)
            into["first"] = listRows(c.firstRows);
        return;
    case ControlProperty::LastRows:
        if (list)
            into["last"] = listRows(c.lastRows);
        return;
    case ControlProperty::ListActions:
        if (list)
            into["actions"] = c.listActions;
        return;
    case ControlProperty::Popup:
        if (list)
            into["popup"] = texts(c.popup);
        return;
    case ControlProperty::RowTips:
        if (list)
            into["tips"] = texts(c.rowTips);
        return;
    case ControlProperty::RowStyles:
        if (list)
            into["styles"] = texts(c.rowStyles);
        return;
    case ControlProperty::LocatorEntry:
        if (list)
            into["locator"] = c.locatorEntry;
        return;
    // Written even when it is 0, so an update can take the link away; control() drops the zero
    // from a full description.
    case ControlProperty::Locates:
        into["locates"] = c.locates;
        return;
    case ControlProperty::Place:
        if (list)
            into["place"] = json::array({c.place.from, c.place.to});
        return;
    }
}

void WindowJson::member(const platform::ui::Window& window, platform::ui::WindowProperty property,
                        json& into) {
    using platform::ui::WindowProperty;
    switch (property) {
    case WindowProperty::Caption:
        into["caption"] = cp1252ToUtf8(window.caption());
        return;
    case WindowProperty::Geometry:
        into["at"] = geometry(window.geometry());
        return;
    // The whole bar goes out even if one part changed, and keep() replaces the member as a whole.
    case WindowProperty::Status:
        into["status"] = texts(window.statusBar());
        return;
    case WindowProperty::Focus:
        into["focus"] = window.focus();
        return;
    case WindowProperty::FocusSet:
        into["focusSet"] = window.focusSet();
        return;
    case WindowProperty::Error:
        into["error"] = window.error();
        return;
    case WindowProperty::Alerts:
        into["alerts"] = window.alerts();
        return;
    }
}

namespace {

// Every value of an enum that runs from 0 to `last`.
template <typename Property, typename F> void forEvery(Property last, F&& f) {
    // The bound is inclusive: with `last` at 2, f gets 0, 1 and 2. The enumerators must have no
    // gaps, and one added after `last` would be missing from full descriptions while updates could
    // still carry it.
    for (int p = 0; p <= static_cast<int>(last); ++p)
        f(static_cast<Property>(p));
}

} // namespace

// The members listed here, apart from "visible" and "enabled", belong to no property, so updates
// do not resend them. Those two come from the window and take in what surrounds the control, while
// "hidden" and "disabled", added by member(), are the control's own flags. A field can thus be
// visible: false and hidden: false inside a hidden group.
json WindowJson::control(const platform::ui::Window& window, const platform::ui::Control& c) {
    json out = {{"number", c.number},
                {"name", cp1252ToUtf8(c.name)},
                {"kind", std::string(platform::ui::controlKindName(c.kind))},
                {"parent", c.parent},
                {"icon", cp1252ToUtf8(c.icon)},
                {"tip", cp1252ToUtf8(c.tooltip)},
                {"at", geometry(c.geometry)},
                {"std", actionName(c.action)},
                {"max", platform::ui::ControlValue::limit(c)},
                {"visible", window.visible(c.number)},
                {"enabled", window.enabled(c.number)}};
    // A list without a column format gets no "format" member at all, and the test also guards the
    // dereference.
    if (c.kind == platform::ui::ControlKind::List && c.columns)
        out["format"] = columns(*c.columns);
    forEvery(platform::ui::lastControlProperty,
             [&](platform::ui::ControlProperty property) { member(c, property, out); });
    // Only an entry locator names the list it positions.
    if (c.locates == 0)
        out.erase("locates");
    return out;
}

// The thread number is passed in because WebDisplay assigns it; a window knows only its queue.
json WindowJson::window(const platform::ui::Window& window, int thread) {
    const platform::ui::WindowDefinition& d = window.definition();
    json controls = json::array();
    // The order of window.controls() must be kept: WebDisplay::keep() later finds a control in
    // this array by its place.
    for (const platform::ui::Control& c : window.controls())
        controls.push_back(control(window, c));
    json out = {{"id", window.id()},
                {"thread", thread},
                {"owner", window.owner()},
                {"beside", window.beside()},
                {"definition", d.name},
                {"frame", d.frame},
                {"font", cp1252ToUtf8(d.font)},
                {"help", cp1252ToUtf8(d.help)},
                {"statusWidths", d.statusWidths},
                {"controls", std::move(controls)}};
    forEvery(platform::ui::lastWindowProperty,
             [&](platform::ui::WindowProperty property) { member(window, property, out); });
    return out;
}

json WindowJson::messageBox(const platform::ui::MessageBoxRequest& box) {
    using platform::ui::MessageButton;
    // The order of this table, not that of the request, decides the order in which the buttons are
    // sent.
    static constexpr std::pair<MessageButton, const char*> names[] = {
        {MessageButton::Ok, "ok"},         {MessageButton::Yes, "yes"},     {MessageButton::No, "no"},
        {MessageButton::Cancel, "cancel"}, {MessageButton::Abort, "abort"}, {MessageButton::Retry, "retry"},
        {MessageButton::Ignore, "ignore"}};
    json buttons = json::array();
    std::string defaultName;
    for (const auto& [button, name] : names) {
        if (box.offers(button))
            buttons.push_back(name);
        // Tested apart from the offer, so the default is named as the request gives it. A box
        // offering Yes and No with No as default yields buttons ["yes", "no"] and default "no"; if
        // no entry matches, the default stays empty.
        if (box.defaultButton == button)
            defaultName = name;
    }
    return {{"id", box.id},
            {"window", box.window},
            {"text", cp1252ToUtf8(box.text)},
            {"caption", cp1252ToUtf8(box.caption)},
            {"icon", iconName(box.icon)},
            {"buttons", std::move(buttons)},
            {"default", defaultName}};
}

} // namespace host::session
