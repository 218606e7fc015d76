#pragma once

#include "zemo/windows/BrowseWindow.h"

namespace ZEMO {

// QEL200, "Polizas de Seguros por Equipos": every policy (table POL) in the order its tab chooses,
// maintained through `policyForm` (QEL010F, update procedure 1), and below it the machines the
// highlighted policy covers (its PMQ links, with each machine's description, acquisition date and
// value), maintained through `linkForm` (QEL201F, update procedure 2).
class PolicyEquipmentBrowse final : public BrowseWindow {
public:
    PolicyEquipmentBrowse(platform::ui::Window& window, ProcedureLocals& locals,
                          std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                          const WindowContext& context, std::function<void()> policyForm,
                          std::function<void()> linkForm);

    static const BrowseSetup setup;
};

} // namespace ZEMO
