/*
 * Draws lists up for one report date, shared through reportDates, and turns them into a printed
 * document. Opening the window and editing the date follow one order: the date is stored,
 * dateChanged runs, and only then does the base class read or reset, so the lists are read for the
 * new date. Printing walks the bands in order, feeds the rows of each list to a single ListPrint,
 * and resets the lists afterwards.
 */
#include "zemo/windows/ReportWindow.h"

#include "platform/browse/ListPrint.h"
#include "platform/core/Dates.h"
#include "platform/data/FileManager.h"
#include "platform/ui/Display.h"
#include "platform/ui/Window.h"
#include "zemo/data/ReportDates.h"

namespace ZEMO {

namespace {

constexpr std::string_view dateEntry = "?REP:FECHA";
constexpr std::string_view printButton = "?Print";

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
    // Handled before the base class sees the event, so pressing the button starts the print and
    // skips BrowseWindow::takeAccepted.
    if (accepted() == number(printButton))
        return print();
    platform::Level const level = BrowseWindow::takeAccepted();
    if (accepted() != number(dateEntry))
        return level;
    (void)update();
    platform::StoredDate& date = reportDates().date;
    // Any invalid date becomes today, not just a blank one. The entry is refreshed because the
    // stored value no longer matches what the user typed.
    if (!platform::isValidDate(date)) {
        date = platform::today();
        window().refresh(number(dateEntry), true);
    }
    dateChanged();
    (void)reset(false);
    return level;
}

std::vector<ReportWindow::PrintBand> ReportWindow::printBands() {
    std::vector<PrintBand> bands;
    const platform::ui::Window& model = window();
    std::size_t const lists = setup().lists.size();
    for (std::size_t index = 0; index < lists; ++index) {
        const platform::ui::Control* list = model.control(model.number(setup().lists[index].control));
        const platform::ui::Control* tab = list ? model.control(list->parent) : nullptr;
        // A single list gets no heading even when it sits on a tab. With two lists, one on a tab
        // and one directly on the window, the first takes the tab's text and the second stays
        // unheaded.
        bool const onTab = lists > 1 && tab && tab->kind == platform::ui::ControlKind::Tab;
        bands.push_back({index, onTab ? tab->text : std::string(), {}});
    }
    return bands;
}

platform::Level ReportWindow::print() {
    platform::ui::Display* display = window().display();
    std::unique_ptr<platform::ui::Download> page = display ? display->startPrint(window()) : nullptr;
    if (!page) {
        // A display that draws no page of its own prints the window as it shows it.
        if (display)
            display->standardAction(window(), platform::ui::StandardAction::Print);
        return platform::Level::Benign;
    }
    const platform::ui::Control* date = window().control(number(dateEntry));
    platform::browse::ListPrint printed(*page, window().caption(),
                                        {"Fecha: " + (date ? date->value : std::string())});
    bool complete = true;
    for (const PrintBand& band : printBands()) {
        BrowseList& shown = list(band.list);
        const platform::ListFormat* columns = shown.format();
        if (band.choose)
            band.choose();
        // A list without a format, or a band the print refuses, ends the loop, and finish then
        // receives false.
        complete = columns && printed.band(band.heading, *columns);
        if (!complete)
            break;
        auto read = shown.readEveryRow([&](const auto& rows) { return printed.add(rows); });
        if (!read) {
            // The print is closed as incomplete before the error is reported. The band's number
            // picks both the list and the view, so the two must stand in the same order.
            printed.finish(false);
            (void)views()[band.list]->primary().report(read.error());
            (void)reset(false);
            return platform::Level::Benign;
        }
        complete = read.value();
        if (!complete)
            break;
    }
    printed.finish(complete);
    (void)reset(false);
    return platform::Level::Benign;
}

} // namespace ZEMO
