#pragma once

#include "zemo/windows/EquipmentLinkForm.h"

namespace ZEMO {

// QEL210F, "Registro de Polizas por Equipo" from the equipment side: one link (table PMQ) between
// a machine, primed by the calling list, and a policy, which must exist in POL or be picked from
// the policies browse (`policyLookup`, its procedure 1).
class EquipmentPolicyForm final : public EquipmentLinkForm {
public:
    EquipmentPolicyForm(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context,
                        std::function<void()> policyLookup);

    static const FormSetup setup;
    static const LinkCheck check;
};

} // namespace ZEMO
