#pragma once

#include "zemo/windows/BrowseWindow.h"

namespace ZEMO {

// QEL015C, "Consultar Tipos de Polizas ": the policy types (table TPZ) in code order, with an entry
// locator on the code. Run with the select request, choosing a type ends the window completed with
// that type the current TPZ record of the caller's thread.
class PolicyTypeLookup final : public BrowseWindow {
public:
    PolicyTypeLookup(platform::ui::Window& window, ProcedureLocals& locals,
                     std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                     const WindowContext& context);

    static const BrowseSetup setup;
};

} // namespace ZEMO
