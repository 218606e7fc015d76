#include "zemo/windows/ReportWindow.h"

#include "platform/core/Dates.h"
#include "platform/ui/Window.h"
#include "zemo/data/ReportDates.h"

namespace ZEMO {

namespace {

constexpr std::string_view dateEntry = "?REP:FECHA";

} // namespace

ReportWindow::ReportWindow(platform::ui::Window& window, ProcedureLocals& locals,
                           std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                           const WindowContext& context, const BrowseSetup& setup)
    : BrowseWindow(window, locals, views, context, setup), m_views(views) {}

platform::Level ReportWindow::init() {
    reportDates().date = platform::today();
    dateChanged();
    return BrowseWindow::init();
}

platform::Level ReportWindow::takeAccepted() {
    platform::Level const level = BrowseWindow::takeAccepted();
    if (accepted() != number(dateEntry))
        return level;
    update();
    platform::StoredDate& date = reportDates().date;
    if (!platform::isValidDate(date)) {
        date = platform::today();
        window().refresh(number(dateEntry), true);
    }
    dateChanged();
    reset(false);
    return level;
}

} // namespace ZEMO
