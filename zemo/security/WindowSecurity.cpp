/*
 * Applies the signed-on user's rights to one window in steps that build on each other. The access
 * check stores the rights and their sum, which the later steps read. Button rights come before
 * control rules because they can show a button again, which would undo a rule that hid it. List
 * actions come last because they read which buttons ended up hidden. Calls to other procedures
 * pass their request and response through the process globals.
 */
#include "zemo/security/WindowSecurity.h"

#include "libs/tarv/RequestGlobals.h"
#include "libs/tarv/SecurityGlobals.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/Window.h"
#include "zemo/security/ControlQueue.h"
#include "zemo/security/ControlRule.h"
#include "zemo/security/SecurityService.h"
#include "zemo/security/SignedOnUser.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ZEMO {

using platform::Level;
using platform::Request;
using platform::Response;
using platform::ui::ListAction;
using platform::ui::Window;

namespace {

// A name with no control on the window counts as not hidden, so a missing button does not by
// itself withdraw its action.
bool isHidden(const Window& window, std::string_view name) {
    const platform::ui::Control* control = window.control(window.number(name));
    return control && control->hidden;
}

void showOnlyWith(Window& window, std::string_view name, std::uint8_t right) {
    // A nonzero right actively shows the button, even one designed hidden; a name that resolves to
    // number 0 is skipped.
    if (int number = window.number(name); number != 0)
        window.setHidden(number, right == 0);
}

} // namespace

WindowSecurity::WindowSecurity(SecurityService& service, std::string procedure, SecurityQueues& queues)
    : m_service(&service), m_procedure(std::move(procedure)), m_queues(&queues) {}

Level WindowSecurity::checkAccess() {
    GAX::PROCESO = m_procedure;
    AccessAnswer answer = m_service->O_VERIFI(signedOnUser(), GAX::APLICACION.view(), m_procedure);
    // A refusal leaves before the rights are stored, so on a first check the summary stays 0.
    if (answer.allowed == 0)
        return Level::Fatal;
    m_rights = answer.rights;
    // Added in one byte, as the summary has always been kept.
    m_summary =
        static_cast<std::uint8_t>(m_rights.add + m_rights.change + m_rights.remove + m_rights.viewOnly);
    return Level::Benign;
}

Request WindowSecurity::runRequest(Request asked) const {
    return m_summary == 0 ? Request::View : asked;
}

Response WindowSecurity::runCalled(Request windowRequest, Request asked,
                                   const std::function<void()>& procedure) const {
    // Returns before the globals are touched, so GlobalRequest and GlobalResponse keep their
    // earlier values.
    if (windowRequest == Request::View)
        return Response::Cancelled;
    GlobalRequest = runRequest(asked);
    procedure();
    return GlobalResponse;
}

void WindowSecurity::secureButtons(Window& window, std::span<const ButtonSet> sets) const {
    if (m_summary != 0) {
        for (const ButtonSet& set : sets) {
            showOnlyWith(window, set.insert, m_rights.add);
            showOnlyWith(window, set.change, m_rights.change);
            showOnlyWith(window, set.remove, m_rights.remove);
        }
    }
    // Outside the test on purpose of the flow: the double-click is alerted whether or not the user
    // has rights.
    window.alert(platform::ui::KeyCode::MouseLeft2);
}

void WindowSecurity::secureControls(Window& window, std::span<const std::string_view> controls,
                                    Request request) {
    // Without this, running the step again would list each control twice for the editor.
    m_queues->GAXQUEUECTL.clear();
    const std::string flag = m_service->LEERSPR(GAX::APLICACION.view(), m_procedure);
    const bool rulesApply = !flag.empty() && flag[0] == '1';
    for (std::string_view name : controls) {
        // Queued before the flag is tested, so the editor gets the full list even when no rules
        // apply, and also names that the window does not resolve.
        m_queues->GAXQUEUECTL.push_back(controlRecord(name));
        if (!rulesApply)
            continue;
        const std::string rule =
            m_service->LEERSCC(GAX::APLICACION.view(), m_procedure, name, GAX::GRUPO.view());
        const int number = window.number(name);
        if (number == 0)
            continue;
        // The request matters here: a rule "2X" disables the control under Change but leaves it
        // alone under Insert, whereas "1D" disables it under both.
        switch (controlEffect(rule, request)) {
        case ControlEffect::Hide:
            window.setHidden(number, true);
            break;
        case ControlEffect::Disable:
            window.setDisabled(number, true);
            break;
        case ControlEffect::Unchanged:
            break;
        }
    }
}

void WindowSecurity::secureListActions(const Window& window, std::span<const ButtonSet> sets,
                                       std::span<SecuredList* const> lists) const {
    struct Secured {
        ListAction action;
        std::string_view ButtonSet::*button;
        std::uint8_t right;
    };
    Secured const actions[] = {{ListAction::Insert, &ButtonSet::insert, m_rights.add},
                               {ListAction::Change, &ButtonSet::change, m_rights.change},
                               {ListAction::Delete, &ButtonSet::remove, m_rights.remove}};
    // An action goes from every list of the window when the user (with some rights) lacks its right,
    // or when its button is hidden in any set; the context menus go as soon as one button is hidden or
    // one right is missing.
    bool removePopups = false;
    std::vector<ListAction> withdrawn;
    for (const Secured& each : actions) {
        bool const hidden = std::ranges::any_of(
            sets, [&](const ButtonSet& set) { return isHidden(window, set.*each.button); });
        removePopups = removePopups || hidden || each.right == 0;
        // With rights 1, 1 and 0 for add, change and remove, the summary is 2, so Delete is
        // withdrawn and the popups go. With all rights 0, only hidden buttons withdraw actions,
        // though the popups still go; runRequest then turns requests into View.
        if (hidden || (m_summary != 0 && each.right == 0))
            withdrawn.push_back(each.action);
    }
    // Applied only after all three actions are judged, since the last one can still decide that
    // the popups go.
    for (SecuredList* list : lists) {
        for (ListAction action : withdrawn)
            list->withdraw(action);
        if (removePopups)
            list->removePopup();
    }
}

} // namespace ZEMO
