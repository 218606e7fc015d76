// Policies with the equipment they cover, and the link form with the insured value.
#include "libs/wibe9/WIBE9.h"
#include "moduleResources.h"
#include "zemo/data/QueryViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/Procedures.h"
#include "zemo/module/Screens.h"
#include "zemo/windows/PolicyEquipmentBrowse.h"
#include "zemo/windows/PolicyEquipmentForm.h"
#include "zemo/windows/QueryWindow.h"

namespace ZEMO {

namespace {

// The field list comes from query::policyFields and not from a window's setup, so this binder does
// not depend on PolicyEquipmentBrowse having a list.
BrowseViews<platform::data::ViewManager>& policyEquipmentViews() {
    static BrowseViews<platform::data::ViewManager> views(
        [] { return policyQueryViews(query::policyFields); });
    return views;
}

} // namespace

// Both trailing procedures have the type void (*)(), so the compiler would accept them swapped;
// keep QEL010F before QEL201F.
void QEL200() {
    enterBrowse<PolicyEquipmentBrowse>({"QEL200", &moduleResources(), "ZEMO$ZEMO018", "P1$QUICKWINDOW", 2},
                                       tableField, policyEquipmentViews(), windowContext(), &QEL010F,
                                       &QEL201F);
}

// The form is given a browse from another library, WIBE9::BRWMAQ, as its procedure.
void QEL201F() {
    enterProcedure<PolicyEquipmentForm>({"QEL201F", &moduleResources(), "ZEMO$ZEMO019"}, tableField,
                                        windowContext(), &WIBE9::BRWMAQ);
}

} // namespace ZEMO
