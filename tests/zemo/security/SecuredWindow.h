#pragma once

#include "platform/core/Requests.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"
#include "zemo/security/SecurityKeys.h"
#include "zemo/security/WindowSecurity.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ZEMO {
class SecurityService;
}

namespace fixture {

// What a test window did, written on its thread and read by the test.
class Trace {
public:
    void note(std::string what);
    std::vector<std::string> notes() const;
    bool saw(std::string_view what) const;
    // Forgets everything, for the next window of a test.
    void clear();

    void setTablesOpened();
    bool tablesOpened() const;
    void setPopup(const std::string& list, bool present);
    // Whether the list still has its context menu.
    bool popup(const std::string& list) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_notes;
    bool m_tablesOpened = false;
    std::map<std::string, bool> m_popups;
};

// How a test window runs: under which security name, with which request, as a maintenance browse
// (the two button sets and two lists) or not.
struct SecuredSetup {
    ZEMO::SecurityService* service = nullptr;
    Trace* trace = nullptr;
    std::string procedure = "tst:010";
    platform::Request request = platform::Request::None;
    bool maintenance = true;
};

// The secured controls of the test window, in definition order.
extern const std::vector<std::string_view> securedControls;

// Runs the test window "P1$QUICKWINDOW" of TEST$SEC001 on the calling thread with the security steps
// at their places. Its Insert, Change and Delete buttons call a procedure through Run(number,
// request) that notes the request it got ("called 1") and completes.
platform::Response runSecuredWindow(const SecuredSetup& setup);

// Runs the frame "P1$APPFRAME" of TEST$SEC001 with the frame's security key.
platform::Response runSecuredFrame(ZEMO::SecurityService& service);

} // namespace fixture
