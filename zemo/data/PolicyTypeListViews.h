#pragma once

#include "zemo/data/ListViews.h"

namespace ZEMO {

// QEL015: the policy types, TPZ:TIPO_POLIZA and TPZ:DESCRIPCION, no joins.
ListViewSet policyTypeListViews();

} // namespace ZEMO
