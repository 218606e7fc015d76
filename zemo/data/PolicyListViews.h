#pragma once

#include "zemo/data/ListViews.h"

namespace ZEMO {

// QEL010: the policies, POL:NRO_POLIZA, POL:F_INICIO, POL:F_VENCE, POL:CORREDOR, POL:CIA_SEGUROS and
// POL:TIPO_POLIZA; below them the AEAx entries of the highlighted policy, PIN:INDICE, PIN:TEXTO (the
// whole text) and PIN:NRO_POLIZA. Neither view joins another table.
ListViewSet policyListViews();

} // namespace ZEMO
