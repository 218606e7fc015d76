// The queries of policies by expiry date and by broker, with the broker lookup.
#include "moduleResources.h"
#include "zemo/data/QueryViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/module/Procedures.h"
#include "zemo/module/Screens.h"
#include "zemo/windows/BrokerLookup.h"
#include "zemo/windows/BrokerQuery.h"
#include "zemo/windows/ExpiryQuery.h"

namespace ZEMO {

namespace {

// The binder reads the fields of ExpiryQuery's first list, which ties the views' projection to
// what that list declares; the setup must therefore have a list.
BrowseViews<platform::data::ViewManager>& expiryViews() {
    static BrowseViews<platform::data::ViewManager> views(
        [] { return policyQueryViews(ExpiryQuery::setup.lists.front().fields); });
    return views;
}

// Same builder as expiryViews() but with BrokerQuery's fields, hence a separate object with
// separate slots.
BrowseViews<platform::data::ViewManager>& brokerQueryViews() {
    static BrowseViews<platform::data::ViewManager> views(
        [] { return policyQueryViews(BrokerQuery::setup.lists.front().fields); });
    return views;
}

BrowseViews<platform::data::ViewManager>& brokerViews() {
    static BrowseViews<platform::data::ViewManager> views(brokerListViews);
    return views;
}

} // namespace

// Binding comes before the window definition is looked up, so the views stay bound on this thread
// even when the window fails to open.
void QEL800() {
    enterBrowse<ExpiryQuery>({"QEL800", &moduleResources(), "ZEMO$ZEMO009", "P1$QUICKWINDOW", 2}, tableField,
                             expiryViews(), windowContext());
}

// Two list queues, and QEL025C as the procedure the query window is given.
void QEL810() {
    enterBrowse<BrokerQuery>({"QEL810", &moduleResources(), "ZEMO$ZEMO013", "P1$QUICKWINDOW", 2}, tableField,
                             brokerQueryViews(), windowContext(), &QEL025C);
}

void QEL025C() {
    enterBrowse<BrokerLookup>({"QEL025C", &moduleResources(), "ZEMO$ZEMO012", "P1$QUICKWINDOW", 1},
                              tableField, brokerViews(), windowContext());
}

} // namespace ZEMO
