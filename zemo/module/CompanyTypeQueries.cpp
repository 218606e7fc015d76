// The queries of policies by insurance company and by type, with their lookups.
#include "moduleResources.h"
#include "zemo/data/CompanyTypeViews.h"
#include "zemo/data/PolicyTypeListViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/NotYetBuilt.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/module/Procedures.h"
#include "zemo/module/Screens.h"
#include "zemo/windows/CompanyLookup.h"
#include "zemo/windows/PolicyTypeLookup.h"

namespace ZEMO {

namespace {

BrowseViews<platform::data::ViewManager>& companyViews() {
    static BrowseViews<platform::data::ViewManager> views(companyListViews);
    return views;
}

BrowseViews<platform::data::ViewManager>& policyTypeViews() {
    static BrowseViews<platform::data::ViewManager> views(policyTypeListViews);
    return views;
}

} // namespace

void QEL815() {
    notYetBuilt("QEL815");
}

void QEL030C() {
    enterBrowse<CompanyLookup>({"QEL030C", &moduleResources(), "ZEMO$ZEMO010", "P1$QUICKWINDOW", 1},
                               tableField, companyViews(), windowContext());
}

void QEL820() {
    notYetBuilt("QEL820");
}

void QEL015C() {
    enterBrowse<PolicyTypeLookup>({"QEL015C", &moduleResources(), "ZEMO$ZEMO014", "P1$QUICKWINDOW", 1},
                                  tableField, policyTypeViews(), windowContext());
}

} // namespace ZEMO
