#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// What happened to a window, as the display or the window's own thread reports it.
enum class EventKind : std::uint8_t {
    Accepted,     // a control was completed: a button pressed, an entry left with a value, a menu item chosen
    Selected,     // a control received the focus
    NewSelection, // a list row was highlighted (`row`) or a sheet's tab chosen (`tab`)
    ListAction,   // a list was asked to insert, change, delete or select (`action`)
    AlertKey,     // an alerted key was pressed (`key`), on the control that had the focus
    CloseWindow,  // the user or the program asked the window to close
    Answer,       // a message box was answered (`button`)
    Notify,       // another thread notified the window
    Moved,        // the user moved the window (`place`)
    Scrolled,     // a list's scrollbar was dragged (`row` holds the place, as ui::ListPlace counts it)
};

// Where a window was moved to: its top left corner, in dialog units.
struct EventPlace {
    int x = 0;
    int y = 0;
};

// The text an event may carry, present or not. It reads like std::optional<std::string> but holds a
// plain string, which GCC 12 does not mistake for uninitialized when events are moved.
class EventText {
public:
    EventText() = default;
    EventText(std::string text) : m_text(std::move(text)), m_present(true) {}
    EventText& operator=(std::string text) {
        m_text = std::move(text);
        m_present = true;
        return *this;
    }

    bool has_value() const { return m_present; }
    explicit operator bool() const { return m_present; }
    const std::string& operator*() const { return m_text; }
    const std::string* operator->() const { return &m_text; }
    void reset() {
        m_text.clear();
        m_present = false;
    }

private:
    std::string m_text;
    bool m_present = false;
};

// One event in a thread's queue. `target` names the window (or, for an answer, the message box).
struct Event {
    Event() = default;
    Event(EventKind kind_, std::uint64_t target_ = 0, int control_ = 0)
        : kind(kind_), target(target_), control(control_) {}

    EventKind kind = EventKind::Accepted;
    std::uint64_t target = 0;
    int control = 0;
    // What the event carries, by its kind (see EventKind); the members of other kinds stay 0.
    int key = 0;           // AlertKey: the key's code (ui::KeyCode)
    int action = 0;        // ListAction: the action asked for (ui::ListAction)
    int button = 0;        // Answer: the button chosen (ui::MessageButton); 0 is the box's default, Enter
    int row = 0;           // NewSelection on a list: the row highlighted, from 1
    int tab = 0;           // NewSelection on a sheet: the control number of the tab chosen
    EventPlace place;      // Moved
    EventText value;       // Windows-1252 text typed into the control, when there is one
    bool internal = false; // posted by the owner thread itself, not by the display
    // The display's number for this input, or 0: once the window has taken the event (or refused
    // it) the display is told, so it knows that what it was sent since answers this input.
    std::uint64_t input = 0;
};

// The event queue of one thread. Any thread may post; only the owner waits. The queue knows when its
// owner is idle (waiting on an empty queue) or gone, so another thread can wait for that state without
// sleeping: that is how tests step a screen deterministically.
class EventQueue {
public:
    // This thread's queue, created on first use.
    static std::shared_ptr<EventQueue> current();
    // Makes `queue` this thread's queue; the platform does this when it starts a thread.
    static void adopt(std::shared_ptr<EventQueue> queue);

    void post(Event event);
    // The owner's blocking wait for the next event.
    Event wait();
    // Takes an event without waiting, if one is queued.
    std::optional<Event> poll();

    // Blocks until the owner is idle or closed, or the timeout passes; true unless it timed out.
    template <typename Duration> bool waitIdle(Duration timeout) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout,
                                  [this] { return m_closed || (m_waiting && m_events.empty()); });
    }
    bool idle() const;

    // Marks the owner gone: waiters for idleness return, later posts are dropped.
    void close();
    bool closed() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Event> m_events;
    bool m_waiting = false;
    bool m_closed = false;
};

} // namespace platform
