// The queries of policies by insurance company and by type, with their lookups.
#include "moduleResources.h"
#include "zemo/data/CompanyTypeViews.h"
#include "zemo/data/PolicyTypeListViews.h"
#include "zemo/data/QueryViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/module/Procedures.h"
#include "zemo/module/Screens.h"
#include "zemo/windows/CompanyLookup.h"
#include "zemo/windows/CompanyQuery.h"
#include "zemo/windows/PolicyTypeLookup.h"
#include "zemo/windows/PolicyTypeQuery.h"

namespace ZEMO {

namespace {

// The object, and with it the thread-end hook, is made at the first call; the lambda runs later,
// once in each thread that binds. Its front() needs CompanyQuery::setup to hold at least one list.
BrowseViews<platform::data::ViewManager>& companyQueryViews() {
    static BrowseViews<platform::data::ViewManager> views(
        [] { return policyQueryViews(CompanyQuery::setup.lists.front().fields); });
    return views;
}

BrowseViews<platform::data::ViewManager>& companyViews() {
    static BrowseViews<platform::data::ViewManager> views(companyListViews);
    return views;
}

// Kept apart from companyQueryViews() although both build on policyQueryViews: a thread's slots
// are keyed by object address, so each query keeps views made from its own field list.
BrowseViews<platform::data::ViewManager>& policyTypeQueryViews() {
    static BrowseViews<platform::data::ViewManager> views(
        [] { return policyQueryViews(PolicyTypeQuery::setup.lists.front().fields); });
    return views;
}

// Internal to this file, so QEL015C does not share views with a same-named function elsewhere.
BrowseViews<platform::data::ViewManager>& policyTypeViews() {
    static BrowseViews<platform::data::ViewManager> views(policyTypeListViews);
    return views;
}

} // namespace

// QEL030C travels behind the context into the CompanyQuery constructor, so the argument order here
// must match that constructor.
void QEL815() {
    enterBrowse<CompanyQuery>({"QEL815", &moduleResources(), "ZEMO$ZEMO011", "P1$QUICKWINDOW", 2}, tableField,
                              companyQueryViews(), windowContext(), &QEL030C);
}

void QEL030C() {
    enterBrowse<CompanyLookup>({"QEL030C", &moduleResources(), "ZEMO$ZEMO010", "P1$QUICKWINDOW", 1},
                               tableField, companyViews(), windowContext());
}

void QEL820() {
    enterBrowse<PolicyTypeQuery>({"QEL820", &moduleResources(), "ZEMO$ZEMO015", "P1$QUICKWINDOW", 2},
                                 tableField, policyTypeQueryViews(), windowContext(), &QEL015C);
}

// One list queue and no further procedure to call.
void QEL015C() {
    enterBrowse<PolicyTypeLookup>({"QEL015C", &moduleResources(), "ZEMO$ZEMO014", "P1$QUICKWINDOW", 1},
                                  tableField, policyTypeViews(), windowContext());
}

} // namespace ZEMO
