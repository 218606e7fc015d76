#pragma once

#include "zemo/windows/QueryWindow.h"

namespace ZEMO {

// QEL800, "Polizas por Fecha de Vencimiento": every policy, by number or by expiry date as the tab
// chooses, each with an entry locator, and the equipment of the highlighted policy below.
class ExpiryQuery final : public QueryWindow {
public:
    ExpiryQuery(platform::ui::Window& window, ProcedureLocals& locals,
                std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                const WindowContext& context);

    static const BrowseSetup setup;
};

} // namespace ZEMO
