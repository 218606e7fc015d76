#pragma once

#include "zemo/data/ListViews.h"

namespace ZEMO {

// The views of the lists that choose policies by insurance company, over the calling thread's
// tables, one per list in the order of the window's lists. The policy-type lookup shows the policy
// types as the type list does (PolicyTypeListViews.h).

// QEL030C: the insurance companies, CSG:CIA_SEGUROS, CSG:RAZON_SOCIAL and CSG:TERCERO, no joins.
ListViewSet companyListViews();

} // namespace ZEMO
