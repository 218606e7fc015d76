#pragma once

#include "zemo/data/ReportDates.h"
#include "zemo/windows/ReportWindow.h"

namespace ZEMO {

// QEL830, "Vencimientos": the policies already expired on the report date and those expiring
// within 30, 31 to 60 and 61 to 90 days of it, one tab of ?CURRENTTAB per band, each tab's text
// giving its count; in expiry order with the days left, the number of machines each covers and
// their insured value.
class ExpiryReport final : public ReportWindow {
public:
    ExpiryReport(platform::ui::Window& window, ProcedureLocals& locals,
                 std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                 const WindowContext& context);

    platform::Level reset(bool force) override;

    static const BrowseSetup setup;

protected:
    void dateChanged() override;
    // Every band, each under its tab's text with its count.
    std::vector<PrintBand> printBands() override;

private:
    // The band of the chosen tab.
    ExpiryBand chosenBand() const;
    bool m_countsDue = true;
};

} // namespace ZEMO
