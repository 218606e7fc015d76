// The policies browse and the form of a policy's AEAx entries.
#include "moduleResources.h"
#include "zemo/data/PolicyListViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/module/Procedures.h"
#include "zemo/module/Screens.h"
#include "zemo/windows/PolicyBrowse.h"
#include "zemo/windows/PolicyEntryForm.h"

namespace ZEMO {

namespace {

// Making this static registers a thread-end hook, so a thread that ran QEL010 has its policy views
// closed when it ends.
BrowseViews<platform::data::ViewManager>& policyViews() {
    static BrowseViews<platform::data::ViewManager> views(policyListViews);
    return views;
}

} // namespace

// The two procedures reach PolicyBrowse in this order, after the bound views and the context.
void QEL010() {
    enterBrowse<PolicyBrowse>({"QEL010", &moduleResources(), "ZEMO$ZEMO007", "P1$QUICKWINDOW", 2}, tableField,
                              policyViews(), windowContext(), &QEL010F, &QEL011F);
}

// No lists, so locals.lists is empty here.
void QEL011F() {
    enterProcedure<PolicyEntryForm>({"QEL011F", &moduleResources(), "ZEMO$ZEMO008"}, tableField,
                                    windowContext(), &QEL020);
}

} // namespace ZEMO
