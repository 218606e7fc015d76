/*
 * Packed layout of a stored AEAx class, with its offsets and size checked at compile time.
 */
#pragma once

#include <cstddef>

namespace TARV {

// An AEAx class.
#pragma pack(push, 1)
struct INDRecord {
    char INDICE[5];
    char DESCRIPCION[41];
};
#pragma pack(pop)

static_assert(offsetof(INDRecord, INDICE) == 0);
static_assert(offsetof(INDRecord, DESCRIPCION) == 5);
static_assert(sizeof(INDRecord) == 46);

} // namespace TARV
