#pragma once

#include "zemo/windows/BrowseWindow.h"

#include <memory>
#include <span>

namespace ZEMO {

// The report pattern: a read-only browse whose lists are drawn up for a date, the entry ?REP:FECHA
// (today when the window opens, and today again when the entry is left blank), with ?Print, which
// hands the window to the display's print dialog, and ?Close and ?Help. The views compare with this
// thread's report date (ReportDates), so a new date reads every list again from its first row.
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

private:
    std::span<const std::unique_ptr<platform::data::ViewManager>> m_views;
};

} // namespace ZEMO
