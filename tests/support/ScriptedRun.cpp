/*
 * Drives a procedure from the test's thread by posting events to its queue and reading the windows
 * its user sees. An input method finds its window and control, builds an event and hands it to
 * send(), which waits for the procedure to become idle, so the next call sees the settled screen.
 * A window argument of 0 means the topmost window of this run's queue. Problems found here are
 * recorded as non-fatal test failures, so the test itself goes on. finish() comes last and
 * collects the response.
 */
#include "tests/support/ScriptedRun.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/KeyCode.h"
#include "tests/support/ScriptedUser.h"

#include <chrono>
#include <gtest/gtest.h>

namespace test_support {

namespace {
// Only a hung test ever waits this long; a screen reacts in milliseconds.
constexpr std::chrono::minutes hungAfter{2};
} // namespace

// Members are initialised in the order the class declares them, not the order written here:
// m_queue has to be declared before m_thread, or the queue would be asked of a thread already
// moved from.
ScriptedRun::ScriptedRun(ScriptedUser& user, platform::ProcedureThread thread,
                         std::shared_ptr<std::optional<platform::Response>> result)
    : m_user(&user), m_queue(thread.queue()), m_thread(std::move(thread)), m_result(std::move(result)) {}

// Without a thread there is nothing to join, and while the result stays empty finish() answers
// None.
ScriptedRun::ScriptedRun(ScriptedUser& user, std::shared_ptr<platform::EventQueue> queue)
    : m_user(&user), m_queue(std::move(queue)),
      m_result(std::make_shared<std::optional<platform::Response>>()) {}

ScriptedRun::~ScriptedRun() {
    if (!m_thread || !m_queue)
        return;
    // A test that failed half-way leaves its thread waiting for input; it must not hang the suite.
    if (m_queue->closed())
        m_thread->join();
    else
        m_thread->detach();
}

void ScriptedRun::waitIdle() {
    if (!m_queue->waitIdle(hungAfter))
        ADD_FAILURE() << "the procedure did not become idle";
}

WindowView ScriptedRun::top() const {
    auto view = m_user->topWindow(m_queue.get());
    if (!view) {
        ADD_FAILURE() << "the procedure shows no window";
        return {};
    }
    return *view;
}

bool ScriptedRun::hasWindow() const {
    return m_user->topWindow(m_queue.get()).has_value();
}

std::optional<MessageBoxView> ScriptedRun::messageBox() const {
    return m_user->messageBox(m_queue.get());
}

std::vector<std::string> ScriptedRun::takeRefusals() {
    return m_user->takeRefusals();
}

std::uint64_t ScriptedRun::target(std::uint64_t window) const {
    return window != 0 ? window : top().id;
}

int ScriptedRun::numberOf(std::string_view control, std::uint64_t window) const {
    auto view = window != 0 ? m_user->window(window) : m_user->topWindow(m_queue.get());
    if (!view) {
        ADD_FAILURE() << "no window to find " << control << " in";
        return 0;
    }
    return view->control(control).number;
}

void ScriptedRun::send(const platform::Event& event) {
    m_queue->post(event);
    waitIdle();
}

void ScriptedRun::post(const platform::Event& event) {
    send(event);
}

void ScriptedRun::type(std::string_view control, std::string_view text, std::uint64_t window) {
    auto converted = platform::utf8ToCp1252(text);
    if (!converted) {
        ADD_FAILURE() << "the display cannot send " << text << ": " << converted.error().text;
        return;
    }
    // press() sends the same kind of event; the converted text in its value is what makes this one
    // an entry.
    platform::Event event{platform::EventKind::Accepted, target(window), numberOf(control, window)};
    event.value = std::move(converted).value();
    send(event);
}

void ScriptedRun::press(std::string_view control, std::uint64_t window) {
    send({platform::EventKind::Accepted, target(window), numberOf(control, window)});
}

void ScriptedRun::focus(std::string_view control, std::uint64_t window) {
    send({platform::EventKind::Selected, target(window), numberOf(control, window)});
}

void ScriptedRun::chooseTab(std::string_view tab, std::uint64_t window) {
    auto view = window != 0 ? m_user->window(window) : m_user->topWindow(m_queue.get());
    if (!view) {
        ADD_FAILURE() << "no window to choose " << tab << " in";
        return;
    }
    const ControlView& chosen = view->control(tab);
    // The event goes to the sheet and carries the tab's number. With sheet 5, tab 6, sheet 9 and
    // tab 10 in that order, choosing tab 10 passes both sheets and ends with 9, while choosing tab
    // 6 stops the search at 5.
    int sheet = 0;
    // The sheet is the container the tab was defined in: the nearest sheet before it.
    for (const ControlView& control : view->controls) {
        if (control.number == chosen.number)
            break;
        if (control.kind == platform::ui::ControlKind::Sheet)
            sheet = control.number;
    }
    platform::Event event{platform::EventKind::NewSelection, view->id, sheet};
    event.tab = chosen.number;
    send(event);
}

void ScriptedRun::highlight(std::string_view list, int row, std::uint64_t window) {
    platform::Event event{platform::EventKind::NewSelection, target(window), numberOf(list, window)};
    event.row = row;
    send(event);
}

void ScriptedRun::doubleClick(std::string_view list, int row, std::uint64_t window) {
    // The row is selected and handled before the key goes out, because the key event itself
    // carries no row.
    highlight(list, row, window);
    platform::Event event{platform::EventKind::AlertKey, target(window), numberOf(list, window)};
    event.key = platform::ui::KeyCode::MouseLeft2;
    send(event);
}

void ScriptedRun::listAction(std::string_view list, platform::ui::ListAction action, std::uint64_t window) {
    platform::Event event{platform::EventKind::ListAction, target(window), numberOf(list, window)};
    event.action = static_cast<int>(action);
    send(event);
}

void ScriptedRun::scroll(std::string_view list, int place, std::uint64_t window) {
    platform::Event event{platform::EventKind::Scrolled, target(window), numberOf(list, window)};
    event.row = place;
    send(event);
}

void ScriptedRun::pressKey(int key, std::uint64_t window) {
    // The key is sent to the control that has the focus, so the view is read afresh for each key.
    WindowView view = window != 0 ? m_user->window(window).value_or(WindowView{}) : top();
    platform::Event event{platform::EventKind::AlertKey, view.id, view.focus};
    event.key = key;
    send(event);
}

void ScriptedRun::close(std::uint64_t window) {
    send({platform::EventKind::CloseWindow, target(window)});
}

void ScriptedRun::answer(platform::ui::MessageButton button) {
    // The answer is addressed to the box's own id, not to the window beneath it.
    auto box = messageBox();
    if (!box) {
        ADD_FAILURE() << "no message box to answer";
        return;
    }
    platform::Event event{platform::EventKind::Answer, box->id};
    event.button = static_cast<int>(button);
    send(event);
}

void ScriptedRun::answerDefault() {
    answer(platform::ui::MessageButton::None);
}

platform::Response ScriptedRun::finish() {
    waitIdle();
    // A procedure still waiting for input would not end, so joining it would block the test. The
    // join below comes before the result is read, so that the thread is done with it.
    if (!finished()) {
        ADD_FAILURE() << "the procedure is still running";
        return platform::Response::None;
    }
    if (m_thread)
        m_thread->join();
    return m_result->value_or(platform::Response::None);
}

} // namespace test_support
