#pragma once

#include "platform/core/ProcedureThread.h"
#include "platform/core/Requests.h"
#include "platform/ui/ListAction.h"
#include "platform/ui/MessageBoxRequest.h"
#include "tests/support/WindowView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class ScriptedUser;

// One procedure running on its own thread, driven by a test as its user. Every action posts the
// user's input and then waits until the thread is idle again (or its procedure has ended), so a test
// reads the screen only once the program has finished reacting: no sleeps. Actions address the top
// window of the thread unless a window is named.
//
// A run can also follow a thread the test did not start itself, such as a screen the frame started
// from its menu (ScriptedUser::follow): it then drives that thread's windows the same way.
class ScriptedRun {
public:
    ScriptedRun(ScriptedUser& user, platform::ProcedureThread thread,
                std::shared_ptr<std::optional<platform::Response>> result);
    ScriptedRun(ScriptedUser& user, std::shared_ptr<platform::EventQueue> queue);
    ScriptedRun(ScriptedRun&&) = default;
    ~ScriptedRun();

    // Waits until the thread waits for input or has ended; fails the test if it takes minutes.
    void waitIdle();
    bool finished() const { return m_queue->closed(); }

    WindowView top() const;
    bool hasWindow() const;
    std::optional<MessageBoxView> messageBox() const;
    std::vector<std::string> takeRefusals();

    // Types `text` into the entry and leaves it.
    void type(std::string_view control, std::string_view text, std::uint64_t window = 0);
    void press(std::string_view control, std::uint64_t window = 0);
    void focus(std::string_view control, std::uint64_t window = 0);
    void chooseTab(std::string_view tab, std::uint64_t window = 0);
    void highlight(std::string_view list, int row, std::uint64_t window = 0);
    void doubleClick(std::string_view list, int row, std::uint64_t window = 0);
    void listAction(std::string_view list, platform::ui::ListAction action, std::uint64_t window = 0);
    // Drags the list's scrollbar to `place` (as platform::ui::ListPlace counts it).
    void scroll(std::string_view list, int place, std::uint64_t window = 0);
    // Presses a key (KeyCode) on the control that has the focus.
    void pressKey(int key, std::uint64_t window = 0);
    void close(std::uint64_t window = 0);
    void answer(platform::ui::MessageButton button);
    // Presses Enter in the open message box.
    void answerDefault();

    // Posts an event exactly as given, for input that a well-behaved display would never send.
    void post(const platform::Event& event);

    // Waits for the procedure to end and returns its result (None for a followed thread).
    platform::Response finish();

private:
    std::uint64_t target(std::uint64_t window) const;
    int numberOf(std::string_view control, std::uint64_t window) const;
    void send(const platform::Event& event);

    ScriptedUser* m_user;
    std::shared_ptr<platform::EventQueue> m_queue;
    std::optional<platform::ProcedureThread> m_thread;
    std::shared_ptr<std::optional<platform::Response>> m_result;
};

} // namespace test_support
