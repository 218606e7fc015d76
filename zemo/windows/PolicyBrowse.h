#pragma once

#include "zemo/windows/BrowseWindow.h"

namespace ZEMO {

// QEL010, "Polizas de Seguros": every policy (table POL) in the order of the chosen tab (number,
// expiry, broker, company, type), each with an entry locator, and below it the AEAx entries (table
// PIN) of the highlighted policy in class order, with a step locator on the class. The policy list
// inserts, changes and deletes through `policyForm` (update procedure 1), the entry list through
// `entryForm` (2); an entry inserted below reaches its form with the highlighted policy's number.
class PolicyBrowse final : public BrowseWindow {
public:
    PolicyBrowse(platform::ui::Window& window, ProcedureLocals& locals,
                 std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                 const WindowContext& context, std::function<void()> policyForm,
                 std::function<void()> entryForm);

    static const BrowseSetup setup;
};

} // namespace ZEMO
