/*
 * Lays out a policy as 72 packed bytes and checks the layout at compile time.
 */
#pragma once

#include "platform/core/StoredDate.h"

#include <cstddef>

namespace TARV {

// A policy.
#pragma pack(push, 1)
struct POLRecord {
    char NRO_POLIZA[17];
    platform::StoredDate F_INICIO;
    platform::StoredDate F_VENCE;
    char CORREDOR[21];    // the broker's partner code
    char CIA_SEGUROS[21]; // the insurer's partner code
    char TIPO_POLIZA[5];
};
#pragma pack(pop)

// Each offset is the sum of the sizes before it: 17 + 4 + 4 puts CORREDOR at 25, so resizing an
// earlier field stops the build here.
static_assert(offsetof(POLRecord, NRO_POLIZA) == 0);
static_assert(offsetof(POLRecord, F_INICIO) == 17);
static_assert(offsetof(POLRecord, F_VENCE) == 21);
static_assert(offsetof(POLRecord, CORREDOR) == 25);
static_assert(offsetof(POLRecord, CIA_SEGUROS) == 46);
static_assert(offsetof(POLRecord, TIPO_POLIZA) == 67);
static_assert(sizeof(POLRecord) == 72);

} // namespace TARV
