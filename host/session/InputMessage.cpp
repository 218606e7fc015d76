#include "host/session/InputMessage.h"

#include "platform/core/Cp1252.h"
#include "platform/core/JsonDepth.h"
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
    if (found == message.end() || !found->is_number_integer())
        return std::nullopt;
    if (found->is_number_unsigned() && found->get<std::uint64_t>() > static_cast<std::uint64_t>(high))
        return std::nullopt;
    auto v = found->get<std::int64_t>();
    if (v < low || v > high)
        return std::nullopt;
    return static_cast<T>(v);
}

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

const std::string* text(const json& message, const char* name) {
    auto found = message.find(name);
    return found != message.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
}

constexpr std::int64_t largestId = std::numeric_limits<std::int64_t>::max();
// Control numbers: the window's controls from 1, its menu items from -1 down.
constexpr int largestControl = 1 << 20;
constexpr int largestPlace = 32767;
// Input numbers stay within what a JavaScript number holds exactly.
constexpr std::int64_t largestSeq = (std::int64_t{1} << 53) - 1;

} // namespace

std::string InputMessage::typeOf(std::string_view raw) {
    if (!platform::jsonNestsWithin(raw, platform::deepestMessage))
        return {};
    json message = json::parse(raw, nullptr, false);
    if (!message.is_object())
        return {};
    const std::string* type = text(message, "type");
    return type ? *type : std::string();
}

platform::Result<InputMessage> InputMessage::parse(std::string_view raw) {
    // Nesting is bounded before parsing, so that no deep text reaches anything that recurses.
    if (!platform::jsonNestsWithin(raw, platform::deepestMessage))
        return malformed("anida demasiados niveles.");
    json message = json::parse(raw, nullptr, false);
    if (message.is_discarded() || !message.is_object())
        return malformed("no es un objeto JSON.");
    const std::string* type = text(message, "type");
    if (!type)
        return malformed("falta el tipo.");

    InputMessage input;
    if (*type == "resync") {
        input.target = Target::Resync;
        return input;
    }
    if (*type == "downloaded" || *type == "cancelDownload") {
        auto download = integer<std::uint64_t>(message, "download", 1, largestId);
        auto part =
            *type == "downloaded" ? integer<int>(message, "part", 1, largestControl) : std::optional<int>(0);
        if (!download || !part)
            return malformed("descarga o parte no válida.");
        input.target = Target::Download;
        input.id = *download;
        input.event.key = *part;
        return input;
    }
    if (*type == "answer") {
        auto box = integer<std::uint64_t>(message, "box", 1, largestId);
        const std::string* name = text(message, "button");
        auto chosen = name ? button(*name) : std::nullopt;
        if (!box || !chosen)
            return malformed("respuesta sin mensaje o sin botón.");
        input.target = Target::MessageBox;
        input.id = *box;
        input.event = Event{EventKind::Answer, *box};
        input.event.key = *chosen;
        return input;
    }

    auto window = integer<std::uint64_t>(message, "window", 1, largestId);
    if (!window)
        return malformed("falta la ventana.");
    input.id = *window;
    if (*type == "close") {
        input.event = Event{EventKind::CloseWindow, *window};
        return input;
    }
    if (*type == "move") {
        // A place on the desktop, in dialog units: a window is never dragged above or left of it.
        auto x = integer<int>(message, "x", 0, largestPlace);
        auto y = integer<int>(message, "y", 0, largestPlace);
        if (!x || !y)
            return malformed("posición no válida.");
        input.event = Event{EventKind::Moved, *window};
        input.event.key = *x;
        input.event.row = *y;
        return input;
    }

    auto control = integer<int>(message, "control", -largestControl, largestControl);
    if (!control)
        return malformed("falta el control.");
    if (*type == "accept") {
        input.event = Event{EventKind::Accepted, *window, *control};
        if (message.contains("value")) {
            const std::string* value = text(message, "value");
            if (!value || value->size() > longestValue)
                return malformed("el valor no es un texto admitido.");
            auto converted = platform::utf8ToCp1252Text(*value);
            if (!converted)
                return converted.error();
            input.event.value = std::move(converted).value();
        }
    } else if (*type == "focus") {
        input.event = Event{EventKind::Selected, *window, *control};
    } else if (*type == "select") {
        auto row = integer<int>(message, "row", 0, largestControl);
        if (!row)
            return malformed("falta la fila o la pestaña.");
        input.event = Event{EventKind::NewSelection, *window, *control};
        input.event.row = *row;
    } else if (*type == "action") {
        const std::string* name = text(message, "action");
        auto action = name ? listAction(*name) : std::nullopt;
        if (!action)
            return malformed("acción de lista desconocida.");
        input.event = Event{EventKind::ListAction, *window, *control};
        input.event.key = *action;
    } else if (*type == "key") {
        auto key = integer<int>(message, "key", 1, 0xFFFF);
        if (!key)
            return malformed("tecla no válida.");
        input.event = Event{EventKind::AlertKey, *window, *control};
        input.event.key = *key;
    } else {
        return malformed("tipo desconocido.");
    }
    // The browser numbers the inputs it shows at once (a list's move) and is told when each one has
    // been taken, so it can tell a late answer from the last one.
    if (message.contains("seq")) {
        auto seq = integer<std::uint64_t>(message, "seq", 1, largestSeq);
        if (!seq)
            return malformed("número de entrada no válido.");
        input.event.input = *seq;
    }
    return input;
}

} // namespace host::session
