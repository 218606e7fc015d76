#pragma once

#include "platform/core/EventQueue.h"
#include "platform/core/FieldRef.h"
#include "platform/core/Result.h"
#include "platform/ui/Control.h"
#include "platform/ui/WindowChanges.h"
#include "platform/ui/WindowDefinition.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class Display;

// Finds the field or variable a control edits, by the name its definition gives ("IND:INDICE"),
// on the calling thread. An empty FieldRef means the procedure has no such field.
using FieldBinder = std::function<FieldRef(std::string_view use)>;

// An open window definition: the model of one window owned by the thread that opened it. Once the
// window is shown, every change made through it is recorded (which member of which control) and
// reaches the display as one notice per batch of changes: at once outside a ChangeBatch, when the
// outermost batch ends inside one. Other threads never touch it; they see it through the display and
// reach it through its event queue.
class Window {
public:
    // Binds each control that edits a field to the field `binder` finds for it; a control naming a
    // field the procedure does not have is an error.
    static Result<std::unique_ptr<Window>> open(WindowDefinition definition, const FieldBinder& binder);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::uint64_t id() const { return m_id; }
    const WindowDefinition& definition() const { return m_definition; }
    const std::shared_ptr<EventQueue>& queue() const { return m_queue; }

    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption);

    // Where the window stands and how big it is; it starts as its definition says, and a window
    // restores the position its settings kept.
    const Geometry& geometry() const { return m_geometry; }
    void setGeometry(Geometry geometry);

    // Status bar sections, counted from 1.
    const std::vector<std::string>& statusBar() const { return m_status; }
    void setStatus(std::size_t section, std::string text);

    int focus() const { return m_focus; }
    // The program puts the focus on `control`; a display moves it there even when the user has
    // gone on meanwhile. focusSet() counts these moves.
    void setFocus(int control);
    // The focus follows the user: the control the user worked in has it, and the display need not
    // move it there (the user may already be further on).
    void followFocus(int control);
    std::uint64_t focusSet() const { return m_focusSet; }

    // Why the window's last input from the user was refused, for its status bar; empty once the
    // window took a later input. Spanish, UTF-8 like every error text.
    const std::string& error() const { return m_error; }
    void setError(std::string error);
    // Refuses the user's input to `control`: the window's error says why, and the display hears of
    // it.
    void refuse(int control, std::string_view reason);
    // How many inputs were refused so far.
    std::uint64_t refusals() const { return m_refusals; }
    // Refuses input meant for the window `id` of this thread, or tells the display alone when this
    // thread shows no such window.
    static void refuse(Display* display, std::uint64_t id, int control, std::string_view reason);

    const std::set<int>& alerts() const { return m_alerts; }
    void alert(int key);
    // Arms several keys with one change to the display.
    void alert(std::span<const int> keys);
    void unalert(int key);
    bool isAlerted(int key) const { return m_alerts.contains(key); }

    const std::vector<Control>& controls() const { return m_definition.controls; }
    const Control* control(int number) const;
    // Where the control stands in controls(), or -1 if the window has no control of that number.
    int indexOf(int number) const;
    // The control's number, or 0 if the window has no control of that name.
    int number(std::string_view name) const;

    void setText(int control, std::string text);
    // The status bar text while the control has the focus.
    void setMessage(int control, std::string message);
    void setHidden(int control, bool hidden);
    void setDisabled(int control, bool disabled);
    void setReadOnly(int control, bool readOnly);
    void setRequired(int control, bool required);
    // Marks an entry as the locator of `list`: the display takes the user from it to that list.
    void setLocates(int control, int list);
    void setRows(int control, std::vector<std::vector<std::string>> rows);
    void setSelected(int control, int selected);
    void setRowTips(int control, std::vector<std::string> tips);
    void setRowStyles(int control, std::vector<std::string> styles);
    void setPlace(int control, ListPlace place);
    // A list's rows around its visible ones (Control::rowsBefore and the rest); the display hears
    // of them only when one of the four changed.
    void setNeighbours(int control, std::vector<std::vector<std::string>> before,
                       std::vector<std::vector<std::string>> after,
                       std::vector<std::vector<std::string>> first,
                       std::vector<std::vector<std::string>> last);
    // While one of these is alive the changes are recorded but the display is not told, and when the
    // last one ends it hears of all of them at once: a list's new rows, highlight and neighbours reach
    // it together, never the rows of one page with the neighbours of another. The window manager
    // holds one over each event it takes, so one input makes one notice at most.
    class ChangeBatch {
    public:
        explicit ChangeBatch(Window& window) : m_window(window) { ++m_window.m_batching; }
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        Window& m_window;
    };
    void setListActions(int control, std::uint8_t actions);
    void setPopup(int control, std::vector<std::string> items);
    void withdraw(int control, ListAction action);
    void setLocatorEntry(int list, int entry);

    // Shows the field's value in the control again (after the program changed the field). A control
    // that keeps text its field refused goes on showing it until the field changes; `force` shows
    // the field whatever the control holds, undoing what the user typed there.
    void refresh(int control, bool force = false);
    void refreshAll();
    // Reads `text` into the control's field and shows the result. On failure the field keeps its
    // value and the control shows `text`, marked refused (Control::refusal), so that the screen
    // never claims the field holds what it does not.
    Result<void> store(int control, std::string_view text);
    // The first control the user can see that shows text its field refused, 0 for none.
    int firstRefused() const;

    // Whether the user can see the control: neither it nor what holds it is hidden, and every tab
    // it lies on is its sheet's chosen tab.
    bool visible(int control) const;
    bool enabled(int control) const;

    // Whether the runtime takes `event` from the user, and if not, why (in Spanish).
    Result<void> admit(const Event& event) const;

    // Tells the display what changed since it was last told, even inside a batch: the runtime calls
    // it for every window of the thread (WindowStack::flush) before the thread waits for input or
    // shows another window or a message box, so the user never sees those before what led to them.
    void flush();

    bool shown() const { return m_shown; }
    Display* display() const { return m_display; }
    std::uint64_t owner() const { return m_owner; }
    // The control of the owner window that this window opens beside (a calendar beside the button
    // that opened it), 0 for none; set before the window is shown.
    int beside() const { return m_beside; }
    void setBeside(int control) { m_beside = control; }
    // Makes the window this thread's top window and shows it on `display` (which may be null).
    void show(Display* display, std::uint64_t owner);
    void close();

private:
    explicit Window(WindowDefinition definition);
    Control* mutableControl(int number);
    template <typename T> void setMember(int control, T Control::*member, T value, ControlProperty property);
    void changed(const Control& control, ControlProperty property);
    void windowChanged(WindowProperty property);
    void reportIfUnbatched();

    std::uint64_t m_id;
    WindowDefinition m_definition;
    std::shared_ptr<EventQueue> m_queue;
    std::string m_caption;
    Geometry m_geometry;
    std::vector<std::string> m_status;
    int m_focus = 0;
    std::uint64_t m_focusSet = 0;
    std::uint64_t m_refusals = 0;
    std::set<int> m_alerts;
    std::string m_error;
    bool m_shown = false;
    Display* m_display = nullptr;
    int m_batching = 0;
    WindowChanges m_changes; // not yet reported to the display
    // For each control (by its place in controls()), 1 + its entry in m_changes.controls, or 0.
    std::vector<int> m_changeEntry;
    // Control numbers to places in controls(): m_places[n] for control n, m_menuPlaces[-n] for item n.
    std::vector<int> m_places, m_menuPlaces;
    std::uint64_t m_owner = 0;
    int m_beside = 0;
};

} // namespace platform::ui
