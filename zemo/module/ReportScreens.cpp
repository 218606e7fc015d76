// The reports of the "&Informes" menu: expiries, machines without cover, machines covered twice and
// the insured value by policy and by company.
#include "moduleResources.h"
#include "zemo/data/ReportDates.h"
#include "zemo/data/ReportViews.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/module/Procedures.h"
#include "zemo/module/Screens.h"
#include "zemo/windows/CoverageReports.h"
#include "zemo/windows/ExpiryReport.h"

namespace ZEMO {

namespace {

using Views = BrowseViews<platform::data::ViewManager>;

// A static made at the first call, with expiryReportViews run once per thread. The anonymous
// namespace keeps it distinct from the expiryViews() behind QEL800.
Views& expiryViews() {
    static Views views(expiryReportViews);
    return views;
}

Views& uncoveredViews() {
    static Views views(uncoveredReportViews);
    return views;
}

Views& doubleCoverViews() {
    static Views views(doubleCoverReportViews);
    return views;
}

// Its own object, so opening another report does not bind these views.
Views& insuredValueViews() {
    static Views views(insuredValueReportViews);
    return views;
}

} // namespace

// The reports pass reportField where the browses pass tableField, so their entry controls are
// bound through a different lookup.
void QEL830() {
    enterBrowse<ExpiryReport>({"QEL830", &moduleResources(), "ZEMO$ZEMO020", "P1$QUICKWINDOW", 1},
                              reportField, expiryViews(), windowContext());
}

// The views stay bound after the report window closes, and a second run on the same thread skips
// the binder.
void QEL840() {
    enterBrowse<UncoveredReport>({"QEL840", &moduleResources(), "ZEMO$ZEMO021", "P1$QUICKWINDOW", 1},
                                 reportField, uncoveredViews(), windowContext());
}

void QEL850() {
    enterBrowse<DoubleCoverReport>({"QEL850", &moduleResources(), "ZEMO$ZEMO022", "P1$QUICKWINDOW", 1},
                                   reportField, doubleCoverViews(), windowContext());
}

// Asks for two list queues, where the other three reports ask for one.
void QEL860() {
    enterBrowse<InsuredValueReport>({"QEL860", &moduleResources(), "ZEMO$ZEMO023", "P1$QUICKWINDOW", 2},
                                    reportField, insuredValueViews(), windowContext());
}

} // namespace ZEMO
