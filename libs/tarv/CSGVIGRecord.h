#pragma once

#include <cstddef>
#include <cstdint>

namespace TARV {

// What one insurance company's policies in force add up to from one day on: the policies, the
// machines linked to them and the sum of those links' insured values. Kept by the data layer
// (InForceTotals.h), never written by a screen.
#pragma pack(push, 1)
struct CSGVIGRecord {
    char CIA_SEGUROS[21]; // the insurer's partner code, as POL:CIA_SEGUROS holds it
    std::int32_t DESDE;   // the first day the totals hold, as yyyymmdd (0: before every date)
    std::int32_t POLIZAS;
    std::int32_t EQUIPOS;
    double VALOR;
};
#pragma pack(pop)

static_assert(offsetof(CSGVIGRecord, CIA_SEGUROS) == 0);
static_assert(offsetof(CSGVIGRecord, DESDE) == 21);
static_assert(offsetof(CSGVIGRecord, POLIZAS) == 25);
static_assert(offsetof(CSGVIGRecord, EQUIPOS) == 29);
static_assert(offsetof(CSGVIGRecord, VALOR) == 33);
static_assert(sizeof(CSGVIGRecord) == 41);

} // namespace TARV
