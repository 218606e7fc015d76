#pragma once

#include "zemo/windows/QueryWindow.h"

namespace ZEMO {

// QEL810, "Polizas por Corredor": every policy by number on the first tab; on the second, the
// policies of the broker chosen through "Seleccionar Corredor" (the broker lookup, called with the
// select request), by number with a step locator. The chosen broker's partner code (CRR:TERCERO)
// is what a policy's broker field holds, so it is the code the list is limited to.
class BrokerQuery final : public QueryWindow {
public:
    BrokerQuery(platform::ui::Window& window, ProcedureLocals& locals,
                std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                const WindowContext& context, std::function<void()> brokerLookup);

    static const BrowseSetup setup;
};

} // namespace ZEMO
