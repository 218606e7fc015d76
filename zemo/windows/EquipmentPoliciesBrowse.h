#pragma once

#include "zemo/windows/BrowseWindow.h"

namespace ZEMO {

// QEL210, "Equipos Polizas de Seguro": every machine (table MAQ), by number or by description as
// the tab chooses, and below it the policies that cover the highlighted machine (its PMQ links,
// with each policy's dates, broker, company and type), maintained through `linkForm` (QEL210F),
// its update procedure 1.
class EquipmentPoliciesBrowse final : public BrowseWindow {
public:
    EquipmentPoliciesBrowse(platform::ui::Window& window, ProcedureLocals& locals,
                            std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                            const WindowContext& context, std::function<void()> linkForm);

    static const BrowseSetup setup;
};

} // namespace ZEMO
