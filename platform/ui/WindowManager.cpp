#include "platform/ui/WindowManager.h"

#include "platform/core/InputScope.h"
#include "platform/data/FileManager.h"
#include "platform/ui/ControlValue.h"
#include "platform/ui/Display.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ThreadDisplay.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowComponent.h"
#include "platform/ui/WindowStack.h"

#include <utility>

namespace platform::ui {

namespace {

bool blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

Level WindowManager::ask() {
    if (!m_window->shown())
        return Level::Benign;
    {
        Window::ChangeBatch const together(*m_window);
        // The window's first look is read as one input is.
        InputScope const reads;
        (void)reset(true);
    }
    const auto& queue = m_window->queue();
    while (!m_response) {
        WindowStack::flush();
        dispatch(queue->wait());
    }
    return Level::Benign;
}

Level WindowManager::init() {
    return Level::Benign;
}

Level WindowManager::kill() {
    m_window->close();
    return Level::Benign;
}

Level WindowManager::open() {
    return open(*m_window, WindowStack::top());
}

Level WindowManager::open(Window& window, Window* owner) {
    m_window = &window;
    m_owner = owner;
    translate();
    window.show(ThreadDisplay::current(), owner ? owner->id() : 0);
    if (firstField != 0)
        window.setFocus(firstField);
    opened = true;
    return takeDisableButton();
}

Level WindowManager::primeFields() {
    return Level::Benign;
}

Level WindowManager::primeUpdate() {
    if (request != Request::Insert)
        return Level::Benign;
    if (m_updateFile && m_updateFile->primeRecord() != Level::Benign)
        return Level::Notify;
    return primeFields();
}

Level WindowManager::reset(bool force) {
    m_window->refreshAll();
    for (WindowComponent* component : m_components)
        component->reset(*this, force);
    return Level::Benign;
}

Level WindowManager::restoreField(int control) {
    m_window->refresh(control, true);
    return Level::Benign;
}

Response WindowManager::run() {
    // kill() runs even when init() refused, so that whatever init() had opened is closed again. The
    // response is the answer; ask's and kill's levels say nothing more.
    if (init() == Level::Benign)
        (void)ask();
    (void)kill();
    return m_response.value_or(Response::Cancelled);
}

Response WindowManager::run(int, Request) {
    return Response::Cancelled;
}

Level WindowManager::setAlerts() {
    for (WindowComponent* component : m_components)
        component->setAlerts(*this);
    return Level::Benign;
}

Level WindowManager::setResponse(Response response) {
    m_response = response;
    return Level::Benign;
}

Level WindowManager::takeAccepted() {
    const Control* control = m_window->control(accepted());
    if (!control)
        return Level::Benign;
    if (control->action == StandardAction::Close) {
        postCloseWindow();
        return Level::Benign;
    }
    if (control->action != StandardAction::None) {
        if (Display* display = m_window->display())
            display->standardAction(*m_window, control->action);
        return Level::Benign;
    }
    for (const ResponseControl& registered : m_responses) {
        if (registered.control == control->number)
            return setResponse(registered.response);
    }
    if (okControl != 0 && control->number == okControl)
        return takeCompleted();
    return Level::Benign;
}

Level WindowManager::takeCompleted() {
    // An entry still showing text its field refused would be stored as the field holds it, which is
    // not what the screen says: the form waits until it is corrected.
    if (request == Request::Insert || request == Request::Change) {
        if (int const refused = m_window->firstRefused(); refused != 0) {
            m_window->setFocus(refused);
            m_window->refuse(refused, m_window->control(refused)->refusal);
            return Level::Notify;
        }
    }
    (void)update();
    switch (request) {
    case Request::Insert:
        if (onInsert == CompletionAction::None)
            return Level::Benign;
        if (checkRequired() != Level::Benign)
            return Level::Notify;
        return insertAction();
    case Request::Change:
        if (onChange == CompletionAction::None)
            return Level::Benign;
        if (checkRequired() != Level::Benign)
            return Level::Notify;
        return changeAction();
    case Request::Delete:
        if (onDelete == CompletionAction::None)
            return Level::Benign;
        return deleteAction();
    case Request::View:
        return Level::Benign;
    case Request::None:
    case Request::Select:
        break;
    }
    return setResponse(Response::Completed);
}

Level WindowManager::takeCloseEvent() {
    if (!m_response)
        (void)setResponse(Response::Cancelled);
    return Level::Benign;
}

Level WindowManager::takeEvent() {
    for (WindowComponent* component : m_components) {
        if (Level level = component->takeEvent(*this, m_event); level != Level::Benign)
            return level;
    }
    switch (m_event.kind) {
    case EventKind::Accepted:
    case EventKind::Selected:
    case EventKind::NewSelection:
    case EventKind::ListAction:
        return takeFieldEvent();
    case EventKind::Notify:
        return takeNotify();
    case EventKind::AlertKey:
    case EventKind::CloseWindow:
        return takeWindowEvent();
    case EventKind::Answer:
    case EventKind::Moved:
    case EventKind::Scrolled:
        break;
    }
    return Level::Benign;
}

Level WindowManager::takeFieldEvent() {
    switch (m_event.kind) {
    case EventKind::Accepted:
        return takeAccepted();
    case EventKind::Selected:
        return takeSelected();
    case EventKind::NewSelection:
        return takeNewSelection();
    default:
        return Level::Benign;
    }
}

Level WindowManager::takeNewSelection() {
    // A new tab shows other controls, and the lists on it may order themselves by it.
    const Control* control = m_window->control(accepted());
    if (control && control->kind == ControlKind::Sheet)
        return reset(false);
    return Level::Benign;
}

Level WindowManager::takeNotify() {
    return Level::Benign;
}

Level WindowManager::takeRejected() {
    // The entry keeps what the user typed, marked refused, and the focus, until it is corrected.
    m_window->setFocus(accepted());
    m_window->refuse(accepted(), m_rejection);
    return Level::Benign;
}

Level WindowManager::takeSelected() {
    m_window->setFocus(accepted());
    return Level::Benign;
}

Level WindowManager::takeWindowEvent() {
    if (m_event.kind == EventKind::CloseWindow)
        return takeCloseEvent();
    return Level::Benign;
}

Level WindowManager::update() {
    for (const Control& control : m_window->controls()) {
        if (control.field && takesText(control.kind) && !control.readOnly && control.refusal.empty())
            // The shown value came from the field or was read into it already, so it always fits.
            (void)ControlValue::store(control, control.value);
    }
    return Level::Benign;
}

Level WindowManager::takeDisableButton() {
    // A form shown for viewing changes nothing, so nothing can be typed into it either.
    if (m_updateFile && request == Request::View) {
        for (const Control& control : m_window->controls()) {
            if (takesText(control.kind))
                m_window->setReadOnly(control.number, true);
        }
    }
    return Level::Benign;
}

Level WindowManager::insertAction() {
    Level level = saveOnInsertAction();
    if (level == Level::Benign)
        (void)setResponse(Response::Completed);
    return level;
}

Level WindowManager::changeAction() {
    Level level = saveOnChangeAction();
    if (level == Level::Benign)
        (void)setResponse(Response::Completed);
    return level;
}

Level WindowManager::deleteAction() {
    auto answer = MessageBox::show("\xbf"
                                   "Desea borrar este registro?",
                                   "Borrar registro", MessageIcon::Question,
                                   MessageButton::Yes | MessageButton::No, MessageButton::No);
    if (answer != MessageButton::Yes)
        return Level::Notify;
    Level level = m_updateFile ? m_updateFile->remove() : Level::Benign;
    if (level == Level::Benign)
        (void)setResponse(Response::Completed);
    return level;
}

Level WindowManager::saveOnChangeAction() {
    return m_updateFile ? m_updateFile->update() : Level::Benign;
}

Level WindowManager::saveOnInsertAction() {
    return m_updateFile ? m_updateFile->insert() : Level::Benign;
}

void WindowManager::post(EventKind kind, int control) {
    Event event(kind, m_window->id(), control);
    event.internal = true;
    m_window->queue()->post(std::move(event));
}

void WindowManager::dispatch(Event event) {
    Display* display = m_window->display();
    // However the event ends (taken, refused, or the window closed by it), a numbered input is
    // reported as taken once everything it changed has reached the display.
    struct InputTaken {
        Display* display;
        std::uint64_t window;
        std::uint64_t input;
        ~InputTaken() {
            if (display && input != 0)
                display->inputTaken(window, input);
        }
    } const taken{display, event.target, event.internal ? 0 : event.input};
    // Everything the event changes reaches the display as one notice, before the input is taken.
    Window::ChangeBatch const together(*m_window);
    // The input's reads share one read transaction, given back before the display hears of them
    // (and whenever the input waits, as a window it opens waits for the user).
    InputScope const reads;
    // Windows on one thread are modal: what is meant for another window waits for nobody. The focus
    // moving in a window that a later one covers is no fault of the user's and is not reported: a
    // browser may move it before it hears that a lookup opened over the window.
    if (event.target != m_window->id() || WindowStack::top() != m_window) {
        if (!event.internal && event.kind != EventKind::Selected)
            Window::refuse(display, event.target, event.control, "La ventana no está activa.");
        return;
    }
    if (!event.internal) {
        if (auto admitted = m_window->admit(event); !admitted) {
            m_window->refuse(event.control, admitted.error().text);
            return;
        }
    }
    bool const fromUser = !event.internal;
    std::uint64_t const refusalsBefore = m_window->refusals();
    m_event = std::move(event);
    if (!applyToWindow())
        return;
    // A level from a handler only ends this event; what follows runs either way.
    (void)takeEvent();
    // What the event changed reaches the screen, and lists that follow another list's current record
    // read again.
    if (!m_response && m_window->shown())
        (void)reset(false);
    // An error in the status bar is about the input that caused it: one taken without a refusal
    // clears it.
    if (fromUser && m_window->refusals() == refusalsBefore)
        m_window->setError({});
}

bool WindowManager::applyToWindow() {
    switch (m_event.kind) {
    case EventKind::Accepted:
        if (m_event.value) {
            if (auto stored = m_window->store(m_event.control, *m_event.value); !stored) {
                m_rejection = stored.error().text;
                (void)takeRejected();
                return false;
            }
        }
        if (const Control* control = m_window->control(m_event.control);
            control && control->kind != ControlKind::Item)
            m_window->followFocus(m_event.control);
        return true;
    case EventKind::NewSelection:
        if (const Control* control = m_window->control(m_event.control))
            m_window->setSelected(m_event.control,
                                  control->kind == ControlKind::Sheet ? m_event.tab : m_event.row);
        return true;
    case EventKind::Moved: {
        // Only the place changes: the window keeps its size, and nothing else needs reading again.
        Geometry at = m_window->geometry();
        at.x = m_event.place.x;
        at.y = m_event.place.y;
        m_window->setGeometry(at);
        return false;
    }
    default:
        return true;
    }
}

Level WindowManager::checkRequired() {
    for (const Control& control : m_window->controls()) {
        if (!control.required || !m_window->visible(control.number) || !blank(control.value))
            continue;
        std::string label = control.tooltip.empty() ? control.name : control.tooltip;
        MessageBox::show("Debe indicar un valor para " + label + ".", m_window->caption(),
                         MessageIcon::Exclamation);
        m_window->setFocus(control.number);
        return Level::Notify;
    }
    return Level::Benign;
}

void WindowManager::translate() {
    if (!m_translate)
        return;
    m_window->setCaption(m_translate(m_window->caption()));
    for (const Control& control : m_window->controls()) {
        if (!control.text.empty())
            m_window->setText(control.number, m_translate(control.text));
        if (!control.message.empty())
            m_window->setMessage(control.number, m_translate(control.message));
    }
}

} // namespace platform::ui
