#pragma once

#include "zemo/windows/ReportWindow.h"

namespace ZEMO {

// QEL840, "Equipos sin Cobertura": the machines, by number, that no policy in force on the report
// date covers, including those whose only policies expired and those whose links name a missing
// policy. Setup only.
class UncoveredReport final : public ReportWindow {
public:
    UncoveredReport(platform::ui::Window& window, ProcedureLocals& locals,
                    std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                    const WindowContext& context)
        : ReportWindow(window, locals, views, context, setup) {}

    static const BrowseSetup setup;
};

// QEL850, "Equipos con Doble Cobertura": the machines that two or more policies in force on the
// report date cover, one row per such policy with its dates, company and insured value, in machine
// order. Setup only.
class DoubleCoverReport final : public ReportWindow {
public:
    DoubleCoverReport(platform::ui::Window& window, ProcedureLocals& locals,
                      std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                      const WindowContext& context)
        : ReportWindow(window, locals, views, context, setup) {}

    static const BrowseSetup setup;
};

// QEL860, "Valor Asegurado": on the first tab the policies in force on the report date, each with
// its number of machines and their insured value; on the second the insurance companies with the
// same totals over their policies in force. Setup only.
class InsuredValueReport final : public ReportWindow {
public:
    InsuredValueReport(platform::ui::Window& window, ProcedureLocals& locals,
                       std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                       const WindowContext& context)
        : ReportWindow(window, locals, views, context, setup) {}

    static const BrowseSetup setup;
};

} // namespace ZEMO
