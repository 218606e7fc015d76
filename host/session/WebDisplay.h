#pragma once

#include "host/session/SentRows.h"
#include "platform/ui/Display.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace host::session {

// The display of a browser session: every change the runtime reports becomes a small JSON message
// (a whole window when it opens, then the members the runtime recorded as changed, one message per
// notice), and every message from the browser becomes
// an event on the queue of the window it names. The browser is never trusted: a message that is not
// well formed, or that names a window or message box this session does not show, is refused here;
// everything else is the runtime's to admit or refuse.
//
// Callbacks come from the window threads and input from the session's reader thread; the display
// serialises them, and `send` is called with one message at a time, in the order things happened.
class WebDisplay : public platform::ui::Display {
public:
    using Sink = std::function<void(const std::string& message)>;

    explicit WebDisplay(Sink send);

    // One message from the browser.
    void receive(std::string_view message);
    // Sends every open window and message box again, oldest first, for a browser that reconnected.
    void resync();
    // Asks each open window to close, newest first, as if the user closed it.
    void closeAll();
    bool showsWindows() const;
    // How many windows were ever shown.
    std::size_t windowsOpened() const;

    void windowOpened(const platform::ui::Window& window) override;
    void windowChanged(const platform::ui::Window& window,
                       const platform::ui::WindowChanges& changes) override;
    void windowClosed(const platform::ui::Window& window) override;
    void messageBoxShown(const platform::ui::MessageBoxRequest& box,
                         std::shared_ptr<platform::EventQueue> replyTo) override;
    void messageBoxClosed(std::uint64_t id) override;
    void inputRefused(std::uint64_t window, int control, std::string_view reason) override;
    void inputTaken(std::uint64_t window, std::uint64_t input) override;
    // Printer set-up and the help items: the browser shows the help page or its own print dialog.
    void standardAction(const platform::ui::Window& window, platform::ui::StandardAction action) override;
    // A file for the browser to save, sent in `download` messages that the browser acknowledges part
    // by part, so no more than a few parts are ever on their way (the gateway holds little for a
    // browser); `cancelDownload` from the browser stops it.
    std::unique_ptr<platform::ui::Download> startDownload(const platform::ui::Window& window,
                                                          std::string_view fileName) override;
    // A page to print, sent like a file (`download` messages, the first with `print`); the browser
    // draws it and opens its print dialog once it is complete.
    std::unique_ptr<platform::ui::Download> startPrint(const platform::ui::Window& window) override;

    // Parts a download sends before it waits for the browser's acknowledgement, and how long it
    // waits for one before it gives the download up.
    static constexpr std::uint64_t partsInFlight = 4;
    static constexpr std::chrono::seconds acknowledgementWait{60};

private:
    // A file (`name`, UTF-8) or, with no name, a page to print.
    std::unique_ptr<platform::ui::Download> startSending(const platform::ui::Window& window,
                                                         std::string name);
    class WebDownload;
    // What the reader thread and a download's window thread share about one download.
    struct DownloadState {
        std::mutex mutex;
        std::condition_variable changed;
        std::uint64_t acknowledged = 0; // the highest part the browser has received
        bool cancelled = false;
    };

    struct Shown {
        // What the browser was last sent, kept up to date member by member for a resync (which
        // comes from the reader thread, so it cannot read the window itself).
        nlohmann::json state;
        std::shared_ptr<platform::EventQueue> queue;
        // Each control's visibility and whether it takes input, as last sent, by place in the window.
        std::vector<bool> visible, enabled;
        // The rows each list's browser holds, by control number; `state` keeps its rows as opened.
        std::map<int, SentRows> lists;
    };
    struct Box {
        nlohmann::json state;
        std::shared_ptr<platform::EventQueue> queue;
    };

    static void addVisibility(const platform::ui::Window& window, Shown& shown, nlohmann::json& controls);
    static void keep(const platform::ui::Window& window, nlohmann::json& message, Shown& shown);
    void resendAll();
    int threadOf(const platform::EventQueue* queue);
    void dispatch(std::string_view message);
    void refuse(std::uint64_t window, int control, std::string_view reason);
    void send(const nlohmann::json& message);
    // Sends an update whose rows members stand for `rows` (SentRows::send).
    void sendWithRows(const nlohmann::json& message, const std::vector<SentRows::Outgoing>& rows);

    Sink m_send;
    mutable std::mutex m_mutex;
    std::map<std::uint64_t, Shown> m_windows; // ids grow, so this is oldest first
    std::map<std::uint64_t, Box> m_boxes;
    std::map<const platform::EventQueue*, int> m_threads;
    std::map<std::uint64_t, std::shared_ptr<DownloadState>> m_downloads;
    std::uint64_t m_nextDownload = 1;
    int m_nextThread = 1;
    std::size_t m_opened = 0;
};

} // namespace host::session
