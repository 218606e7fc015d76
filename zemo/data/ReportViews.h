#pragma once

#include "platform/core/Result.h"
#include "platform/core/StoredDate.h"
#include "zemo/data/ListViews.h"

#include <cstdint>
#include <string>

namespace ZEMO {

// The views of the four reports, over the calling thread's tables, limited by the calling thread's
// report date and band (ReportDates). A policy is in force on a date when it started on or before
// it and expires on or after it.

// QEL830: the policies expiring within the band, in expiry order (POL:POLLLAVE1): POL:NRO_POLIZA,
// POL:F_VENCE, POL:CORREDOR, POL:CIA_SEGUROS, POL:TIPO_POLIZA, then the number of machines linked
// to each and the sum of their insured values.
ListViewSet expiryReportViews();

// QEL840: the machines that no policy in force on the date covers: MAQ:NRO_MAQUINA,
// MAQ:DESCRIPCION, MAQ:F_ADQUIRI, MAQ:VALOR, MAQ:AREA. A link naming a missing policy covers
// nothing.
ListViewSet uncoveredReportViews();

// QEL850: the links in force on the date of machines that another link in force also covers, in
// machine order (PMQ:PMQLLAVE1): PMQ:NRO_MAQUINA, MAQ:DESCRIPCION, PMQ:NRO_POLIZA, POL:F_INICIO,
// POL:F_VENCE, POL:CIA_SEGUROS, PMQ:VALOR, and MAQ:NRO_MAQUINA (blank when the machine is
// missing).
ListViewSet doubleCoverReportViews();

// QEL860: the policies in force on the date, POL:NRO_POLIZA, POL:F_INICIO, POL:F_VENCE,
// POL:CIA_SEGUROS, POL:TIPO_POLIZA, with their machines and insured value; then the insurance
// companies, CSG:CIA_SEGUROS, CSG:RAZON_SOCIAL, with the policies in force that name the company's
// partner code, their machines and insured value.
ListViewSet insuredValueReportViews();

// How many policies expire on `date` or within the 30 days after it, and how many expired before
// it; counted on the calling thread's POL over the expiry key.
struct ExpiryCounts {
    std::int64_t soon = 0;
    std::int64_t expired = 0;
};
platform::Result<ExpiryCounts> countExpiries(platform::StoredDate date);
// "3 pólizas vencen en los próximos 30 días; 2 vencidas", in Windows-1252 as screen texts are.
std::string expirySummary(const ExpiryCounts& counts);

} // namespace ZEMO
