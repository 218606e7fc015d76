#pragma once

#include "zemo/windows/QueryWindow.h"

namespace ZEMO {

// QEL815, "Polizas por Compañias de Seguro": every policy by number on the first tab; on the
// second, the policies of the insurance company chosen through "Seleccionar Companias de Seguro"
// (the company lookup, called with the select request), by number with a step locator. A policy's
// company field holds the insurer's partner code, so the chosen company's partner code
// (CSG:TERCERO) is the code the list is limited to.
class CompanyQuery final : public QueryWindow {
public:
    CompanyQuery(platform::ui::Window& window, ProcedureLocals& locals,
                 std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                 const WindowContext& context, std::function<void()> companyLookup);

    static const BrowseSetup setup;
};

} // namespace ZEMO
