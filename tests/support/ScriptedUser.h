#pragma once

#include "platform/core/Requests.h"
#include "platform/ui/Display.h"
#include "tests/support/WindowView.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

class ScriptedRun;

// The display of screen tests: it keeps what each window shows, as the user would see it, and lets
// a test act as the user through a ScriptedRun. Everything it gives and takes is UTF-8.
class ScriptedUser : public platform::ui::Display {
public:
    // Starts `procedure` on a new thread showing its windows here, as the frame starts a screen.
    // The procedure's result (the response it leaves) is what ScriptedRun::finish() returns.
    ScriptedRun start(std::function<platform::Response()> procedure);

    // Waits until a window with this caption (UTF-8) is open, on any thread, and then until its
    // thread is idle: how a test finds a screen that another screen started on a thread of its own.
    // Fails the test if none opens within minutes.
    std::optional<WindowView> waitForWindow(std::string_view caption);
    // Drives the thread that shows `window`.
    ScriptedRun follow(const WindowView& window);

    // The newest window still open on the thread whose queue is `queue`.
    std::optional<WindowView> topWindow(const platform::EventQueue* queue) const;
    std::optional<WindowView> window(std::uint64_t id) const;
    std::shared_ptr<platform::EventQueue> queueOf(std::uint64_t window) const;
    std::optional<MessageBoxView> messageBox(const platform::EventQueue* queue) const;
    std::shared_ptr<platform::EventQueue> queueOfBox(std::uint64_t box) const;

    // What the runtime refused since the last call, oldest first.
    std::vector<std::string> takeRefusals();

    void windowOpened(const platform::ui::Window& window) override;
    void windowChanged(const platform::ui::Window& window,
                       const platform::ui::WindowChanges& changes) override;
    void windowClosed(const platform::ui::Window& window) override;
    void messageBoxShown(const platform::ui::MessageBoxRequest& box,
                         std::shared_ptr<platform::EventQueue> replyTo) override;
    void messageBoxClosed(std::uint64_t id) override;
    void standardAction(const platform::ui::Window& window, platform::ui::StandardAction action) override;
    std::unique_ptr<platform::ui::Download> startDownload(const platform::ui::Window& window,
                                                          std::string_view fileName) override;
    std::unique_ptr<platform::ui::Download> startPrint(const platform::ui::Window& window) override;
    void inputRefused(std::uint64_t window, int control, std::string_view reason) override;
    void inputTaken(std::uint64_t window, std::uint64_t input) override;

    // The numbered inputs the runtime reported as taken since the last call, as (window, input).
    std::vector<std::pair<std::uint64_t, std::uint64_t>> takeTakenInputs();

    // The standard items the runtime asked the display to carry out, oldest first.
    std::vector<platform::ui::StandardAction> takeStandardActions();

    // A file a window handed over, or a page it printed: its name (UTF-8; empty for a page), the
    // bytes received and how it ended.
    struct DownloadView {
        std::string name;
        bool print = false;
        std::string bytes;
        std::size_t size = 0; // bytes received, kept or not
        std::size_t parts = 0;
        bool finished = false;
        bool complete = false;
    };
    std::vector<DownloadView> takeDownloads();
    // Makes the user cancel every download once it has received `parts` parts (0: never).
    void cancelDownloadsAfter(std::size_t parts) { m_cancelAfter = parts; }
    // Whether downloads keep the bytes they receive (the default) or only count them, for files
    // larger than the test wants to hold.
    void keepDownloadBytes(bool keep) { m_keepBytes = keep; }

private:
    struct Shown {
        WindowView view;
        std::shared_ptr<platform::EventQueue> queue;
        std::uint64_t order = 0;
    };
    struct Box {
        MessageBoxView view;
        std::shared_ptr<platform::EventQueue> queue;
    };

    void snapshot(const platform::ui::Window& window);

    mutable std::mutex m_mutex;
    std::condition_variable m_opened;
    std::map<std::uint64_t, Shown> m_windows;
    std::map<std::uint64_t, Box> m_boxes;
    std::vector<std::string> m_refusals;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_taken;
    std::vector<platform::ui::StandardAction> m_standardActions;
    class Receiver;
    std::vector<std::shared_ptr<DownloadView>> m_downloads;
    std::size_t m_cancelAfter = 0;
    bool m_keepBytes = true;
    std::uint64_t m_order = 0;
};

} // namespace test_support
