#pragma once

#include <cstddef>
#include <cstdint>

namespace TARV {

// A business partner. Brokers and insurers are partners of the categories "CORR" and "CIAS".
#pragma pack(push, 1)
struct PRORecord {
    std::int32_t ID_TERCERO; // the partner's serial number in the partner register
    char TERCERO[21];        // the partner code that other tables refer to
    char NOMBRE[61];
    char CATEGORIA[5];
};
#pragma pack(pop)

static_assert(offsetof(PRORecord, ID_TERCERO) == 0);
static_assert(offsetof(PRORecord, TERCERO) == 4);
static_assert(offsetof(PRORecord, NOMBRE) == 25);
static_assert(offsetof(PRORecord, CATEGORIA) == 86);
static_assert(sizeof(PRORecord) == 91);

} // namespace TARV
