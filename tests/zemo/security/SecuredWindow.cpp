/*
 * Runs a small window through the security steps and writes what happens to a Trace.
 * SecuredWindow::init checks access first, then opens the window and applies button rights,
 * control rules and list rights in that order. Later, a pressed button goes through takeAccepted
 * to run, where WindowSecurity decides whether and with which request the call is made, while
 * window events pass through SecurityKeys. SecuredFrame uses the same keys without an access
 * check.
 */
#include "SecuredWindow.h"

#include "libs/tarv/RequestGlobals.h"
#include "securityResources.h"
#include "zemo/security/ButtonSet.h"
#include "zemo/security/SecuredList.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;

namespace fixture {

namespace {

struct SecuredRecord {
    char CODIGO[5];
    char NOMBRE[21];
};
// Each thread has its own record, so test windows open at the same time on different threads do
// not write into each other's fields.
thread_local SecuredRecord securedRecord{};

// The result points into the calling thread's record, so the window must be bound on the thread
// that runs it. A name other than these two gives an empty reference.
FieldRef bindField(std::string_view use) {
    if (use == "TST:CODIGO")
        return {FieldType::Text, securedRecord.CODIGO, sizeof securedRecord.CODIGO};
    if (use == "TST:NOMBRE")
        return {FieldType::Text, securedRecord.NOMBRE, sizeof securedRecord.NOMBRE};
    return {};
}

constexpr std::array<ZEMO::ButtonSet, 2> buttonSets{
    {{"?Insert", "?Change", "?Delete"}, {"?Insert:2", "?Change:2", "?Delete:2"}}};

// A list control of the test window as a browse list: it offers every action until the rights
// step withdraws some, and its context menu lives in the trace.
class TestList final : public ZEMO::SecuredList {
public:
    // Window and trace are kept as plain pointers and must outlive the list. Starting from all
    // actions and a present popup means that whatever is missing later was taken away by the
    // rights step.
    TestList(Window& window, std::string name, Trace& trace)
        : m_window(&window), m_name(std::move(name)), m_trace(&trace) {
        m_window->setListActions(m_window->number(m_name), allListActions);
        m_trace->setPopup(m_name, true);
    }
    void withdraw(ListAction action) override { m_window->withdraw(m_window->number(m_name), action); }
    void removePopup() override { m_trace->setPopup(m_name, false); }

private:
    Window* m_window;
    std::string m_name;
    Trace* m_trace;
};

std::string requestText(Request request) {
    return std::to_string(static_cast<int>(request));
}

class SecuredWindow final : public WindowManager {
public:
    // The service is dereferenced here and the trace from init on, both without a null test, so
    // the setup must carry both.
    SecuredWindow(Window& window, const SecuredSetup& setup)
        : WindowManager(window), m_setup(setup), m_security(*setup.service, setup.procedure, m_queues),
          m_keys(*setup.service, setup.procedure, m_queues) {
        request = setup.request;
    }

    Level init() override {
        if (Level level = WindowManager::init(); level != Level::Benign)
            return level;
        // A refusal leaves before the tables are marked as opened and before the window opens; the
        // tests check that neither happened.
        if (Level level = m_security.checkAccess(); level != Level::Benign)
            return level;
        m_setup.trace->setTablesOpened();
        if (m_setup.maintenance) {
            m_lists.emplace_back(window(), "?Lista1", *m_setup.trace);
            m_lists.emplace_back(window(), "?Lista2", *m_setup.trace);
        }
        (void)open();
        m_keys.armEditorKey(window());
        if (m_setup.maintenance)
            m_security.secureButtons(window(), buttonSets);
        m_security.secureControls(window(), securedControls, request);
        m_keys.armSheetKey(window());
        (void)setAlerts();
        if (m_setup.maintenance) {
            // The pointers are collected once both lists are stored, because a growing vector
            // would move its elements. This step comes after the button rights and the control
            // rules since a button hidden by either also costs the lists its action.
            std::vector<ZEMO::SecuredList*> lists;
            for (TestList& list : m_lists)
                lists.push_back(&list);
            m_security.secureListActions(window(), buttonSets, lists);
        }
        return Level::Benign;
    }

    using WindowManager::run;
    // The lambda stands for the called procedure and notes GlobalRequest, which can differ from
    // the request asked: without rights an Insert arrives as 6. For a window opened with View the
    // lambda is not run and the response is Cancelled. The number only goes into the note.
    Response run(int number, Request asked) override {
        Response response = m_security.runCalled(request, asked, [this] {
            m_setup.trace->note("called " + requestText(GlobalRequest));
            GlobalResponse = Response::Completed;
        });
        m_setup.trace->note("run " + std::to_string(number) + " gave " +
                            std::to_string(static_cast<int>(response)));
        return response;
    }

    Level takeEvent() override {
        if (event().kind == EventKind::ListAction)
            m_setup.trace->note("list action " + std::to_string(event().action));
        return WindowManager::takeEvent();
    }

    // Matching by prefix makes "?Insert:2" act like "?Insert". The notes come in the order
    // accepted, called, run, and the response of the run does not affect the level returned.
    Level takeAccepted() override {
        Level level = WindowManager::takeAccepted();
        const std::string& name = window().control(accepted())->name;
        m_setup.trace->note("accepted " + name);
        if (name.starts_with("?Insert"))
            run(1, Request::Insert);
        else if (name.starts_with("?Change"))
            run(1, Request::Change);
        else if (name.starts_with("?Delete"))
            run(1, Request::Delete);
        return level;
    }

    // The base class handles the event first, as an argument of the call; the keys then receive
    // the event together with the resulting level.
    Level takeWindowEvent() override { return m_keys.take(event(), WindowManager::takeWindowEvent()); }

private:
    // Members are initialised in declaration order, and m_queues is handed to the two members
    // after it, so it must stay above them.
    SecuredSetup m_setup;
    ZEMO::SecurityQueues m_queues;
    ZEMO::WindowSecurity m_security;
    ZEMO::SecurityKeys m_keys;
    std::vector<TestList> m_lists;
};

class SecuredFrame final : public WindowManager {
public:
    SecuredFrame(Window& window, ZEMO::SecurityService& service)
        : WindowManager(window), m_keys(ZEMO::SecurityKeys::frame(service)) {}

    Level init() override {
        (void)open();
        m_keys.armEditorKey(window());
        m_keys.armSheetKey(window());
        return Level::Benign;
    }
    Level takeWindowEvent() override { return m_keys.take(event(), WindowManager::takeWindowEvent()); }

private:
    ZEMO::SecurityKeys m_keys;
};

// Returns null after adding a test failure when the resource or the window cannot be had; the
// callers then give Response::None.
std::unique_ptr<Window> openWindow(std::string_view name) {
    auto definition = securityResources().window("TEST$SEC001", name);
    if (!definition) {
        ADD_FAILURE() << definition.error().text;
        return nullptr;
    }
    auto window = Window::open(std::move(definition).value(), bindField);
    if (!window) {
        ADD_FAILURE() << window.error().text;
        return nullptr;
    }
    return std::move(window).value();
}

} // namespace

// Rule reads and the editor's list are compared with this entry by entry, so the order matters as
// much as the names.
const std::vector<std::string_view> securedControls{"?TST:CODIGO", "?TST:NOMBRE", "?Insert",   "?Change",
                                                    "?Delete",     "?Insert:2",   "?Change:2", "?Delete:2",
                                                    "?OK",         "?Cancel"};

void Trace::note(std::string what) {
    std::lock_guard lock(m_mutex);
    m_notes.push_back(std::move(what));
}

std::vector<std::string> Trace::notes() const {
    std::lock_guard lock(m_mutex);
    return m_notes;
}

// Matches whole notes only: "called 1" is not found in "called 12".
bool Trace::saw(std::string_view what) const {
    std::lock_guard lock(m_mutex);
    return std::find(m_notes.begin(), m_notes.end(), what) != m_notes.end();
}

void Trace::clear() {
    std::lock_guard lock(m_mutex);
    m_notes.clear();
    m_tablesOpened = false;
    m_popups.clear();
}

void Trace::setTablesOpened() {
    std::lock_guard lock(m_mutex);
    m_tablesOpened = true;
}

bool Trace::tablesOpened() const {
    std::lock_guard lock(m_mutex);
    return m_tablesOpened;
}

void Trace::setPopup(const std::string& list, bool present) {
    std::lock_guard lock(m_mutex);
    m_popups[list] = present;
}

// A list that was not registered counts as having no popup, which is also the state after clear.
bool Trace::popup(const std::string& list) const {
    std::lock_guard lock(m_mutex);
    auto found = m_popups.find(list);
    return found != m_popups.end() && found->second;
}

Response runSecuredWindow(const SecuredSetup& setup) {
    std::unique_ptr<Window> window = openWindow("P1$QUICKWINDOW");
    if (!window)
        return Response::None;
    SecuredWindow manager(*window, setup);
    Response response = manager.run();
    // Noted only after the run has ended, so a test must finish the window before it can conclude
    // anything from this note being absent.
    if (manager.opened)
        setup.trace->note("window opened");
    return response;
}

Response runSecuredFrame(ZEMO::SecurityService& service) {
    std::unique_ptr<Window> window = openWindow("P1$APPFRAME");
    if (!window)
        return Response::None;
    SecuredFrame manager(*window, service);
    return manager.run();
}

} // namespace fixture
