#pragma once

#include <cstddef>

namespace TARV {

// An AEAx entry of a policy: its class, the policy, and a free text of up to 9000 characters.
#pragma pack(push, 1)
struct PINRecord {
    char INDICE[5];
    char NRO_POLIZA[17];
    char TEXTO[9001];
};
#pragma pack(pop)

static_assert(offsetof(PINRecord, INDICE) == 0);
static_assert(offsetof(PINRecord, NRO_POLIZA) == 5);
static_assert(offsetof(PINRecord, TEXTO) == 22);
static_assert(sizeof(PINRecord) == 9023);

} // namespace TARV
