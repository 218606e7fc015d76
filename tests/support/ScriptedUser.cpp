/*
 * Keeps a copy of what the program's windows, message boxes and downloads show, and answers a
 * test's questions from that copy. The display calls arrive on the threads of the running
 * procedures while the test reads on its own, so one mutex guards the stored windows, boxes and
 * lists. A window or box is stored with its thread's event queue, and comparing queues tells which
 * thread it belongs to. A test starts or follows a thread, lets it go idle, then reads views,
 * which are returned by value and so don't change under it.
 */
#include "tests/support/ScriptedUser.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/ThreadDisplay.h"
#include "platform/ui/Window.h"
#include "tests/support/ScriptedRun.h"

#include <gtest/gtest.h>

namespace test_support {

using platform::cp1252ToUtf8;

namespace {

// Rows and cells keep their positions, so an index into the result names the same cell as in the
// control, and an empty row stays an empty row.
std::vector<std::vector<std::string>> utf8Rows(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : rows) {
        std::vector<std::string> cells;
        for (const std::string& cell : row)
            cells.push_back(cp1252ToUtf8(cell));
        out.push_back(std::move(cells));
    }
    return out;
}

} // namespace

ScriptedRun ScriptedUser::start(std::function<platform::Response()> procedure) {
    // Shared by the thread's lambda, which fills it, and the returned run, which reads it; it
    // stays empty until the procedure returns.
    auto result = std::make_shared<std::optional<platform::Response>>();
    auto thread = platform::ProcedureThread::start([this, result, procedure = std::move(procedure)] {
        // Runs on the new thread and before the procedure, so the display is in place when the
        // first window opens.
        platform::ui::ThreadDisplay::set(this);
        *result = procedure();
    });
    if (!thread) {
        ADD_FAILURE() << "could not start the procedure: " << thread.error().text;
        // ADD_FAILURE only records the failure and goes on, and without a thread there is no run
        // to return.
        std::abort();
    }
    ScriptedRun run(*this, std::move(thread).value(), result);
    // Makes start() return only once the procedure waits for input or has ended, so a test can
    // read the first window at once.
    run.waitIdle();
    return run;
}

std::optional<WindowView> ScriptedUser::waitForWindow(std::string_view caption) {
    // Filled in by the predicate below. Sharing ownership keeps the queue alive after the lock is
    // released, even if the window closes meanwhile.
    std::shared_ptr<platform::EventQueue> queue;
    std::uint64_t id = 0;
    {
        std::unique_lock lock(m_mutex);
        // Called with the mutex held, and once before any sleep, so a window that is already open
        // is found too. If several share the caption, the lowest id wins, because the map is
        // ordered by id.
        auto found = [&] {
            for (const auto& [windowId, shown] : m_windows) {
                if (shown.view.caption == caption) {
                    queue = shown.queue;
                    id = windowId;
                    return true;
                }
            }
            return false;
        };
        if (!m_opened.wait_for(lock, std::chrono::minutes(2), found)) {
            ADD_FAILURE() << "no window \"" << caption << "\" opened";
            return std::nullopt;
        }
    }
    // Waits with the mutex released: the thread needs it to report its windows, and would
    // otherwise be blocked here until the time ran out.
    if (!queue->waitIdle(std::chrono::minutes(2)))
        ADD_FAILURE() << "the thread of \"" << caption << "\" did not become idle";
    // Looks the window up again to return its state after the thread settled, which is nullopt if
    // it closed in the meantime.
    return window(id);
}

ScriptedRun ScriptedUser::follow(const WindowView& window) {
    // The window must still be open, since queueOf() gives null for an id that is no longer
    // stored.
    return ScriptedRun(*this, queueOf(window.id));
}

std::optional<WindowView> ScriptedUser::topWindow(const platform::EventQueue* queue) const {
    std::lock_guard lock(m_mutex);
    const Shown* newest = nullptr;
    for (const auto& [id, shown] : m_windows) {
        // The order of opening decides, not the id: of two windows on this queue with orders 3 and
        // 5, the second is on top.
        if (shown.queue.get() == queue && (!newest || shown.order > newest->order))
            newest = &shown;
    }
    if (!newest)
        return std::nullopt;
    return newest->view;
}

std::optional<WindowView> ScriptedUser::window(std::uint64_t id) const {
    std::lock_guard lock(m_mutex);
    auto found = m_windows.find(id);
    if (found == m_windows.end())
        return std::nullopt;
    return found->second.view;
}

std::shared_ptr<platform::EventQueue> ScriptedUser::queueOf(std::uint64_t window) const {
    std::lock_guard lock(m_mutex);
    auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.queue;
}

std::optional<MessageBoxView> ScriptedUser::messageBox(const platform::EventQueue* queue) const {
    std::lock_guard lock(m_mutex);
    for (const auto& [id, box] : m_boxes) {
        if (box.queue.get() == queue)
            return box.view;
    }
    return std::nullopt;
}

std::shared_ptr<platform::EventQueue> ScriptedUser::queueOfBox(std::uint64_t box) const {
    std::lock_guard lock(m_mutex);
    auto found = m_boxes.find(box);
    return found == m_boxes.end() ? nullptr : found->second.queue;
}

std::vector<std::string> ScriptedUser::takeRefusals() {
    std::lock_guard lock(m_mutex);
    // Takes the list and leaves an empty one under a single lock, so each refusal is handed out
    // once.
    return std::exchange(m_refusals, {});
}

void ScriptedUser::windowOpened(const platform::ui::Window& window) {
    std::lock_guard lock(m_mutex);
    // Creates the entry, which has to exist before snapshot() runs, because snapshot() ignores
    // windows it can't find.
    Shown& shown = m_windows[window.id()];
    shown.queue = window.queue();
    // Counts up across the windows of all threads and is never reset, so a later window has the
    // higher order.
    shown.order = ++m_order;
    snapshot(window);
    m_opened.notify_all();
}

void ScriptedUser::windowChanged(const platform::ui::Window& window, const platform::ui::WindowChanges&) {
    // A test reads whole windows, and a change to one control can show or hide others (a tab
    // chosen), so the whole window is read again.
    std::lock_guard lock(m_mutex);
    snapshot(window);
    // A caption set after opening (a form's action message) is what a waiting test looks for.
    m_opened.notify_all();
}

void ScriptedUser::windowClosed(const platform::ui::Window& window) {
    std::lock_guard lock(m_mutex);
    // From here on topWindow() falls back to the newest window left on the same thread, such as
    // the list under a closed form.
    m_windows.erase(window.id());
}

void ScriptedUser::messageBoxShown(const platform::ui::MessageBoxRequest& box,
                                   std::shared_ptr<platform::EventQueue> replyTo) {
    std::lock_guard lock(m_mutex);
    // Filled by position. Text and caption are both strings, so swapping them would still compile.
    MessageBoxView view{box.id,      cp1252ToUtf8(box.text), cp1252ToUtf8(box.caption), box.icon,
                        box.buttons, box.defaultButton};
    // The reply queue is what messageBox() compares to find the box of a given thread.
    m_boxes[box.id] = Box{std::move(view), std::move(replyTo)};
}

void ScriptedUser::messageBoxClosed(std::uint64_t id) {
    std::lock_guard lock(m_mutex);
    m_boxes.erase(id);
}

void ScriptedUser::standardAction(const platform::ui::Window&, platform::ui::StandardAction action) {
    std::lock_guard lock(m_mutex);
    m_standardActions.push_back(action);
}

// Receives a download into its view, and cancels it as the test asked.
class ScriptedUser::Receiver final : public platform::ui::Download {
public:
    // The view is shared with m_downloads, so the test sees the bytes arrive. The user is held by
    // reference and must outlive the receiver.
    Receiver(ScriptedUser& user, std::shared_ptr<DownloadView> view)
        : m_user(user), m_view(std::move(view)) {}

    bool write(std::string_view bytes) override {
        std::lock_guard lock(m_user.m_mutex);
        EXPECT_FALSE(m_view->finished) << "a part after the end";
        if (m_user.m_keepBytes)
            m_view->bytes += bytes;
        // Size and parts are counted even when the bytes are dropped, so a test can check a large
        // file without holding it.
        m_view->size += bytes.size();
        ++m_view->parts;
        // False cancels the download. With m_cancelAfter at 3, parts 1 and 2 return true and part
        // 3, already counted, returns false.
        return m_user.m_cancelAfter == 0 || m_view->parts < m_user.m_cancelAfter;
    }
    void finish(bool complete) override {
        std::lock_guard lock(m_user.m_mutex);
        EXPECT_FALSE(m_view->finished) << "finished twice";
        // Set for a broken-off download as well; finished without complete tells it from one still
        // running.
        m_view->finished = true;
        m_view->complete = complete;
    }

private:
    ScriptedUser& m_user;
    std::shared_ptr<DownloadView> m_view;
};

std::unique_ptr<platform::ui::Download> ScriptedUser::startDownload(const platform::ui::Window&,
                                                                    std::string_view fileName) {
    auto view = std::make_shared<DownloadView>();
    view->name = platform::cp1252ToUtf8(fileName);
    std::lock_guard lock(m_mutex);
    // The list takes its own reference before the next line moves this one into the receiver; both
    // then point to the same view.
    m_downloads.push_back(view);
    return std::make_unique<Receiver>(*this, std::move(view));
}

std::unique_ptr<platform::ui::Download> ScriptedUser::startPrint(const platform::ui::Window&) {
    auto view = std::make_shared<DownloadView>();
    view->print = true;
    std::lock_guard lock(m_mutex);
    m_downloads.push_back(view);
    return std::make_unique<Receiver>(*this, std::move(view));
}

std::vector<ScriptedUser::DownloadView> ScriptedUser::takeDownloads() {
    std::lock_guard lock(m_mutex);
    std::vector<DownloadView> taken;
    // Copies the contents, since a receiver may still be writing to the shared view. A download
    // taken before its end shows what had arrived so far, and its later parts won't appear in
    // another call.
    for (const auto& view : m_downloads)
        taken.push_back(*view);
    m_downloads.clear();
    return taken;
}

std::vector<platform::ui::StandardAction> ScriptedUser::takeStandardActions() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_standardActions, {});
}

void ScriptedUser::inputRefused(std::uint64_t, int, std::string_view reason) {
    std::lock_guard lock(m_mutex);
    // Stored as a string of its own, because the characters behind the view may not outlive the
    // call.
    m_refusals.emplace_back(reason);
}

void ScriptedUser::inputTaken(std::uint64_t window, std::uint64_t input) {
    std::lock_guard lock(m_mutex);
    m_taken.emplace_back(window, input);
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> ScriptedUser::takeTakenInputs() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_taken, {});
}

// The caller must hold m_mutex; locking it again here would be undefined, as it is not recursive.
void ScriptedUser::snapshot(const platform::ui::Window& window) {
    auto found = m_windows.find(window.id());
    // A change reported for a window that is not stored must not bring it back as an entry without
    // a queue.
    if (found == m_windows.end())
        return;
    WindowView& view = found->second.view;
    view.id = window.id();
    view.definition = window.definition().name;
    view.caption = cp1252ToUtf8(window.caption());
    view.geometry = window.geometry();
    // The same view is refilled at each change, so its lists are emptied first; otherwise old
    // entries would pile up.
    view.statusBar.clear();
    for (const std::string& section : window.statusBar())
        view.statusBar.push_back(cp1252ToUtf8(section));
    view.focus = window.focus();
    view.focusSet = window.focusSet();
    view.error = window.error();
    view.alerts = window.alerts();
    view.beside = window.beside();
    view.controls.clear();
    for (const platform::ui::Control& control : window.controls()) {
        ControlView c;
        c.number = control.number;
        c.name = cp1252ToUtf8(control.name);
        c.kind = control.kind;
        c.text = cp1252ToUtf8(control.text);
        c.value = cp1252ToUtf8(control.value);
        c.tooltip = cp1252ToUtf8(control.tooltip);
        c.message = cp1252ToUtf8(control.message);
        for (const std::string& tip : control.rowTips)
            c.rowTips.push_back(cp1252ToUtf8(tip));
        c.rowStyles = control.rowStyles;
        c.hidden = control.hidden;
        c.disabled = control.disabled;
        c.readOnly = control.readOnly;
        // Asked of the window, since these also depend on the containers and the chosen tab,
        // unlike the control's own flags copied above.
        c.visible = window.visible(control.number);
        c.enabled = window.enabled(control.number);
        c.rows = utf8Rows(control.rows);
        c.rowsBefore = utf8Rows(control.rowsBefore);
        c.rowsAfter = utf8Rows(control.rowsAfter);
        c.firstRows = utf8Rows(control.firstRows);
        c.lastRows = utf8Rows(control.lastRows);
        c.selected = control.selected;
        c.listActions = control.listActions;
        c.refusal = control.refusal;
        c.locatorEntry = control.locatorEntry;
        c.place = control.place;
        for (const std::string& item : control.popup)
            c.popup.push_back(cp1252ToUtf8(item));
        view.controls.push_back(std::move(c));
    }
}

} // namespace test_support
