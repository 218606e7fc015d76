// Equipment with the policies that cover it, and its link form.
#include "moduleResources.h"
#include "zemo/data/EquipmentListViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/Procedures.h"
#include "zemo/module/Screens.h"
#include "zemo/windows/EquipmentPoliciesBrowse.h"
#include "zemo/windows/EquipmentPolicyForm.h"

namespace ZEMO {

namespace {

// equipmentPolicyListViews is itself the binder, so a thread's first QEL210 calls it and later
// runs reuse the result.
BrowseViews<platform::data::ViewManager>& equipmentPolicyViews() {
    static BrowseViews<platform::data::ViewManager> views(equipmentPolicyListViews);
    return views;
}

} // namespace

void QEL210() {
    enterBrowse<EquipmentPoliciesBrowse>({"QEL210", &moduleResources(), "ZEMO$ZEMO017", "P1$QUICKWINDOW", 2},
                                         tableField, equipmentPolicyViews(), windowContext(), &QEL210F);
}

// The spec stops after the resource: the window name stays "P1$QUICKWINDOW" and lists stays 0, so
// no list queue is allocated and no views are bound.
void QEL210F() {
    enterProcedure<EquipmentPolicyForm>({"QEL210F", &moduleResources(), "ZEMO$ZEMO016"}, tableField,
                                        windowContext(), &QEL010);
}

} // namespace ZEMO
