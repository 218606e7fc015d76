#pragma once

#include "zemo/windows/BrowseWindow.h"

namespace ZEMO {

// QEL025C, "Consultar Corredores de Seguro": the insurance brokers (table CRR) in code order, with
// an entry locator on the code. Run with the select request, choosing a broker leaves it the
// current CRR record of the calling thread. It is the family's browse with nothing of its own.
class BrokerLookup final : public BrowseWindow {
public:
    BrokerLookup(platform::ui::Window& window, ProcedureLocals& locals,
                 std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                 const WindowContext& context);

    static const BrowseSetup setup;
};

} // namespace ZEMO
