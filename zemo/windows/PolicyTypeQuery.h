#pragma once

#include "zemo/windows/QueryWindow.h"

namespace ZEMO {

// QEL820, "Polizas por Tipo": every policy by number on the first tab; on the second, by number
// with a step locator, the policies of the type that is the current TPZ record of this thread,
// through the relation between the two tables. "Seleccionar Tipo de Poliza" calls the type lookup
// with the select request; the list then shows the type chosen there, and keeps its type when the
// lookup is closed without a choice.
class PolicyTypeQuery final : public QueryWindow {
public:
    PolicyTypeQuery(platform::ui::Window& window, ProcedureLocals& locals,
                    std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                    const WindowContext& context, std::function<void()> typeLookup);

    static const BrowseSetup setup;

private:
    static std::function<void()> keepTypeUnlessChosen(std::function<void()> typeLookup);
};

} // namespace ZEMO
