/*
 * Lays out a policy type as 46 packed bytes, its code the same size as POLRecord's TIPO_POLIZA.
 */
#pragma once

#include <cstddef>

namespace TARV {

// A policy type.
#pragma pack(push, 1)
struct TPZRecord {
    char TIPO_POLIZA[5];
    char DESCRIPCION[41];
};
#pragma pack(pop)

static_assert(offsetof(TPZRecord, TIPO_POLIZA) == 0);
static_assert(offsetof(TPZRecord, DESCRIPCION) == 5);
static_assert(sizeof(TPZRecord) == 46);

} // namespace TARV
