// What one input costs on the wire: the policies browse and the entry form shown on the web display,
// driven with the messages a browser sends. Each input may make one update at most and then its
// `taken`, and the windows the browser builds from `open` plus the updates must be the windows the
// session holds.

#include "PolicyScreenTest.h"
#include "host/session/WebDisplay.h"
#include "host/session/WindowJson.h"
#include "libs/tarv/Access.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "platform/core/ProcedureThread.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/ThreadDisplay.h"
#include "platform/ui/Window.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace screens {

namespace {

// The web display, and beside it each open window's whole JSON as the session holds it once an input
// is taken (built on the window's thread, as every display reads its windows).
class RecordedDisplay : public platform::ui::Display {
public:
    host::session::WebDisplay web{[this](const std::string& message) {
        std::lock_guard lock(m_mutex);
        m_sent.push_back(json::parse(message));
    }};

    std::vector<json> takeSent() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_sent, {});
    }
    std::map<std::uint64_t, json> held() {
        std::lock_guard lock(m_mutex);
        return m_held;
    }

    void windowOpened(const platform::ui::Window& window) override {
        web.windowOpened(window);
        std::lock_guard lock(m_mutex);
        m_windows[window.id()] = &window;
    }
    void windowChanged(const platform::ui::Window& window,
                       const platform::ui::WindowChanges& changes) override {
        web.windowChanged(window, changes);
    }
    void windowClosed(const platform::ui::Window& window) override {
        web.windowClosed(window);
        std::lock_guard lock(m_mutex);
        m_windows.erase(window.id());
        m_held.erase(window.id());
    }
    void messageBoxShown(const platform::ui::MessageBoxRequest& box,
                         std::shared_ptr<platform::EventQueue> replyTo) override {
        web.messageBoxShown(box, std::move(replyTo));
    }
    void messageBoxClosed(std::uint64_t id) override { web.messageBoxClosed(id); }
    void inputRefused(std::uint64_t window, int control, std::string_view reason) override {
        web.inputRefused(window, control, reason);
    }
    void inputTaken(std::uint64_t window, std::uint64_t input) override {
        {
            std::lock_guard lock(m_mutex);
            for (const auto& [id, shown] : m_windows)
                m_held[id] = host::session::WindowJson::window(*shown, 0);
        }
        web.inputTaken(window, input);
    }

private:
    std::mutex m_mutex;
    std::vector<json> m_sent;
    std::map<std::uint64_t, const platform::ui::Window*> m_windows;
    std::map<std::uint64_t, json> m_held;
};

// A list's members that hold rows, each row given by its place taken from the rows the list held
// before the update (visible, before, after, first, last, in that order).
void applyRows(json& control, json& change) {
    static const char* const members[] = {"rows", "before", "after", "first", "last"};
    json held = json::array();
    for (const char* member : members) {
        for (const json& row : control.value(member, json::array()))
            held.push_back(row);
    }
    for (const char* member : members) {
        if (!change.contains(member))
            continue;
        for (json& row : change[member]) {
            if (row.is_number())
                row = held.at(row.get<std::size_t>());
        }
    }
}

// An update applied the way the browser applies it: window members replace, and each changed control
// takes the members it names.
void apply(json& window, const json& update) {
    for (const auto& [key, value] : update.items()) {
        if (key == "type" || key == "id")
            continue;
        if (key != "controls") {
            window[key] = value;
            continue;
        }
        for (json change : value) {
            for (json& control : window["controls"]) {
                if (control["number"] != change["number"])
                    continue;
                applyRows(control, change);
                for (const auto& [member, v] : change.items())
                    control[member] = v;
            }
        }
    }
}

class PolicyMessages : public PolicyScreenTest {
protected:
    void TearDown() override {
        if (m_thread) {
            // Closing may ask a question first; Enter answers it and the close is asked again.
            for (int attempt = 0; attempt < 5 && !m_thread->finished(); ++attempt) {
                display.web.closeAll();
                m_thread->waitIdle(std::chrono::seconds(30));
            }
            EXPECT_TRUE(m_thread->finished()) << "the procedure did not end when its windows were closed";
            if (m_thread->finished())
                m_thread->join();
            else
                m_thread->detach();
        }
        PolicyScreenTest::TearDown();
    }

    void start(std::function<void()> procedure) {
        auto thread = platform::ProcedureThread::start([this, procedure = std::move(procedure)] {
            platform::ui::ThreadDisplay::set(&display);
            procedure();
        });
        ASSERT_TRUE(thread) << thread.error().text;
        m_thread.emplace(std::move(thread).value());
        ASSERT_TRUE(m_thread->waitIdle(std::chrono::minutes(2)));
        for (const json& message : display.takeSent()) {
            ASSERT_NE(message["type"], "box") << message.dump();
            if (message["type"] == "open")
                browser[message["window"]["id"].get<std::uint64_t>()] = message["window"];
            else if (message["type"] == "update")
                apply(browser.at(message["id"].get<std::uint64_t>()), message);
        }
        ASSERT_FALSE(browser.empty());
        top = browser.rbegin()->first;
    }

    int number(const char* name) const {
        for (const json& control : browser.at(top)["controls"]) {
            if (control["name"] == name)
                return control["number"].get<int>();
        }
        ADD_FAILURE() << "no control " << name;
        return 0;
    }
    const json& control(const char* name) const { return browser.at(top)["controls"][number(name) - 1]; }

    // Sends one numbered input to the top window, waits until it is dealt with, and returns the
    // updates it made; checks that they came before its `taken` and that nothing else was sent.
    std::vector<json> input(json message) {
        message["window"] = top;
        message["seq"] = ++m_seq;
        display.web.receive(message.dump());
        EXPECT_TRUE(m_thread->waitIdle(std::chrono::minutes(2)));
        std::vector<json> sent = display.takeSent();
        std::vector<json> updates;
        bool taken = false;
        for (const json& m : sent) {
            EXPECT_FALSE(taken) << "after taken: " << m.dump();
            if (m["type"] == "update") {
                updates.push_back(m);
                apply(browser.at(m["id"].get<std::uint64_t>()), m);
            } else if (m["type"] == "taken") {
                EXPECT_EQ(m["seq"], m_seq);
                taken = true;
            } else {
                ADD_FAILURE() << "unexpected: " << m.dump();
            }
        }
        EXPECT_TRUE(taken) << message.dump();
        // The browser's windows are the session's, member for member.
        for (auto [id, held] : display.held()) {
            json shown = browser.at(id);
            shown.erase("thread");
            held.erase("thread");
            EXPECT_EQ(shown, held) << "window " << id << " after " << message.dump();
        }
        return updates;
    }

    RecordedDisplay display;
    std::map<std::uint64_t, json> browser; // the windows as a browser shows them
    std::uint64_t top = 0;

private:
    std::optional<platform::ProcedureThread> m_thread;
    std::uint64_t m_seq = 0;
};

// The members of control `number` that an update names.
json changedMembers(const json& update, int number) {
    for (const json& change : update.value("controls", json::array())) {
        if (change["number"] == number)
            return change;
    }
    return json::object();
}

TEST_P(PolicyMessages, EachInputToTheBrowseSendsOneUpdateAtMostThenTaken) {
    std::vector<Policy> policies;
    for (int i = 1; i <= 80; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "P-%03d", i);
        policies.push_back({number, "2027-03-01", i % 2 ? "BRK-A" : "BRK-B", "CIA-A", "T1"});
    }
    addPolicies(policies);
    for (int i = 1; i <= 3; ++i)
        addEntry("P-00" + std::to_string(i), "A" + std::to_string(i));
    start([this] {
        GlobalRequest = platform::Request::None;
        runPolicies();
    });
    const int list = number("?BROWSE:1");
    const int sheet = number("?CURRENTTAB");
    ASSERT_GT(list, 0);

    struct Case {
        const char* what;
        json message;
        int control;                      // the control whose change is looked for
        std::vector<const char*> members; // members of it the update must name (none: may send none)
        bool newRowsOnly = false;         // rows go as texts only when they came into view
    };
    const Case cases[] = {
        {"the list focused", {{"type", "focus"}, {"control", list}}, list, {}},
        {"a row clicked", {{"type", "select"}, {"control", list}, {"row", 2}}, list, {"selected"}},
        {"PgDn",
         {{"type", "key"}, {"control", list}, {"key", platform::ui::KeyCode::PageDown}},
         list,
         {"rows", "before", "after"},
         true},
        {"Down",
         {{"type", "key"}, {"control", list}, {"key", platform::ui::KeyCode::Down}},
         list,
         {"selected"}},
        {"End", {{"type", "key"}, {"control", list}, {"key", platform::ui::KeyCode::End}}, list, {"rows"}},
        {"the broker tab",
         {{"type", "select"}, {"control", sheet}, {"tab", number("?TAB3")}},
         list,
         {"rows"}},
        {"a broker typed in its locator",
         {{"type", "accept"}, {"control", number("?POL:CORREDOR")}, {"value", "BRK-B"}},
         list,
         {"rows"}},
        {"the number tab",
         {{"type", "select"}, {"control", sheet}, {"tab", number("?TAB1")}},
         list,
         {"rows"}},
        {"a number typed in its locator",
         {{"type", "accept"}, {"control", number("?POL:NRO_POLIZA")}, {"value", "P-040"}},
         list,
         {"rows"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<json> updates = input(c.message);
        ASSERT_LE(updates.size(), 1u);
        if (c.members.empty())
            continue;
        ASSERT_EQ(updates.size(), 1u);
        json const changed = changedMembers(updates[0], c.control);
        for (const char* member : c.members)
            EXPECT_TRUE(changed.contains(member)) << member << " in " << updates[0].dump();
        if (c.newRowsOnly) {
            // The new page was the rows after the old one, and the rows before it are the old page.
            std::size_t texts = 0;
            for (const char* member : {"rows", "before", "after", "first", "last"}) {
                for (const json& row : changed.value(member, json::array()))
                    texts += row.is_array() ? 1 : 0;
            }
            EXPECT_LE(texts, control("?BROWSE:1")["rows"].size()) << updates[0].dump();
        }
    }
    // The broker tab chosen hid the number locator and showed the broker's: the update said so.
    EXPECT_TRUE(control("?POL:NRO_POLIZA")["visible"]);
}

TEST_P(PolicyMessages, AValueTypedIntoAFormFieldSendsOneUpdateAtMost) {
    start([this] {
        (void)Access::PIN->primeRecord();
        test_support::setText(PIN.NRO_POLIZA, "P-1");
        GlobalRequest = platform::Request::Insert;
        runEntryForm();
    });
    std::vector<json> updates =
        input({{"type", "accept"}, {"control", number("?PIN:TEXTO")}, {"value", "Texto"}});
    ASSERT_LE(updates.size(), 1u);
    EXPECT_EQ(control("?PIN:TEXTO")["value"], "Texto");
    // The same value again changes nothing the browser does not have.
    EXPECT_LE(input({{"type", "accept"}, {"control", number("?PIN:TEXTO")}, {"value", "Texto"}}).size(), 1u);
}

} // namespace

ZEMO_ENGINES(PolicyMessages);

} // namespace screens
