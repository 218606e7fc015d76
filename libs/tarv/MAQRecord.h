#pragma once

#include "platform/core/StoredDate.h"

#include <cstddef>
#include <cstdint>

namespace TARV {

// A machine of the equipment register. The register belongs to the equipment module; the insurance
// screens read the number, description, acquisition date, value and area, and the rest of the
// record comes along as the register keeps it.
#pragma pack(push, 1)
struct MAQRecord {
    char NRO_MAQUINA[17];            // 1
    char DESCRIPCION[41];            // 2
    char MARCA[13];                  // 3 make
    char MODELO[9];                  // 4
    char GRUPO[3];                   // 5 equipment group code
    platform::StoredDate F_ADQUIRI;  // 6 acquisition date
    double VALOR;                    // 7 the machine's own value
    char NRO_SERIE[21];              // 8 serial number
    char PROVEEDOR[21];              // 9 supplier's partner code
    platform::StoredDate F_GARANTIA; // 10 end of warranty
    double VALOR_RESIDUAL;           // 11
    std::int32_t VIDA_UTIL;          // 12 useful life in months
    char CENTRO_COSTO[11];           // 13 cost centre
    char UBICACION[41];              // 14 site address
    char RESPONSABLE[41];            // 15 person in charge
    platform::StoredDate F_BAJA;     // 16 date taken out of service
    char MOTOR[21];                  // 17 engine number
    char PLACA[11];                  // 18 registration plate
    char COLOR[16];                  // 19
    double HOROMETRO;                // 20 hour meter reading
    char OBSERVACION[38];            // 21
    char AREA[21];                   // 22 location
};
#pragma pack(pop)

static_assert(offsetof(MAQRecord, NRO_MAQUINA) == 0);
static_assert(offsetof(MAQRecord, DESCRIPCION) == 17);
static_assert(offsetof(MAQRecord, MARCA) == 58);
static_assert(offsetof(MAQRecord, MODELO) == 71);
static_assert(offsetof(MAQRecord, GRUPO) == 80);
static_assert(offsetof(MAQRecord, F_ADQUIRI) == 83);
static_assert(offsetof(MAQRecord, VALOR) == 87);
static_assert(offsetof(MAQRecord, NRO_SERIE) == 95);
static_assert(offsetof(MAQRecord, PROVEEDOR) == 116);
static_assert(offsetof(MAQRecord, F_GARANTIA) == 137);
static_assert(offsetof(MAQRecord, VALOR_RESIDUAL) == 141);
static_assert(offsetof(MAQRecord, VIDA_UTIL) == 149);
static_assert(offsetof(MAQRecord, CENTRO_COSTO) == 153);
static_assert(offsetof(MAQRecord, UBICACION) == 164);
static_assert(offsetof(MAQRecord, RESPONSABLE) == 205);
static_assert(offsetof(MAQRecord, F_BAJA) == 246);
static_assert(offsetof(MAQRecord, MOTOR) == 250);
static_assert(offsetof(MAQRecord, PLACA) == 271);
static_assert(offsetof(MAQRecord, COLOR) == 282);
static_assert(offsetof(MAQRecord, HOROMETRO) == 298);
static_assert(offsetof(MAQRecord, OBSERVACION) == 306);
static_assert(offsetof(MAQRecord, AREA) == 344);
static_assert(sizeof(MAQRecord) == 365);

} // namespace TARV
