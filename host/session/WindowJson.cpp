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

constexpr std::string_view topicCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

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
    return "L";
}

json columns(const platform::ListFormat& format) {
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

json texts(const std::vector<std::string>& items) {
    json out = json::array();
    for (const std::string& item : items)
        out.push_back(cp1252ToUtf8(item));
    return out;
}

// A list's rows, each an array of its texts.
json rowTexts(const std::vector<std::vector<std::string>>& rows) {
    json out = json::array();
    for (const auto& row : rows)
        out.push_back(texts(row));
    return out;
}

} // namespace

json WindowJson::control(const platform::ui::Window& window, const platform::ui::Control& c) {
    json out = {{"number", c.number},
                {"name", cp1252ToUtf8(c.name)},
                {"kind", std::string(platform::ui::controlKindName(c.kind))},
                {"parent", c.parent},
                {"text", cp1252ToUtf8(c.text)},
                {"icon", cp1252ToUtf8(c.icon)},
                {"tip", cp1252ToUtf8(c.tooltip)},
                {"msg", cp1252ToUtf8(c.message)},
                {"at", geometry(c.geometry)},
                {"std", actionName(c.action)},
                {"value", cp1252ToUtf8(c.value)},
                {"max", platform::ui::ControlValue::limit(c)},
                {"refused", c.refusal},
                {"hidden", c.hidden},
                {"disabled", c.disabled},
                {"readOnly", c.readOnly},
                {"required", c.required},
                {"visible", window.visible(c.number)},
                {"enabled", window.enabled(c.number)},
                {"selected", c.selected}};
    if (c.locates != 0)
        out["locates"] = c.locates;
    if (c.kind == platform::ui::ControlKind::List) {
        if (c.columns)
            out["format"] = columns(*c.columns);
        out["rows"] = rowTexts(c.rows);
        out["tips"] = texts(c.rowTips);
        out["before"] = rowTexts(c.rowsBefore);
        out["after"] = rowTexts(c.rowsAfter);
        out["first"] = rowTexts(c.firstRows);
        out["last"] = rowTexts(c.lastRows);
        out["actions"] = c.listActions;
        out["popup"] = texts(c.popup);
        out["locator"] = c.locatorEntry;
    }
    return out;
}

json WindowJson::window(const platform::ui::Window& window, int thread) {
    const platform::ui::WindowDefinition& d = window.definition();
    json controls = json::array();
    for (const platform::ui::Control& c : window.controls())
        controls.push_back(control(window, c));
    return {{"id", window.id()},
            {"thread", thread},
            {"owner", window.owner()},
            {"definition", d.name},
            {"frame", d.frame},
            {"caption", cp1252ToUtf8(window.caption())},
            {"font", cp1252ToUtf8(d.font)},
            {"help", cp1252ToUtf8(d.help)},
            {"at", geometry(window.geometry())},
            {"statusWidths", d.statusWidths},
            {"status", texts(window.statusBar())},
            {"focus", window.focus()},
            {"focusSet", window.focusSet()},
            {"error", window.error()},
            {"alerts", window.alerts()},
            {"controls", std::move(controls)}};
}

json WindowJson::messageBox(const platform::ui::MessageBoxRequest& box) {
    using platform::ui::MessageButton;
    static constexpr std::pair<MessageButton, const char*> names[] = {
        {MessageButton::Ok, "ok"},         {MessageButton::Yes, "yes"},     {MessageButton::No, "no"},
        {MessageButton::Cancel, "cancel"}, {MessageButton::Abort, "abort"}, {MessageButton::Retry, "retry"},
        {MessageButton::Ignore, "ignore"}};
    json buttons = json::array();
    std::string defaultName;
    for (const auto& [button, name] : names) {
        if (box.offers(button))
            buttons.push_back(name);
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

json WindowJson::changes(const json& before, const json& after) {
    json out = json::object();
    for (const auto& [key, value] : after.items()) {
        auto found = before.find(key);
        if (found == before.end() || *found != value)
            out[key] = value;
    }
    return out;
}

} // namespace host::session
