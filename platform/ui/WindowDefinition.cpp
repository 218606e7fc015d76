/*
 * Turns a resource's JSON text into the WindowDefinition of one named window. Control flows from
 * WindowDefinition::parse through parseDocument, which finds the window's entry, to readWindow,
 * which fills the definition with the help of a Reader. The Reader recurses through nested
 * controls and carries the numbering and the names seen so far, so one Reader serves exactly one
 * window. Failures travel back as Results, and exceptions the JSON library throws on a value of
 * the wrong type become Results in parse.
 */
#include "platform/ui/WindowDefinition.h"

#include "platform/core/Cp1252.h"

#include <nlohmann/json.hpp>
#include <set>

namespace platform::ui {

namespace {

using Json = nlohmann::json;

Error definitionError(std::string_view window, std::string text) {
    return makeError(ErrorCategory::InvalidValue,
                     "Definición de ventana " + std::string(window) + " incorrecta: " + std::move(text));
}

// Keeps only a view of the window's name, for error messages, so the caller's string must outlive
// the reader.
class Reader {
public:
    explicit Reader(std::string_view window) : m_window(window) {}

    // A missing key is no error: `into` keeps the value it had. A present key must hold a string,
    // and one that cannot be converted fails the whole definition.
    Result<void> text(const Json& from, const char* key, std::string& into) {
        auto found = from.find(key);
        if (found == from.end())
            return {};
        if (!found->is_string())
            return definitionError(m_window, std::string("\"") + key + "\" no es un texto");
        auto converted = utf8ToCp1252(found->get<std::string>());
        if (!converted)
            return definitionError(m_window, converted.error().text);
        into = std::move(converted).value();
        return {};
    }

    // The current value doubles as the default, so an absent key changes nothing. A value that is
    // not a boolean throws, and parse turns that into an error.
    static void flag(const Json& from, const char* key, bool& into) { into = from.value(key, into); }

    // Anything but an array of exactly four elements yields a default Geometry without an error;
    // an element that is text throws instead.
    static Geometry geometry(const Json& from) {
        auto at = from.find("at");
        if (at == from.end() || !at->is_array() || at->size() != 4)
            return {};
        return {(*at)[0].get<int>(), (*at)[1].get<int>(), (*at)[2].get<int>(), (*at)[3].get<int>()};
    }

    // Appends `list` and everything inside it, each container before its contents.
    Result<void> controls(const Json& list, int parent, bool menu, std::vector<Control>& into) {
        if (!list.is_array())
            return definitionError(m_window, "\"controls\" no es una lista");
        for (const Json& entry : list) {
            Control control;
            if (auto r = read(entry, control); !r)
                return r;
            control.parent = parent;
            // "in" puts a control inside a container defined before it, while it keeps the number
            // of its own place: items added to a menu later leave every other item's number alone.
            if (auto in = entry.find("in"); in != entry.end()) {
                // The search covers only what has been appended so far, so a container defined
                // further down is not found. A match replaces the parent that nesting gave.
                auto container = in->is_string() ? findControl(into, in->get<std::string>()) : nullptr;
                if (!container)
                    return definitionError(m_window, "\"in\" no nombra un control anterior");
                control.parent = container->number;
            }
            // Numbers are given before the children are read: a first control holding two others
            // gets 1, they get 2 and 3, and its next sibling 4. Menu items count down on their
            // own: -(0 + 1) = -1, then -2.
            control.number = menu ? -(m_menuCount++ + 1) : ++m_controlCount;
            // Copied because `control` is moved into the vector below, and the recursion needs the
            // number as its parent.
            int number = control.number;
            // The set spans controls and menu items alike. Names derived from "use" count too: two
            // unnamed controls editing the same field collide here. Controls left without a name
            // may repeat.
            if (!control.name.empty() && !m_names.insert(control.name).second)
                return definitionError(m_window, "el control " + control.name + " está repetido");
            into.push_back(std::move(control));
            if (auto children = entry.find("controls"); children != entry.end()) {
                if (auto r = controls(*children, number, menu, into); !r)
                    return r;
            }
        }
        return {};
    }

private:
    // The pointer refers into the vector, so it must be used before the next push_back, which may
    // move the elements.
    static const Control* findControl(const std::vector<Control>& controls, const std::string& name) {
        for (const Control& control : controls) {
            if (control.name == name)
                return &control;
        }
        return nullptr;
    }

    // Fills in what the entry itself says; the number and the parent depend on its position and
    // are set by controls().
    Result<void> read(const Json& entry, Control& control) {
        if (!entry.is_object())
            return definitionError(m_window, "un control no es un objeto");
        auto kind = parseControlKind(entry.value("kind", std::string()));
        if (!kind)
            return definitionError(m_window,
                                   "tipo de control desconocido: " + entry.value("kind", std::string()));
        control.kind = *kind;
        // The first pair is spelled out because the list's element type is deduced from it; the
        // braced ones after it only convert to that type.
        for (auto [key, into] : {std::pair{"name", &control.name},
                                 {"text", &control.text},
                                 {"picture", &control.picture},
                                 {"icon", &control.icon},
                                 {"tip", &control.tooltip},
                                 {"msg", &control.message},
                                 {"use", &control.use},
                                 {"format", &control.format}}) {
            if (auto r = text(entry, key, *into); !r)
                return r;
        }
        // Needs both texts already read: an unnamed control using "IND:INDICE" becomes
        // "?IND:INDICE".
        if (control.name.empty() && !control.use.empty())
            control.name = "?" + control.use;
        control.geometry = geometry(entry);
        flag(entry, "hidden", control.hidden);
        flag(entry, "disabled", control.disabled);
        flag(entry, "readonly", control.readOnly);
        flag(entry, "required", control.required);
        control.maxLength = entry.value("max", 0);
        if (auto r = standardAction(entry.value("std", std::string()), control.action); !r)
            return r;
        return {};
    }

    // An absent "std" arrives as the empty string and matches the first row, giving None; a word
    // outside the table is an error.
    Result<void> standardAction(const std::string& name, StandardAction& into) {
        static const std::pair<const char*, StandardAction> actions[] = {
            {"", StandardAction::None},
            {"close", StandardAction::Close},
            {"printsetup", StandardAction::PrintSetup},
            {"helpindex", StandardAction::HelpIndex},
            {"helpsearch", StandardAction::HelpSearch},
            {"helponhelp", StandardAction::HelpOnHelp},
            {"help", StandardAction::Help},
            {"print", StandardAction::Print},
        };
        for (const auto& [n, action] : actions) {
            if (name == n) {
                into = action;
                return {};
            }
        }
        return definitionError(m_window, "acción estándar desconocida: " + name);
    }

    std::string_view m_window;
    // Both counts start at zero and grow before use, so no control is numbered 0, which as a
    // parent means the window itself.
    int m_controlCount = 0;
    int m_menuCount = 0;
    std::set<std::string> m_names;
};

} // namespace

namespace {

// The window `entry` of the resource describes, with its controls and menu.
Result<WindowDefinition> readWindow(const Json& entry, std::string_view window) {
    Reader reader(window);
    WindowDefinition definition;
    definition.name = window;
    // An absent kind, or one other than "frame", leaves an ordinary window.
    definition.frame = entry.value("kind", std::string("window")) == "frame";
    for (auto [key, into] : {std::pair{"caption", &definition.caption},
                             {"font", &definition.font},
                             {"help", &definition.help}}) {
        // The error is passed on by itself because a Result<void> is not the type returned here.
        if (auto r = reader.text(entry, key, *into); !r)
            return r.error();
    }
    definition.geometry = Reader::geometry(entry);
    if (auto status = entry.find("status"); status != entry.end() && status->is_array()) {
        for (const Json& width : *status)
            definition.statusWidths.push_back(width.get<int>());
    }
    // The order matters: the menu goes last so that its items follow the controls in the vector.
    for (auto [key, menu] : {std::pair{"controls", false}, {"menu", true}}) {
        auto list = entry.find(key);
        if (list == entry.end())
            continue;
        if (auto r = reader.controls(*list, 0, menu, definition.controls); !r)
            return r.error();
    }
    return definition;
}

Result<WindowDefinition> parseDocument(std::string_view json, std::string_view window) {
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    Json document = Json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return definitionError(window, "el recurso no es JSON válido");
    auto windows = document.find("windows");
    if (windows == document.end() || !windows->is_array())
        return definitionError(window, "el recurso no tiene ventanas");
    for (const Json& entry : *windows) {
        // The first exact match wins. The object test comes first because value() throws on
        // anything else.
        if (entry.is_object() && entry.value("name", std::string()) == window)
            return readWindow(entry, window);
    }
    return makeError(ErrorCategory::NotFound,
                     "El recurso no contiene la ventana " + std::string(window) + ".");
}

} // namespace

Result<WindowDefinition> WindowDefinition::parse(std::string_view json, std::string_view window) {
    // A number where a text belongs, or the like, surfaces as the library's type error.
    try {
        return parseDocument(json, window);
    } catch (const nlohmann::json::exception& e) {
        // Only the JSON library's exceptions are converted; others, such as running out of memory,
        // pass through to the caller.
        return definitionError(window, e.what());
    }
}

} // namespace platform::ui
