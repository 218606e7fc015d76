/*
 * Shows the policies of one expiry band at a time and counts all the bands for the tab texts. The
 * band is shared state: it is written to reportDates(), from the report date and a position in
 * expiryBands, before the policies are counted, listed or printed. A change of date only marks the
 * counts as due; the next reset with the files open recounts them, then sets the band of the
 * chosen tab and lets ReportWindow refresh the list.
 */
#include "zemo/windows/ExpiryReport.h"

#include "libs/tarv/Keys.h"
#include "platform/data/FileManager.h"
#include "platform/ui/Window.h"
#include "zemo/data/ReportDates.h"

#include <string>

namespace ZEMO {

namespace {

constexpr TableUse tables[] = {{TARV::TableId::POL}, {TARV::TableId::PMQ}};
constexpr std::string_view fields[] = {"POL:NRO_POLIZA", "POL:F_VENCE", "POL:CORREDOR", "POL:CIA_SEGUROS",
                                       "POL:TIPO_POLIZA"};
constexpr platform::FieldType totals[] = {platform::FieldType::Long, platform::FieldType::Real};
constexpr SortSetup orders[] = {{.key = Keys::POL::POLLLAVE1}};
// The days left are worked out from row value 1, POL:F_VENCE; adding a field before it means
// changing `date`.
constexpr ListSetup lists[] = {{.control = "?BROWSE:1",
                                .table = TARV::TableId::POL,
                                .orders = orders,
                                .fields = fields,
                                .totals = totals,
                                .daysLeft = DaysLeftColumn{.date = 1, .column = 2}}};
constexpr std::string_view secured[] = {"?REP:FECHA", "?Print", "?Close", "?Help"};

// The tabs of ?CURRENTTAB, one per band in the order of expiryBands, and their texts (screen texts
// are Windows-1252: "\xED" is "í").
struct BandTab {
    std::string_view tab;
    std::string_view text;
};
// The literals are split after \xED because a hex escape takes in every hex digit that follows:
// the "a" of "as" would become part of it.
constexpr BandTab bandTabs[] = {{"?TAB1", "Vencidas"},
                                {"?TAB2", "Hasta 30 d\xED"
                                          "as"},
                                {"?TAB3", "31 a 60 d\xED"
                                          "as"},
                                {"?TAB4", "61 a 90 d\xED"
                                          "as"}};
// Both arrays are read with the same index, so a band without a tab would read past the end. Only
// the number is checked here; keeping the order the same is up to whoever edits them.
static_assert(std::size(bandTabs) == expiryBands.size());

} // namespace

const BrowseSetup ExpiryReport::setup{
    .procedure = "qel830",
    .tables = tables,
    .lists = lists,
    .secured = secured,
};

ExpiryReport::ExpiryReport(platform::ui::Window& window, ProcedureLocals& locals,
                           std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                           const WindowContext& context)
    : ReportWindow(window, locals, views, context, setup) {}

// Compares the sheet's selected control number with each tab's. Without a sheet, or with no match,
// the expired policies are the default.
ExpiryBand ExpiryReport::chosenBand() const {
    const platform::ui::Window& model = window();
    const platform::ui::Control* sheet = model.control(model.number("?CURRENTTAB"));
    for (std::size_t band = 0; sheet && band < expiryBands.size(); ++band) {
        if (model.number(bandTabs[band].tab) == sheet->selected)
            return expiryBands[band];
    }
    return ExpiryBand::Expired;
}

std::vector<ReportWindow::PrintBand> ExpiryReport::printBands() {
    std::vector<PrintBand> bands;
    for (std::size_t band = 0; band < expiryBands.size(); ++band) {
        const platform::ui::Control* tab = window().control(number(bandTabs[band].tab));
        // The function captures the index by value and takes the report date when it is called,
        // not when the bands are built. It overwrites the shared band, which the next reset puts
        // back to the chosen tab's.
        bands.push_back({0, tab ? tab->text : std::string(bandTabs[band].text), [band] {
                             ReportDates& dates = reportDates();
                             dates.band = bandDates(expiryBands[band], dates.date);
                         }});
    }
    return bands;
}

void ExpiryReport::dateChanged() {
    m_countsDue = true;
}

platform::Level ExpiryReport::reset(bool force) {
    ReportDates& dates = reportDates();
    // Until the files are open the mark stays set, so the counting is put off and not lost.
    if (m_countsDue && filesOpened) {
        // The tabs tell how many policies each band holds on this date; a count that cannot be
        // read leaves the tab's text without one (the error is reported by the table).
        m_countsDue = false;
        for (std::size_t band = 0; band < expiryBands.size(); ++band) {
            dates.band = bandDates(expiryBands[band], dates.date);
            auto counted = views().front()->count();
            // Starts again from the plain text, so counts do not pile up: 12 expired policies give
            // "Vencidas (12)", and a later 9 gives "Vencidas (9)".
            std::string text(bandTabs[band].text);
            if (counted)
                text += " (" + std::to_string(counted.value()) + ")";
            else
                (void)views().front()->primary().report(counted.error());
            window().setText(number(bandTabs[band].tab), std::move(text));
        }
    }
    // The counting loop leaves the last band set, so the chosen one must be set again before the
    // base class refreshes the list.
    dates.band = bandDates(chosenBand(), dates.date);
    return ReportWindow::reset(force);
}

} // namespace ZEMO
