#pragma once

#include <cstddef>

namespace TARV {

// An insurance broker.
#pragma pack(push, 1)
struct CRRRecord {
    char CORREDOR[21];
    char RAZON_SOCIAL[41];
    char TERCERO[21]; // the broker's partner code
};
#pragma pack(pop)

static_assert(offsetof(CRRRecord, CORREDOR) == 0);
static_assert(offsetof(CRRRecord, RAZON_SOCIAL) == 21);
static_assert(offsetof(CRRRecord, TERCERO) == 62);
static_assert(sizeof(CRRRecord) == 83);

} // namespace TARV
