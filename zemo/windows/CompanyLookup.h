#pragma once

#include "zemo/windows/BrowseWindow.h"

namespace ZEMO {

// QEL030C, "Consultar Compañias de Seguro": the insurance companies (table CSG) in code order, with
// an entry locator on the code. Run with the select request, choosing a company ends the window
// completed with that company the current CSG record of the caller's thread.
class CompanyLookup final : public BrowseWindow {
public:
    CompanyLookup(platform::ui::Window& window, ProcedureLocals& locals,
                  std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                  const WindowContext& context);

    static const BrowseSetup setup;
};

} // namespace ZEMO
