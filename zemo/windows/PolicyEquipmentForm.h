#pragma once

#include "zemo/windows/EquipmentLinkForm.h"

namespace ZEMO {

// QEL201F, "Registro de Polizas por Equipo" from the policy side: one link (table PMQ) between a
// policy, primed by the calling list, and a machine, which must exist in MAQ or be picked from the
// equipment lookup (`machineLookup`, its procedure 1), with the machine's insured value.
class PolicyEquipmentForm final : public EquipmentLinkForm {
public:
    PolicyEquipmentForm(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context,
                        std::function<void()> machineLookup);

    static const FormSetup setup;
    static const LinkCheck check;
};

} // namespace ZEMO
