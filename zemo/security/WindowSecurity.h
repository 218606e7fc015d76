#pragma once

#include "libs/gax40/Rights.h"
#include "platform/core/Level.h"
#include "platform/core/Requests.h"
#include "zemo/module/SecurityQueues.h"
#include "zemo/security/ButtonSet.h"
#include "zemo/security/SecuredList.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace platform::ui {
class Window;
}

namespace ZEMO {

class SecurityService;

// What one window of the module knows about the signed-on user's rights, for its lifetime, and the
// security steps its initialisation runs at their places: the access check before any table is
// opened, the rights on the buttons of a maintenance browse once the window is open, the control
// rules next, the rights on the list actions last. Run(number, request) asks it what the called
// procedure may do. It lives on the window's thread, like the window.
class WindowSecurity {
public:
    // `procedure` is the window's security name ("qel010f"); `queues` are the window's local
    // security queues, which control security fills for the security editor.
    WindowSecurity(SecurityService& service, std::string procedure, SecurityQueues& queues);

    // Stores the procedure name in GAX::PROCESO and asks the service whether GAX::USUARIO may run
    // it. A refusal is fatal: the window must open nothing and end. Otherwise the window keeps the
    // rights this call gave.
    platform::Level checkAccess();

    const std::string& procedure() const { return m_procedure; }
    const GAX40::Rights& rights() const { return m_rights; }
    // The four right bytes added in one byte; zero means the user has none of them.
    std::uint8_t summary() const { return m_summary; }

    // The request a called form or lookup gets: view when the user has no rights, else `asked`.
    platform::Request runRequest(platform::Request asked) const;
    // Run(number, request): calls `procedure` on this thread with the request it may have in
    // GlobalRequest and returns the GlobalResponse it leaves. A window that itself runs for view
    // calls nothing and returns cancelled.
    platform::Response runCalled(platform::Request windowRequest, platform::Request asked,
                                 const std::function<void()>& procedure) const;

    // Maintenance browses, once the window is open: with some rights, each Insert, Change and
    // Delete button shows only with its right (without any, they keep their design state); then the
    // window alerts the left-button double-click.
    void secureButtons(platform::ui::Window& window, std::span<const ButtonSet> sets) const;

    // Control security: lists every secured control, in order, in GAXQUEUECTL and, when the
    // procedure's control rules apply, hides or disables each control as its rule for GAX::GRUPO
    // says. `controls` are the window's entries and buttons in definition order; `request` is the
    // window's.
    void secureControls(platform::ui::Window& window, std::span<const std::string_view> controls,
                        platform::Request request);

    // Maintenance browses, at the end of initialisation: withdraws from every list the actions the
    // user has no right to and those whose button (of any set) is hidden, and removes the lists'
    // context menus when a button is hidden or a right is missing.
    void secureListActions(const platform::ui::Window& window, std::span<const ButtonSet> sets,
                           std::span<SecuredList* const> lists) const;

private:
    SecurityService* m_service;
    std::string m_procedure;
    SecurityQueues* m_queues;
    GAX40::Rights m_rights;
    std::uint8_t m_summary = 0;
};

} // namespace ZEMO
