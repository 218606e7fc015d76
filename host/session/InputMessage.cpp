/*
 * Turns one JSON text from the browser into an InputMessage, or into an error that says what is
 * wrong with its form. parse bounds the nesting, reads the type and passes the message to the
 * helper for its kind: downloads and answers carry ids of their own, the types after them need a
 * window, and what is neither a close nor a move goes through controlInput to controlEvent. The
 * helpers share no state. They read members through integer and text, which give nothing both for
 * a missing member and for one of the wrong kind.
 */
#include "host/session/InputMessage.h"

#include "platform/core/Cp1252.h"
#include "platform/core/JsonDepth.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListAction.h"
#include "platform/ui/MessageBoxRequest.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace host::session {

using nlohmann::json;
using platform::Event;
using platform::EventKind;

namespace {

platform::Error malformed(std::string what) {
    return platform::makeError(platform::ErrorCategory::InvalidValue,
                               "Mensaje no válido: " + std::move(what));
}

// A whole number member within [low, high]; JSON doubles and strings are not numbers here.
template <typename T>
std::optional<T> integer(const json& message, const char* name, std::int64_t low, std::int64_t high) {
    auto found = message.find(name);
    // The test is on the JSON kind, not the value: 2 passes, while 2.0 and "2" give nothing.
    if (found == message.end() || !found->is_number_integer())
        return std::nullopt;
    // Large unsigned values must be caught before the signed read below, where they would wrap:
    // 18446744073709551615 would become -1, a valid control number. The cast of `high` relies on
    // its not being negative.
    if (found->is_number_unsigned() && found->get<std::uint64_t>() > static_cast<std::uint64_t>(high))
        return std::nullopt;
    auto v = found->get<std::int64_t>();
    if (v < low || v > high)
        return std::nullopt;
    return static_cast<T>(v);
}

// Names match exactly, case included. The result is the enumerator's number, the form in which the
// event carries it.
std::optional<int> listAction(std::string_view name) {
    using platform::ui::ListAction;
    static constexpr std::pair<std::string_view, ListAction> actions[] = {
        {"insert", ListAction::Insert}, {"change", ListAction::Change}, {"delete", ListAction::Delete},
        {"select", ListAction::Select}, {"export", ListAction::Export}, {"history", ListAction::History}};
    for (const auto& [n, action] : actions) {
        if (n == name)
            return static_cast<int>(action);
    }
    return std::nullopt;
}

// An unknown name gives nothing, which callers can tell from "default": that one is a filled
// optional holding the number of MessageButton::None.
std::optional<int> button(std::string_view name) {
    using platform::ui::MessageButton;
    // "default" is Enter in the box: the runtime answers with the box's default button.
    static constexpr std::pair<std::string_view, MessageButton> buttons[] = {
        {"default", MessageButton::None}, {"ok", MessageButton::Ok},         {"yes", MessageButton::Yes},
        {"no", MessageButton::No},        {"cancel", MessageButton::Cancel}, {"abort", MessageButton::Abort},
        {"retry", MessageButton::Retry},  {"ignore", MessageButton::Ignore}};
    for (const auto& [n, b] : buttons) {
        if (n == name)
            return static_cast<int>(b);
    }
    return std::nullopt;
}

// The pointer leads into `message`, which must outlive it; no copy is made.
const std::string* text(const json& message, const char* name) {
    auto found = message.find(name);
    return found != message.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
}

// Ids are unsigned, but they stop at the signed maximum because integer reads them through a
// signed 64-bit value.
constexpr std::int64_t largestId = std::numeric_limits<std::int64_t>::max();
// Control numbers: the window's controls from 1, its menu items from -1 down.
constexpr int largestControl = 1 << 20;
constexpr int largestPlace = 32767;
// Input numbers stay within what a JavaScript number holds exactly.
constexpr std::int64_t largestSeq = (std::int64_t{1} << 53) - 1;

using Parsed = platform::Result<InputMessage>;
using Target = InputMessage::Target;

// A part of a download received, or the download cancelled.
Parsed downloadInput(const json& message, const std::string& type) {
    auto download = integer<std::uint64_t>(message, "download", 1, largestId);
    // A received part counts from 1, which leaves 0 free to mean a cancellation. Any `part` member
    // in a cancellation is ignored.
    auto part =
        type == "downloaded" ? integer<int>(message, "part", 1, largestControl) : std::optional<int>(0);
    // This tests presence, not value: the 0 of a cancellation is a filled optional and passes.
    if (!download || !part)
        return malformed("descarga o parte no válida.");
    InputMessage input;
    input.target = Target::Download;
    input.id = *download;
    input.part = *part;
    return input;
}

Parsed answerInput(const json& message) {
    auto box = integer<std::uint64_t>(message, "box", 1, largestId);
    const std::string* name = text(message, "button");
    // A missing button and an unknown one both end as nothing, so the single test below covers
    // them.
    auto chosen = name ? button(*name) : std::nullopt;
    if (!box || !chosen)
        return malformed("respuesta sin mensaje o sin botón.");
    InputMessage input;
    input.target = Target::MessageBox;
    input.id = *box;
    // The box id goes both into the input, which says whom it is for, and into the event itself.
    input.event = Event{EventKind::Answer, *box};
    input.event.button = *chosen;
    return input;
}

// A place on the desktop, in dialog units: a window is never dragged above or left of it.
Parsed moveInput(const json& message, std::uint64_t window) {
    auto x = integer<int>(message, "x", 0, largestPlace);
    auto y = integer<int>(message, "y", 0, largestPlace);
    if (!x || !y)
        return malformed("posición no válida.");
    InputMessage input;
    // The target keeps its default, Window, as it does for every input whose helper sets none.
    input.id = window;
    input.event = Event{EventKind::Moved, window};
    input.event.place = {*x, *y};
    return input;
}

// The event of an input on one of the window's controls, without its number.
platform::Result<Event> controlEvent(const json& message, const std::string& type, std::uint64_t window,
                                     int control) {
    if (type == "accept") {
        Event event{EventKind::Accepted, window, control};
        // An accept may come without a value, and the event then keeps its default one. An empty
        // text is a value like any other and goes through the checks below.
        if (!message.contains("value"))
            return event;
        const std::string* value = text(message, "value");
        // The length is measured in UTF-8 bytes before conversion: 65536 bytes pass and 65537 are
        // refused, even if the text would be shorter in Windows-1252.
        if (!value || value->size() > InputMessage::longestValue)
            return malformed("el valor no es un texto admitido.");
        auto converted = platform::utf8ToCp1252Text(*value);
        // The converter's own error is passed on as it is, without the prefix that malformed adds.
        if (!converted)
            return converted.error();
        event.value = std::move(converted).value();
        return event;
    }
    if (type == "focus")
        return Event{EventKind::Selected, window, control};
    if (type == "select") {
        // A list's row or a sheet's tab, never both.
        auto row = integer<int>(message, "row", 0, largestControl);
        auto tab = integer<int>(message, "tab", 0, largestControl);
        // Equal presence means both or neither: {"row":3} passes, while {"row":3,"tab":1} and {}
        // are refused. A member of the wrong kind or out of range counts as absent.
        if (row.has_value() == tab.has_value())
            return malformed("falta la fila o la pestaña.");
        Event event{EventKind::NewSelection, window, control};
        // The one that was not sent becomes 0.
        event.row = row.value_or(0);
        event.tab = tab.value_or(0);
        return event;
    }
    if (type == "action") {
        const std::string* name = text(message, "action");
        auto action = name ? listAction(*name) : std::nullopt;
        if (!action)
            return malformed("acción de lista desconocida.");
        Event event{EventKind::ListAction, window, control};
        event.action = *action;
        return event;
    }
    if (type == "scroll") {
        auto place = integer<int>(message, "place", 0, platform::ui::ListPlace::whole);
        if (!place)
            return malformed("posición de la lista no válida.");
        Event event{EventKind::Scrolled, window, control};
        // The scroll place travels in the event's `row` field, so its reader must look at the
        // event kind first.
        event.row = *place;
        return event;
    }
    if (type == "key") {
        // A key code is a non-zero 16-bit number.
        auto key = integer<int>(message, "key", 1, 0xFFFF);
        if (!key)
            return malformed("tecla no válida.");
        Event event{EventKind::AlertKey, window, control};
        event.key = *key;
        return event;
    }
    // Types that parse does not know also end here, once their window and control have passed.
    return malformed("tipo desconocido.");
}

Parsed controlInput(const json& message, const std::string& type, std::uint64_t window) {
    // The range runs to both sides of zero because menu items have negative numbers.
    auto control = integer<int>(message, "control", -largestControl, largestControl);
    if (!control)
        return malformed("falta el control.");
    auto event = controlEvent(message, type, window, *control);
    if (!event)
        return event.error();
    InputMessage input;
    input.id = window;
    input.event = std::move(event).value();
    // The browser numbers the inputs it shows at once (a list's move) and is told when each one has
    // been taken, so it can tell a late answer from the last one.
    if (message.contains("seq")) {
        // The number is optional, but a bad one refuses the whole message instead of being
        // dropped, since the browser waits to hear of the number it sent.
        auto seq = integer<std::uint64_t>(message, "seq", 1, largestSeq);
        if (!seq)
            return malformed("número de entrada no válido.");
        input.event.input = *seq;
    }
    return input;
}

} // namespace

// Follows the first steps of parse but answers each failure with an empty text, so it can be asked
// about a message that parse refuses.
std::string InputMessage::typeOf(std::string_view raw) {
    if (!platform::jsonNestsWithin(raw, platform::deepestMessage))
        return {};
    json message = json::parse(raw, nullptr, false);
    // With exceptions off, a syntax error gives a discarded value, which is not an object either,
    // so this one test covers both.
    if (!message.is_object())
        return {};
    const std::string* type = text(message, "type");
    return type ? *type : std::string();
}

platform::Result<InputMessage> InputMessage::parse(std::string_view raw) {
    // Nesting is bounded before parsing, so that no deep text reaches anything that recurses.
    if (!platform::jsonNestsWithin(raw, platform::deepestMessage))
        return malformed("anida demasiados niveles.");
    // The `false` turns exceptions off: bad syntax comes back as a discarded value, tested next.
    json message = json::parse(raw, nullptr, false);
    if (message.is_discarded() || !message.is_object())
        return malformed("no es un objeto JSON.");
    const std::string* type = text(message, "type");
    if (!type)
        return malformed("falta el tipo.");

    // Handled before the window is read, as are downloads and answers, because these messages name
    // none.
    if (*type == "resync") {
        InputMessage input;
        input.target = Target::Resync;
        return input;
    }
    if (*type == "downloaded" || *type == "cancelDownload")
        return downloadInput(message, *type);
    if (*type == "answer")
        return answerInput(message);

    // The window is checked before the type is fully known, so an unknown type without a window is
    // reported as a missing window.
    auto window = integer<std::uint64_t>(message, "window", 1, largestId);
    if (!window)
        return malformed("falta la ventana.");
    if (*type == "close") {
        InputMessage input;
        input.id = *window;
        input.event = Event{EventKind::CloseWindow, *window};
        return input;
    }
    if (*type == "move")
        return moveInput(message, *window);
    return controlInput(message, *type, *window);
}

} // namespace host::session
