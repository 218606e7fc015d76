#pragma once

#include "zemo/data/ListViews.h"

namespace ZEMO {

// The views of the two equipment coverage browses, over the calling thread's tables, one per list in
// the order of the window's lists. Each view projects its fields in the order of the list's row
// values.

// QEL210: the equipment (MAQ:NRO_MAQUINA, MAQ:DESCRIPCION, MAQ:AREA), then its links (PMQ) with the
// policy's dates, broker, company and type outer-joined from POL, so a link to a missing policy is
// still listed.
ListViewSet equipmentPolicyListViews();

// QEL200: the policies (POL's number, dates, broker, company and type), then their links (PMQ) with
// the machine's description, acquisition date and value outer-joined from MAQ.
ListViewSet policyEquipmentListViews();

} // namespace ZEMO
