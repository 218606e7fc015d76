// The policy type screens: the list and its form.
#include "moduleResources.h"
#include "zemo/data/PolicyTypeListViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/module/Procedures.h"
#include "zemo/module/Screens.h"
#include "zemo/windows/PolicyTypeBrowse.h"
#include "zemo/windows/PolicyTypeForm.h"

namespace ZEMO {

namespace {

// Several threads may share this object, since bind() works on the calling thread's slot and gives
// each thread its own views.
BrowseViews<platform::data::ViewManager>& policyTypeViews() {
    static BrowseViews<platform::data::ViewManager> views(policyTypeListViews);
    return views;
}

} // namespace

// Has no views of its own and passes no procedure, so the context is the form's last argument.
void QEL015F() {
    enterProcedure<PolicyTypeForm>({"QEL015F", &moduleResources(), "ZEMO$ZEMO005"}, tableField,
                                   windowContext());
}

// QEL015F is handed over as a pointer and not called here.
void QEL015() {
    enterBrowse<PolicyTypeBrowse>({"QEL015", &moduleResources(), "ZEMO$ZEMO006", "P1$QUICKWINDOW", 1},
                                  tableField, policyTypeViews(), windowContext(), &QEL015F);
}

} // namespace ZEMO
