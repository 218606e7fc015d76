#pragma once

#include "zemo/data/ListViews.h"

#include <span>
#include <string_view>

namespace ZEMO {

// The views of the policy query windows, over the calling thread's tables: first the policies,
// projecting the POL fields `policyFields` ("POL:NRO_POLIZA", ..., in row order) with no joins; then the
// equipment of a policy, PMQ outer-joined to MAQ through MAQ:MAQLLAVE on PMQ:NRO_MAQUINA,
// projecting PMQ:NRO_MAQUINA, MAQ:DESCRIPCION, MAQ:F_ADQUIRI, MAQ:VALOR, PMQ:NRO_POLIZA and
// MAQ:NRO_MAQUINA, so a link whose machine is missing is still listed.
ListViewSet policyQueryViews(std::span<const std::string_view> policyFields);

// QEL025C: the brokers, CRR:CORREDOR, CRR:RAZON_SOCIAL and CRR:TERCERO, no joins.
ListViewSet brokerListViews();

} // namespace ZEMO
