/*
 * Keeps a browser's picture of the open windows and message boxes in step with the runtime.
 * Notices from window threads become JSON for the sink, while receive() turns browser messages
 * into events on the queue of the window or box they name. One mutex guards the maps and stays
 * held while the sink runs, so messages leave in the order the recorded state changed. That record
 * lets resendAll() rebuild the browser's view without reading the windows. Downloads share a small
 * state object with the reader thread, so write() can wait without holding the display's mutex.
 */
#include "host/session/WebDisplay.h"

#include "host/session/InputMessage.h"
#include "host/session/MessageText.h"
#include "host/session/WindowJson.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace host::session {

using nlohmann::json;

WebDisplay::WebDisplay(Sink send) : m_send(std::move(send)) {}

// The caller must hold m_mutex, as with refuse(), sendWithRows() and resendAll(). The mutex is not
// recursive, so the sink must not call back into the display.
void WebDisplay::send(const json& message) {
    // Invalid UTF-8 cannot occur (every text went through the conversion), but a replacement beats
    // an exception on a window thread.
    m_send(message.dump(-1, ' ', false, json::error_handler_t::replace));
}

namespace {

// Writes the rows that stand for binary values in an update.
class OutgoingRows final : public MessageText::RowsWriter {
public:
    explicit OutgoingRows(const std::vector<SentRows::Outgoing>& rows) : m_rows(rows) {}
    void write(std::uint64_t which, std::string& out) const override {
        SentRows::write(m_rows.at(which), out);
    }

private:
    const std::vector<SentRows::Outgoing>& m_rows;
};

} // namespace

void WebDisplay::sendWithRows(const json& message, const std::vector<SentRows::Outgoing>& rows) {
    std::string text;
    MessageText::append(text, message, OutgoingRows(rows));
    m_send(text);
}

// Numbers queues in the order they are first seen, from 1: queues A, B, A give 1, 2, 1. The
// pointer is only a key and is not followed.
int WebDisplay::threadOf(const platform::EventQueue* queue) {
    auto [found, added] = m_threads.try_emplace(queue, m_nextThread);
    if (added)
        ++m_nextThread;
    return found->second;
}

void WebDisplay::windowOpened(const platform::ui::Window& window) {
    std::lock_guard lock(m_mutex);
    ++m_opened;
    Shown& shown = m_windows[window.id()];
    shown.queue = window.queue();
    shown.state = WindowJson::window(window, threadOf(window.queue().get()));
    shown.visible.clear();
    shown.enabled.clear();
    shown.lists.clear();
    for (const platform::ui::Control& c : window.controls()) {
        // Pushed for every control, in window order, because addVisibility() matches these vectors
        // to window.controls() by index.
        shown.visible.push_back(window.visible(c.number));
        shown.enabled.push_back(window.enabled(c.number));
        if (c.kind == platform::ui::ControlKind::List)
            shown.lists.emplace(c.number, SentRows(c));
    }
    send({{"type", "open"}, {"window", shown.state}});
}

// Builds one update: window members, then an entry per changed control, then controls whose
// visibility changed through another. The kept state follows under the same lock, so a resync
// cannot fall between sending and recording.
void WebDisplay::windowChanged(const platform::ui::Window& window,
                               const platform::ui::WindowChanges& changes) {
    using platform::ui::ControlProperty;
    std::lock_guard lock(m_mutex);
    auto found = m_windows.find(window.id());
    if (found == m_windows.end())
        return;
    json message = json::object();
    changes.window.forEach([&](platform::ui::WindowProperty p) { WindowJson::member(window, p, message); });
    json controls = json::array();
    std::vector<SentRows::Outgoing> rows;
    // Hiding, disabling or choosing a tab reaches what the control holds as well.
    bool reachesOthers = false;
    for (const platform::ui::WindowChanges::Control& change : changes.controls) {
        const platform::ui::Control* c = window.control(change.number);
        if (!c)
            continue;
        json entry = {{"number", c->number}};
        auto list = found->second.lists.find(c->number);
        bool const holdsRows = list != found->second.lists.end();
        change.properties.forEach([&](ControlProperty p) {
            // Row properties of a list skip the plain conversion; its SentRows handles them below,
            // and `rows` collects what those members stand for.
            if (!holdsRows || !SentRows::holdsRows(p))
                WindowJson::member(*c, p, entry);
        });
        if (holdsRows)
            list->second.send(*c, change.properties, entry, rows);
        reachesOthers =
            reachesOthers || change.properties.has(ControlProperty::Hidden) ||
            change.properties.has(ControlProperty::Disabled) ||
            (c->kind == platform::ui::ControlKind::Sheet && change.properties.has(ControlProperty::Selected));
        // The number alone says nothing. An entry can end up with no more than that, since a
        // list-only property on another kind of control adds no member.
        if (entry.size() > 1)
            controls.push_back(std::move(entry));
    }
    if (reachesOthers)
        addVisibility(window, found->second, controls);
    if (message.empty() && controls.empty())
        return;
    if (!controls.empty())
        message["controls"] = std::move(controls);
    message["type"] = "update";
    message["id"] = window.id();
    sendWithRows(message, rows);
    keep(window, message, found->second);
}

// Compares each control's effective state with what was last sent and adds only the differences.
// If hiding group 5 also hides field 6 inside it, field 6 gets {"number": 6, "visible": false}
// although it had no change of its own.
void WebDisplay::addVisibility(const platform::ui::Window& window, Shown& shown, json& controls) {
    const std::vector<platform::ui::Control>& all = window.controls();
    for (std::size_t i = 0; i < all.size() && i < shown.visible.size(); ++i) {
        bool const visible = window.visible(all[i].number);
        bool const enabled = window.enabled(all[i].number);
        if (visible == shown.visible[i] && enabled == shown.enabled[i])
            continue;
        json* entry = nullptr;
        for (json& c : controls) {
            if (c["number"] == all[i].number)
                entry = &c;
        }
        if (!entry)
            entry = &controls.emplace_back(json{{"number", all[i].number}});
        if (visible != shown.visible[i])
            (*entry)["visible"] = visible;
        if (enabled != shown.enabled[i])
            (*entry)["enabled"] = enabled;
        shown.visible[i] = visible;
        shown.enabled[i] = enabled;
    }
}

// Patches the kept state with what an update carried. {"caption": "A", "controls": [{"number": 7,
// "text": "B"}]} replaces the caption and the text of control 7 and leaves the other members as
// they were.
void WebDisplay::keep(const platform::ui::Window& window, json& message, Shown& shown) {
    // The message is sent: its members move into the kept state rather than being copied. A list's
    // rows are kept by its SentRows, since the message may name them by their places.
    json& state = shown.state;
    for (auto member = message.begin(); member != message.end(); ++member) {
        // The first two describe the message, not the window. The controls are merged one by one
        // below; storing the array whole would lose the controls that did not change.
        if (member.key() == "type" || member.key() == "id" || member.key() == "controls")
            continue;
        state[member.key()] = std::move(member.value());
    }
    auto controls = message.find("controls");
    if (controls == message.end())
        return;
    json& kept = state["controls"];
    for (json& change : *controls) {
        // The kept array has the order of window.controls(), so a control is found by its place
        // rather than by searching for its number.
        int const index = window.indexOf(change["number"].get<int>());
        if (index < 0 || static_cast<std::size_t>(index) >= kept.size())
            continue;
        json& control = kept[static_cast<std::size_t>(index)];
        bool const list = shown.lists.contains(change["number"].get<int>());
        for (auto member = change.begin(); member != change.end(); ++member) {
            if (!list || !SentRows::holdsRows(member.key()))
                control[member.key()] = std::move(member.value());
        }
    }
}

void WebDisplay::windowClosed(const platform::ui::Window& window) {
    std::lock_guard lock(m_mutex);
    // A window that is not recorded sends nothing, so a repeated close reaches the browser once.
    if (m_windows.erase(window.id()) > 0)
        send({{"type", "closed"}, {"id", window.id()}});
}

void WebDisplay::messageBoxShown(const platform::ui::MessageBoxRequest& box,
                                 std::shared_ptr<platform::EventQueue> replyTo) {
    std::lock_guard lock(m_mutex);
    Box& shown = m_boxes[box.id];
    shown.state = WindowJson::messageBox(box);
    shown.queue = std::move(replyTo);
    send({{"type", "box"}, {"box", shown.state}});
}

void WebDisplay::messageBoxClosed(std::uint64_t id) {
    std::lock_guard lock(m_mutex);
    if (m_boxes.erase(id) > 0)
        send({{"type", "boxClosed"}, {"id", id}});
}

void WebDisplay::inputRefused(std::uint64_t window, int control, std::string_view reason) {
    std::lock_guard lock(m_mutex);
    refuse(window, control, reason);
}

void WebDisplay::inputTaken(std::uint64_t window, std::uint64_t input) {
    std::lock_guard lock(m_mutex);
    send({{"type", "taken"}, {"window", window}, {"seq", input}});
}

void WebDisplay::standardAction(const platform::ui::Window& window, platform::ui::StandardAction action) {
    json message = {
        {"type", "standard"}, {"window", window.id()}, {"action", WindowJson::actionName(action)}};
    if (std::string page = WindowJson::helpPage(window, action); !page.empty())
        message["page"] = std::move(page);
    std::lock_guard lock(m_mutex);
    send(message);
}

void WebDisplay::refuse(std::uint64_t window, int control, std::string_view reason) {
    send({{"type", "refused"}, {"window", window}, {"control", control}, {"reason", reason}});
}

void WebDisplay::receive(std::string_view text) {
    // A message that trips over a JSON type is refused like any malformed one: one bad message
    // never ends the session.
    try {
        dispatch(text);
    } catch (const nlohmann::json::exception&) {
        // Leaving dispatch() by exception has already released its lock, so taking the mutex here
        // cannot deadlock.
        std::lock_guard lock(m_mutex);
        refuse(0, 0, "Mensaje no válido.");
    }
}

void WebDisplay::dispatch(std::string_view text) {
    auto parsed = InputMessage::parse(text);
    std::lock_guard lock(m_mutex);
    if (!parsed) {
        refuse(0, 0, parsed.error().text);
        return;
    }
    InputMessage& input = parsed.value();
    switch (input.target) {
    case InputMessage::Target::Download: {
        auto download = m_downloads.find(input.id);
        if (download == m_downloads.end())
            return; // already ended: a late acknowledgement or cancel is nothing to refuse
        DownloadState& state = *download->second;
        {
            // Lock order is m_mutex, then the download's mutex. write() lets go of the first
            // before taking the second, so the two cannot wait on each other.
            std::lock_guard stateLock(state.mutex);
            // Part numbers start at 1, which leaves 0 to mean cancel. The maximum keeps a late
            // acknowledgement from moving the count back: 3 followed by 2 stays 3.
            if (input.part == 0)
                state.cancelled = true;
            else
                state.acknowledged = std::max(state.acknowledged, static_cast<std::uint64_t>(input.part));
        }
        state.changed.notify_all();
        return;
    }
    case InputMessage::Target::Resync:
        resendAll();
        return;
    case InputMessage::Target::MessageBox: {
        auto box = m_boxes.find(input.id);
        if (box == m_boxes.end()) {
            refuse(0, 0, "El mensaje no está abierto.");
            return;
        }
        box->second.queue->post(std::move(input.event));
        return;
    }
    case InputMessage::Target::Window: {
        auto window = m_windows.find(input.id);
        if (window == m_windows.end()) {
            refuse(input.id, input.event.control, "La ventana no está abierta.");
            return;
        }
        window->second.queue->post(std::move(input.event));
        return;
    }
    }
}

// Sends whole windows from the record and the boxes after them, so a box arrives later than the
// window it may belong to.
void WebDisplay::resendAll() {
    for (auto& [id, shown] : m_windows) {
        json& controls = shown.state["controls"];
        // The kept state has a list's rows as they were at opening, so SentRows puts its current
        // rows in before the state goes out.
        for (const auto& [number, rows] : shown.lists) {
            for (json& control : controls) {
                if (control["number"] == number)
                    rows.setAll(control);
            }
        }
        send({{"type", "open"}, {"window", shown.state}});
    }
    for (const auto& [id, box] : m_boxes)
        send({{"type", "box"}, {"box", box.state}});
}

void WebDisplay::resync() {
    std::lock_guard lock(m_mutex);
    resendAll();
}

// Only posts requests and returns. Entries leave the maps when the window threads report the
// closing, which is what waitClosed() watches through showsWindows().
void WebDisplay::closeAll() {
    std::lock_guard lock(m_mutex);
    // An open message box holds its thread; Enter answers it so the thread can take the close.
    for (const auto& [id, box] : m_boxes)
        box.queue->post(platform::Event{platform::EventKind::Answer, id});
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        it->second.queue->post(platform::Event{platform::EventKind::CloseWindow, it->first});
}

bool WebDisplay::showsWindows() const {
    std::lock_guard lock(m_mutex);
    return !m_windows.empty();
}

std::size_t WebDisplay::windowsOpened() const {
    std::lock_guard lock(m_mutex);
    // Closing does not lower this count, so relay() can tell a frame that was closed from one that
    // never showed a window.
    return m_opened;
}

// One download or print job, written by the window's thread while the reader thread updates its
// DownloadState. It refers to the display, which has to outlive it.
class WebDisplay::WebDownload final : public platform::ui::Download {
public:
    // An empty `name` makes a page to print rather than a file to save.
    WebDownload(WebDisplay& display, std::uint64_t id, std::uint64_t window, std::string name,
                std::shared_ptr<DownloadState> state)
        : m_display(display), m_id(id), m_window(window), m_name(std::move(name)), m_state(std::move(state)) {
    }
    ~WebDownload() override {
        // A download dropped before finish() is reported as incomplete, so the browser still gets
        // an end for it.
        if (!m_finished)
            finish(false);
    }

    // Sends one part and may then block. With partsInFlight at 4 and nothing acknowledged, parts 1
    // to 3 return at once; part 4 goes out but waits until part 1 is acknowledged, as 4 - 0 is not
    // below 4 and 4 - 1 is. False means the download was cancelled or the wait timed out.
    bool write(std::string_view bytes) override {
        json message = {{"type", "download"},
                        {"download", m_id},
                        {"window", m_window},
                        {"part", ++m_sent},
                        {"data", bytes}};
        if (m_sent == 1 && m_name.empty())
            message["print"] = true;
        else if (m_sent == 1)
            message["name"] = m_name;
        {
            // Held for the sending only: keeping it during the wait would block the reader thread
            // that delivers the acknowledgement.
            std::lock_guard lock(m_display.m_mutex);
            m_display.send(message);
        }
        std::unique_lock lock(m_state->mutex);
        // Behind by more than a few parts: wait for the browser, which may also cancel or be gone.
        bool const ready = m_state->changed.wait_for(lock, acknowledgementWait, [this] {
            return m_state->cancelled || m_sent - m_state->acknowledged < partsInFlight;
        });
        return ready && !m_state->cancelled;
    }

    void finish(bool complete) override {
        // Set first so that the destructor does not send a second end.
        m_finished = true;
        std::lock_guard lock(m_display.m_mutex);
        m_display.m_downloads.erase(m_id);
        m_display.send(
            {{"type", "downloadEnd"}, {"download", m_id}, {"window", m_window}, {"complete", complete}});
    }

private:
    WebDisplay& m_display;
    std::uint64_t m_id;
    std::uint64_t m_window;
    std::string m_name; // UTF-8
    std::shared_ptr<DownloadState> m_state;
    std::uint64_t m_sent = 0;
    bool m_finished = false;
};

std::unique_ptr<platform::ui::Download> WebDisplay::startSending(const platform::ui::Window& window,
                                                                 std::string name) {
    std::lock_guard lock(m_mutex);
    std::uint64_t const id = m_nextDownload++;
    auto state = std::make_shared<DownloadState>();
    m_downloads.emplace(id, state);
    return std::make_unique<WebDownload>(*this, id, window.id(), std::move(name), std::move(state));
}

std::unique_ptr<platform::ui::Download> WebDisplay::startDownload(const platform::ui::Window& window,
                                                                  std::string_view fileName) {
    std::string name = platform::cp1252ToUtf8(fileName);
    // An empty name would make startSending() produce a print job, hence the fallback.
    return startSending(window, name.empty() ? std::string("lista.csv") : std::move(name));
}

std::unique_ptr<platform::ui::Download> WebDisplay::startPrint(const platform::ui::Window& window) {
    return startSending(window, std::string());
}

} // namespace host::session
