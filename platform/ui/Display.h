#pragma once

#include "platform/core/EventQueue.h"
#include "platform/ui/Download.h"
#include "platform/ui/MessageBoxRequest.h"
#include "platform/ui/StandardAction.h"
#include "platform/ui/WindowChanges.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform::ui {

class Window;

// Where windows are shown and where the user's input comes from. The runtime calls it, on the
// window's own thread, whenever what the user sees changes; the display posts the user's input back
// to the window's queue (Window::queue()) as events, from any thread. Every text is Windows-1252: a
// display converts at its own edge.
//
// A display never decides what the user may do: the runtime checks every event it receives.
class Display {
public:
    virtual ~Display() = default;

    // The window with all its controls, values, caption and status bar.
    virtual void windowOpened(const Window& window) = 0;
    // What changed since the display was last told: the window's members and the properties of its
    // controls named in `changes`, whose new values the window holds. One input to a window makes one
    // call at most. A control shown or hidden, enabled or disabled through what holds it (a tab
    // chosen, a group hidden) is not named: a display that shows visibility works it out from the
    // named changes of its containers.
    virtual void windowChanged(const Window& window, const WindowChanges& changes) = 0;
    virtual void windowClosed(const Window& window) = 0;

    // A message box waiting for its answer: an Answer event for `box.id` posted to `replyTo`.
    virtual void messageBoxShown(const MessageBoxRequest& box, std::shared_ptr<EventQueue> replyTo) = 0;
    virtual void messageBoxClosed(std::uint64_t id) = 0;

    // The user chose a standard item the display itself carries out: printer set-up, help. A display
    // without such dialogs leaves them out.
    virtual void standardAction(const Window&, StandardAction) {}

    // Starts a file for the user, named `fileName` (Windows-1252, without a folder), that the window's
    // thread then writes. A display that cannot hand files over returns nothing.
    virtual std::unique_ptr<Download> startDownload(const Window&, std::string_view /*fileName*/) {
        return nullptr;
    }
    // Starts a page for the display's print dialog, which the window's thread then writes
    // (platform::browse::ListPrint's lines); the display opens the dialog once the page is
    // complete. A display that cannot print returns nothing.
    virtual std::unique_ptr<Download> startPrint(const Window&) { return nullptr; }

    // Input that the runtime refused, with the reason for the user (Spanish, UTF-8 like every error
    // text).
    virtual void inputRefused(std::uint64_t window, int control, std::string_view reason) = 0;

    // The window's thread is done with the input the display numbered `input` (Event::input):
    // everything the event changed has been reported before this call.
    virtual void inputTaken(std::uint64_t /*window*/, std::uint64_t /*input*/) {}
};

} // namespace platform::ui
