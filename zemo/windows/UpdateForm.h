#pragma once

#include "zemo/windows/FormSetup.h"
#include "zemo/windows/ModuleWindow.h"

namespace ZEMO {

// The update form family: a window that inserts, changes, deletes or shows the current record of
// one table on the caller's thread, run with the request in GlobalRequest and leaving completed or
// cancelled in GlobalResponse. A member is its FormSetup plus the operations only it has (lookups,
// checks of its own), each running the family's operation and adding its steps.
//
// Opened for view it changes nothing: no OK action, no completion, its entries read-only, and OK
// simply closes it. For insert it works on a new record, or on the one its list primed with the
// list's range values; for change and delete on the record the caller left current. OK validates
// and writes through the update file (a failed write is reported and the form stays open), Cancel
// ends cancelled, and a delete asks for confirmation first.
class UpdateForm : public ModuleWindow {
public:
    UpdateForm(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context,
               const FormSetup& setup, CalledProcedures lookups = {});

    platform::Level ask() override;
    platform::Level init() override;
    platform::Level kill() override;
    platform::Level takeAccepted() override;

    // The text the form shows for its request; empty for a request it has none for.
    std::string_view actionMessage() const;

protected:
    const FormSetup& setup() const { return m_setup; }

private:
    platform::Level prime();

    FormSetup m_setup;
};

} // namespace ZEMO
