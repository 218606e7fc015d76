#pragma once

#include <cstddef>

namespace TARV {

// An insurance company.
#pragma pack(push, 1)
struct CSGRecord {
    char CIA_SEGUROS[21];
    char RAZON_SOCIAL[41];
    char TERCERO[21]; // the company's partner code
};
#pragma pack(pop)

static_assert(offsetof(CSGRecord, CIA_SEGUROS) == 0);
static_assert(offsetof(CSGRecord, RAZON_SOCIAL) == 21);
static_assert(offsetof(CSGRecord, TERCERO) == 62);
static_assert(sizeof(CSGRecord) == 83);

} // namespace TARV
