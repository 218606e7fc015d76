/*
 * Holds the live state of one window and tells its display only of what really differs. open()
 * builds the window and binds its fields, show() puts it on the window stack and sends it whole,
 * and close() takes it off again. In between, the setters compare old and new values and record
 * differences in m_changes, which flush() sends at once or when the last ChangeBatch ends. Input
 * takes the other way: admit() judges an event against the current state, and store() passes typed
 * text to the field and keeps refused text on the control.
 */
#include "platform/ui/Window.h"

#include "platform/ui/ControlValue.h"
#include "platform/ui/Display.h"
#include "platform/ui/WindowStack.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace platform::ui {

namespace {

// Ids start at 1 because a message box uses 0 for "no window".
std::atomic<std::uint64_t> nextWindowId{1};

Error refused(std::string text) {
    return makeError(ErrorCategory::Denied, std::move(text));
}

// An entry's text or a button's press, on a control that takes it.
Result<void> admitAccepted(const Control& control, const Event& event) {
    // An event without a value is a plain press, so the text and read-only checks apply only when
    // a value came along.
    if (!acceptsInput(control.kind))
        return refused("El control no admite entradas.");
    if (event.value && !takesText(control.kind))
        return refused("El control no admite texto.");
    if (event.value && control.readOnly)
        return refused("El control es de solo lectura.");
    return {};
}

Result<void> admitRow(const Control& list, int row) {
    // Rows count from 1 within the rows the control holds now: with 10 rows, 1 to 10 pass, and an
    // empty list admits none.
    if (row < 1 || row > static_cast<int>(list.rows.size()))
        return refused("La fila no existe.");
    return {};
}

// A tab chosen on a sheet: one of that sheet's own, which the user can see and use.
Result<void> admitTab(const Control& sheet, const Control* tab) {
    if (!tab || tab->kind != ControlKind::Tab || tab->parent != sheet.number)
        return refused("La pestaña no existe.");
    // The tab's own flags are read here because visible() would reject every tab of the sheet that
    // is not already the chosen one. The sheet itself has passed admit() by then.
    if (tab->hidden)
        return refused("La pestaña no está visible.");
    if (tab->disabled)
        return refused("La pestaña está deshabilitada.");
    return {};
}

// Tells whether the value differed, so that callers report only real changes. An equal value
// leaves the target untouched.
template <typename T> bool assign(T& into, T value) {
    if (into == value)
        return false;
    into = std::move(value);
    return true;
}

} // namespace

// Besides copying the starting values, builds the tables that turn a control's number into its
// index. Negative numbers have a table of their own, placed by absolute value: -3 is at
// m_menuPlaces[3]. Gaps hold -1, and of two controls with the same number the later one is found.
Window::Window(WindowDefinition definition)
    : m_id(nextWindowId++), m_definition(std::move(definition)), m_queue(EventQueue::current()),
      m_caption(m_definition.caption), m_geometry(m_definition.geometry),
      m_status(m_definition.statusWidths.size()) {
    const std::vector<Control>& controls = m_definition.controls;
    m_changeEntry.assign(controls.size(), 0);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        int number = controls[i].number;
        std::vector<int>& places = number >= 0 ? m_places : m_menuPlaces;
        auto at = static_cast<std::size_t>(number >= 0 ? number : -number);
        if (places.size() <= at)
            places.resize(at + 1, -1);
        places[at] = static_cast<int>(i);
    }
}

// Parses list formats, binds fields and fills in the first values. The first failure returns its
// error and discards the window, which was never shown, so its destructor has nothing to close.
Result<std::unique_ptr<Window>> Window::open(WindowDefinition definition, const FieldBinder& binder) {
    std::unique_ptr<Window> window(new Window(std::move(definition)));
    for (Control& control : window->m_definition.controls) {
        if (!control.format.empty()) {
            auto columns = ListFormat::parse(control.format);
            if (!columns)
                return columns.error();
            control.columns = std::move(columns).value();
        }
        if (control.use.empty())
            continue;
        control.field = binder ? binder(control.use) : FieldRef{};
        if (!control.field)
            return makeError(ErrorCategory::NotFound, "La ventana " + window->m_definition.name +
                                                          " usa el campo " + control.use +
                                                          ", que no existe.");
        // Only after binding, since the shown text comes from the field.
        control.value = ControlValue::display(control);
    }
    return window;
}

// Closing here takes the window off the stack and tells the display while its members still exist.
Window::~Window() {
    close();
}

void Window::setCaption(std::string caption) {
    if (assign(m_caption, std::move(caption)))
        windowChanged(WindowProperty::Caption);
}

void Window::setGeometry(Geometry geometry) {
    if (m_geometry == geometry)
        return;
    m_geometry = geometry;
    windowChanged(WindowProperty::Geometry);
}

// Sections count from 1, and section 0 is ignored. A section past the end widens the bar: section
// 3 on a bar of one makes three.
void Window::setStatus(std::size_t section, std::string text) {
    if (section == 0)
        return;
    bool const added = m_status.size() < section;
    if (added)
        m_status.resize(section);
    // A widened bar is a change even when the new text is empty. The assignment stands first so
    // that it runs in either case.
    if (assign(m_status[section - 1], std::move(text)) || added)
        windowChanged(WindowProperty::Status);
}

// Counts each call, so a request to focus the control that already has the focus still reaches the
// display, which followFocus() alone would drop.
void Window::setFocus(int control) {
    ++m_focusSet;
    windowChanged(WindowProperty::FocusSet);
    followFocus(control);
}

// Takes over a focus move without counting it as a request. A control without a message leaves the
// first status section as it was.
void Window::followFocus(int control) {
    if (m_focus == control)
        return;
    m_focus = control;
    // The status bar shows the message of the control that has the focus.
    if (const Control* c = this->control(control); c && !c->message.empty()) {
        bool const added = m_status.empty();
        if (added)
            m_status.resize(1);
        if (assign(m_status[0], c->message) || added)
            windowChanged(WindowProperty::Status);
    }
    windowChanged(WindowProperty::Focus);
}

void Window::setError(std::string error) {
    if (m_error == error)
        return;
    m_error = std::move(error);
    windowChanged(WindowProperty::Error);
}

// The count goes up and the display is told even when the same reason comes twice in a row, where
// setError() sees no change.
void Window::refuse(int control, std::string_view reason) {
    ++m_refusals;
    setError(std::string(reason));
    if (m_display)
        m_display->inputRefused(m_id, control, reason);
}

// For callers that hold only an id. An open window records the refusal and uses its own display;
// if the id matches none on the stack, the given display is told directly.
void Window::refuse(Display* display, std::uint64_t id, int control, std::string_view reason) {
    for (Window* window : WindowStack::windows()) {
        if (window->id() == id) {
            window->refuse(control, reason);
            return;
        }
    }
    if (display)
        display->inputRefused(id, control, reason);
}

void Window::alert(int key) {
    if (m_alerts.insert(key).second)
        windowChanged(WindowProperty::Alerts);
}

void Window::alert(std::span<const int> keys) {
    bool added = false;
    // The insertion stands before the "or": the other way round, the keys after the first new one
    // would be skipped.
    for (int key : keys)
        added = m_alerts.insert(key).second || added;
    if (added)
        windowChanged(WindowProperty::Alerts);
}

void Window::unalert(int key) {
    if (m_alerts.erase(key) > 0)
        windowChanged(WindowProperty::Alerts);
}

// Gives the index in m_definition.controls, or -1 for an unknown number. Number 0 means "no
// control" throughout and is never found, which also ends the walks up the parents.
int Window::indexOf(int number) const {
    const std::vector<int>& places = number >= 0 ? m_places : m_menuPlaces;
    auto at = static_cast<std::size_t>(number >= 0 ? number : -static_cast<long>(number));
    return number != 0 && at < places.size() ? places[at] : -1;
}

const Control* Window::control(int number) const {
    int index = indexOf(number);
    return index < 0 ? nullptr : &m_definition.controls[static_cast<std::size_t>(index)];
}

Control* Window::mutableControl(int number) {
    return const_cast<Control*>(std::as_const(*this).control(number));
}

// The first control with that name wins. A missing name gives 0, which the setters then ignore as
// an unknown control.
int Window::number(std::string_view name) const {
    for (const Control& control : m_definition.controls) {
        if (control.name == name)
            return control.number;
    }
    return 0;
}

// The common path of the simple setters: an unknown control or an equal value does nothing,
// anything else is stored and recorded under `property`.
template <typename T>
void Window::setMember(int control, T Control::*member, T value, ControlProperty property) {
    if (Control* c = mutableControl(control); c && assign(c->*member, std::move(value)))
        changed(*c, property);
}

void Window::setText(int control, std::string text) {
    setMember(control, &Control::text, std::move(text), ControlProperty::Text);
}
void Window::setMessage(int control, std::string message) {
    setMember(control, &Control::message, std::move(message), ControlProperty::Message);
}
void Window::setHidden(int control, bool hidden) {
    setMember(control, &Control::hidden, hidden, ControlProperty::Hidden);
}
void Window::setDisabled(int control, bool disabled) {
    setMember(control, &Control::disabled, disabled, ControlProperty::Disabled);
}
void Window::setReadOnly(int control, bool readOnly) {
    setMember(control, &Control::readOnly, readOnly, ControlProperty::ReadOnly);
}
void Window::setRequired(int control, bool required) {
    setMember(control, &Control::required, required, ControlProperty::Required);
}
void Window::setLocates(int control, int list) {
    setMember(control, &Control::locates, list, ControlProperty::Locates);
}
void Window::setRowTips(int control, std::vector<std::string> tips) {
    setMember(control, &Control::rowTips, std::move(tips), ControlProperty::RowTips);
}
void Window::setRowStyles(int control, std::vector<std::string> styles) {
    setMember(control, &Control::rowStyles, std::move(styles), ControlProperty::RowStyles);
}
void Window::setPlace(int control, ListPlace place) {
    setMember(control, &Control::place, place, ControlProperty::Place);
}
void Window::setSelected(int control, int selected) {
    setMember(control, &Control::selected, selected, ControlProperty::Selected);
}
void Window::setListActions(int control, std::uint8_t actions) {
    setMember(control, &Control::listActions, actions, ControlProperty::ListActions);
}
void Window::setPopup(int control, std::vector<std::string> items) {
    setMember(control, &Control::popup, std::move(items), ControlProperty::Popup);
}

void Window::setRows(int control, std::vector<std::vector<std::string>> rows) {
    Control* c = mutableControl(control);
    if (!c)
        return;
    // The same page again is no change: a display that showed a move of its own meanwhile still has
    // the rows it was last told of.
    ChangeBatch const together(*this);
    if (assign(c->rows, std::move(rows)))
        changed(*c, ControlProperty::Rows);
    // The highlighted row must stay within the new page: row 8 becomes 5 when only five rows
    // arrive, and 0 when none do.
    if (c->selected > static_cast<int>(c->rows.size())) {
        c->selected = static_cast<int>(c->rows.size());
        changed(*c, ControlProperty::Selected);
    }
}

void Window::setNeighbours(int control, std::vector<std::vector<std::string>> before,
                           std::vector<std::vector<std::string>> after,
                           std::vector<std::vector<std::string>> first,
                           std::vector<std::vector<std::string>> last) {
    Control* c = mutableControl(control);
    if (!c)
        return;
    // Only the ones that differ are recorded, and the display hears of them once.
    ChangeBatch const together(*this);
    if (assign(c->rowsBefore, std::move(before)))
        changed(*c, ControlProperty::RowsBefore);
    if (assign(c->rowsAfter, std::move(after)))
        changed(*c, ControlProperty::RowsAfter);
    if (assign(c->firstRows, std::move(first)))
        changed(*c, ControlProperty::FirstRows);
    if (assign(c->lastRows, std::move(last)))
        changed(*c, ControlProperty::LastRows);
}

void Window::setLocatorEntry(int list, int entry) {
    setMember(list, &Control::locatorEntry, entry, ControlProperty::LocatorEntry);
}

// Clears one bit and keeps the others: withdrawing Delete (4) from all actions (63) leaves 59.
// Withdrawing it again changes nothing.
void Window::withdraw(int control, ListAction action) {
    if (const Control* c = this->control(control))
        setListActions(control,
                       static_cast<std::uint8_t>(c->listActions & ~static_cast<std::uint8_t>(action)));
}

// Brings a control up to date with its field. `force` reports the value even if it is the same,
// and also drops a refused text; a control without a field has nothing to read, so only the report
// remains.
void Window::refresh(int control, bool force) {
    Control* c = mutableControl(control);
    if (!c)
        return;
    if (!c->field) {
        if (force)
            changed(*c, ControlProperty::Value);
        return;
    }
    std::string shown = ControlValue::display(*c);
    // Refused text stays for the user to correct while the field still shows what it did at the
    // refusal. Once the program changes the field, the new value replaces it.
    if (!c->refusal.empty() && !force && shown == c->refusedOver)
        return;
    bool const wasRefused = !c->refusal.empty();
    c->refusal.clear();
    c->refusedOver.clear();
    bool const different = assign(c->value, std::move(shown));
    // The end of a refusal is reported even if the text is the same, because the control no longer
    // carries a reason.
    if (different || wasRefused || force)
        changed(*c, ControlProperty::Value);
}

// Each control that differs is reported separately unless a batch is open.
void Window::refreshAll() {
    for (const Control& control : m_definition.controls)
        refresh(control.number);
}

Result<void> Window::store(int control, std::string_view text) {
    Control* c = mutableControl(control);
    if (!c)
        return refused("El control no existe.");
    if (auto stored = ControlValue::store(*c, text); !stored) {
        // Read before the value is overwritten, since a control without a field displays its own
        // value. refresh() compares against this text later.
        c->refusedOver = ControlValue::display(*c);
        c->value = std::string(text);
        c->refusal = stored.error().text;
        changed(*c, ControlProperty::Value);
        return stored;
    }
    // A bound control shows its field as the picture formats it ("5.3.26" shows as "05.03.26").
    std::string shown = c->field ? ControlValue::display(*c) : std::string(text);
    bool const wasRefused = !c->refusal.empty();
    c->refusal.clear();
    c->refusedOver.clear();
    // The assignment comes first so that the value is stored even when the lifted refusal alone
    // would call for a report.
    if (assign(c->value, std::move(shown)) || wasRefused)
        changed(*c, ControlProperty::Value);
    return {};
}

// Goes in definition order and passes over controls the user cannot see. 0 means no visible
// control holds refused text.
int Window::firstRefused() const {
    for (const Control& control : m_definition.controls) {
        if (!control.refusal.empty() && visible(control.number))
            return control.number;
    }
    return 0;
}

// Walks up the parents until one is hidden or none is left. A tab, and so all it holds, counts
// only while its sheet has it selected: with tab 6 chosen, an entry on tab 5 is not visible. The
// parents must not form a loop.
bool Window::visible(int control) const {
    const Control* c = this->control(control);
    while (c) {
        if (c->hidden)
            return false;
        const Control* parent = this->control(c->parent);
        if (c->kind == ControlKind::Tab && parent && parent->kind == ControlKind::Sheet &&
            parent->selected != c->number)
            return false;
        if (!parent)
            return true;
        c = parent;
    }
    return false;
}

// A disabled parent at any level disables the control. Tab choice plays no part here, so admit()
// asks visible() as well.
bool Window::enabled(int control) const {
    const Control* c = this->control(control);
    if (!c)
        return false;
    for (; c; c = this->control(c->parent)) {
        if (c->disabled)
            return false;
    }
    return true;
}

// Decides whether an event may go on, without changing anything. Closing, notifications and moves
// concern no control and pass at once; other kinds need a control that exists, is visible and is
// enabled before their own checks.
Result<void> Window::admit(const Event& event) const {
    if (event.kind == EventKind::CloseWindow || event.kind == EventKind::Notify ||
        event.kind == EventKind::Moved)
        return {};
    // MessageBox::show() takes the answers to its box from the queue itself, so one that arrives
    // here belongs to no waiting box.
    if (event.kind == EventKind::Answer)
        return refused("No hay ningún mensaje que responder.");
    if (event.kind == EventKind::AlertKey && !isAlerted(event.key))
        return refused("La tecla no está disponible en esta ventana.");
    // A key without a control is meant for the window as a whole.
    if (event.kind == EventKind::AlertKey && event.control == 0)
        return {};

    const Control* c = control(event.control);
    if (!c)
        return refused("El control no existe.");
    if (!visible(c->number))
        return refused("El control no está visible.");
    if (!enabled(c->number))
        return refused("El control está deshabilitado.");

    switch (event.kind) {
    case EventKind::Accepted:
        return admitAccepted(*c, event);
    case EventKind::NewSelection:
        if (c->kind == ControlKind::List)
            return admitRow(*c, event.row);
        if (c->kind == ControlKind::Sheet)
            return admitTab(*c, control(event.tab));
        return refused("El control no admite selección.");
    case EventKind::ListAction:
        if (c->kind != ControlKind::List || !c->offers(static_cast<ListAction>(event.action)))
            return refused("La acción no está disponible.");
        return {};
    case EventKind::Scrolled:
        if (c->kind != ControlKind::List)
            return refused("El control no es una lista.");
        if (event.row < 0 || event.row > ListPlace::whole)
            return refused("La posición no existe.");
        return {};
    // What is left, such as an alerted key on a control, needs no more than the checks above.
    default:
        return {};
    }
}

// Does nothing on a window already shown. Without a display the window still joins the stack and
// works unseen.
void Window::show(Display* display, std::uint64_t owner) {
    if (m_shown)
        return;
    // A sheet shows its first tab until one is chosen.
    for (Control& control : m_definition.controls) {
        if (control.kind == ControlKind::Tab) {
            Control* sheet = mutableControl(control.parent);
            // Written directly, without changed(), because windowOpened() sends the complete
            // state. A selection made before opening is kept.
            if (sheet && sheet->selected == 0)
                sheet->selected = control.number;
        }
    }
    // What the thread's other windows changed reaches the display before this window does.
    WindowStack::flush();
    m_display = display;
    m_owner = owner;
    m_shown = true;
    WindowStack::push(*this);
    if (m_display)
        m_display->windowOpened(*this);
}

// May be called again, as the destructor does. Clearing m_shown first keeps anything set from here
// on from being recorded.
void Window::close() {
    if (!m_shown)
        return;
    m_shown = false;
    // A closed window's last changes are of no use to anyone.
    m_changes = {};
    // The entries point into m_changes and must be cleared with it, or a window shown again would
    // index a list that is empty.
    std::fill(m_changeEntry.begin(), m_changeEntry.end(), 0);
    WindowStack::remove(*this);
    if (m_display)
        m_display->windowClosed(*this);
}

// Gathers the changes of one control in one record. m_changeEntry holds the record's position plus
// one, with 0 for none: if the third control changes first, m_changeEntry[2] becomes 1, and its
// next change joins the same record.
void Window::changed(const Control& control, ControlProperty property) {
    if (!m_shown || !m_display)
        return; // opening sends the whole window
    // The reference must be to an element of m_definition.controls, not to a copy, since its
    // address gives the index.
    auto index = static_cast<std::size_t>(&control - m_definition.controls.data());
    int& entry = m_changeEntry[index];
    if (entry == 0) {
        m_changes.controls.push_back({control.number, {}});
        entry = static_cast<int>(m_changes.controls.size());
    }
    m_changes.controls[static_cast<std::size_t>(entry - 1)].properties.add(property);
    reportIfUnbatched();
}

void Window::windowChanged(WindowProperty property) {
    if (!m_shown || !m_display)
        return;
    m_changes.window.add(property);
    reportIfUnbatched();
}

void Window::reportIfUnbatched() {
    if (m_batching == 0)
        flush();
}

// Sends what has gathered as one call, and nothing if there is none.
void Window::flush() {
    if (m_changes.empty() || !m_shown || !m_display)
        return;
    // Emptied, with its entries reset, before the display is called, so that a change made during
    // the call starts a new record.
    WindowChanges changes = std::exchange(m_changes, {});
    for (const WindowChanges::Control& c : changes.controls)
        m_changeEntry[static_cast<std::size_t>(indexOf(c.number))] = 0;
    m_display->windowChanged(*this, changes);
}

Window::ChangeBatch::~ChangeBatch() {
    // Batches may nest, as when setRows() runs inside another: only the last to end sends the
    // changes.
    if (--m_window.m_batching == 0)
        m_window.flush();
}

} // namespace platform::ui
