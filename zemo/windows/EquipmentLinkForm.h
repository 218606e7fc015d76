#pragma once

#include "libs/tarv/KeyRef.h"
#include "libs/tarv/TableId.h"
#include "zemo/windows/UpdateForm.h"

#include <functional>
#include <string_view>

namespace ZEMO {

// The field of a link that must name a record of another table, and the lookup that offers one.
struct LinkCheck {
    std::string_view entry;    // "?PMQ:NRO_POLIZA"
    std::string_view field;    // "PMQ:NRO_POLIZA", the link's field
    std::string_view lookedUp; // "POL:NRO_POLIZA", the same value in the other table's record
    TARV::TableId table;       // POL
    TARV::KeyRef key;          // POL:POLLLAVE, leading with `lookedUp`
    std::string_view button = "?CallLookup";
};

// The two forms of a policy-equipment link (table PMQ): the family's form plus one checked field.
// Leaving that entry with a value (or empty while it is required) looks the value up in the other
// table; a value it does not hold opens the lookup, whose choice replaces it, and a cancelled lookup
// sends the user back to the entry; completing the form checks such a value again, so a typed
// value that was never confirmed is not written. The "..." button opens the lookup on the value shown. The
// lookup is the form's procedure 1, so a user without rights gets it for view and a form opened
// for view calls nothing.
class EquipmentLinkForm : public UpdateForm {
public:
    EquipmentLinkForm(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context,
                      const FormSetup& setup, const LinkCheck& check, std::function<void()> lookup);

    platform::Level takeAccepted() override;

private:
    platform::Level checkEntry();
    void callLookup();
    // Runs the lookup with the select request; when it completes, the chosen record's value
    // replaces the link's field (cut to the field's width) and the result is true.
    bool pick();

    LinkCheck m_check;
    bool m_unconfirmed = false; // the entry holds a value the check refused and no lookup replaced
};

} // namespace ZEMO
