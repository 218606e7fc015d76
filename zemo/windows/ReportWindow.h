#pragma once

#include "zemo/windows/BrowseWindow.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ZEMO {

// The report pattern: a read-only browse whose lists are drawn up for a date, the entry ?REP:FECHA
// (today when the window opens, and today again when the entry is left blank), with ?Print, which
// sends the whole report to the display's print dialog, and ?Close and ?Help. The views compare
// with this thread's report date (ReportDates), so a new date reads every list again from its first
// row.
class ReportWindow : public BrowseWindow {
public:
    ReportWindow(platform::ui::Window& window, ProcedureLocals& locals,
                 std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                 const WindowContext& context, const BrowseSetup& setup);

    platform::Level init() override;
    platform::Level takeAccepted() override;

protected:
    std::span<const std::unique_ptr<platform::data::ViewManager>> views() const { return m_views; }
    // Runs when the window opens and whenever the date changes, before the lists read again.
    virtual void dateChanged() {}

    // What the report prints: bands of rows, each every row of one of its lists under a heading,
    // a page break between them. `choose`, when set, draws the list up for the band first.
    struct PrintBand {
        std::size_t list = 0;
        std::string heading; // Windows-1252
        std::function<void()> choose;
    };
    // By default each list is a band, headed by the tab that holds it when there are several.
    virtual std::vector<PrintBand> printBands();

private:
    // Writes the title, the date and every band to the display's print dialog; then the lists read
    // again for the band on screen.
    platform::Level print();

    std::span<const std::unique_ptr<platform::data::ViewManager>> m_views;
};

} // namespace ZEMO
