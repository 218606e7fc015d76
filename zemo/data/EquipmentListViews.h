#pragma once

#include "zemo/data/ListViews.h"

namespace ZEMO {

// QEL210's views, over the calling thread's tables, each projecting its fields in the order of its
// list's row values: the equipment (MAQ:NRO_MAQUINA, MAQ:DESCRIPCION, MAQ:AREA), then its links
// (PMQ) with the policy's dates, broker, company and type outer-joined from POL, so a link to a
// missing policy is still listed. (QEL200 lists what the policy queries list: QueryViews.h.)
ListViewSet equipmentPolicyListViews();

} // namespace ZEMO
