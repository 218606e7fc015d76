#pragma once

#include <cstddef>

namespace TARV {

// A link between a policy and a machine, with the machine's insured value. The machine number holds
// 12 characters, fewer than MAQ's 16: a longer number is stored cut to its first 12.
#pragma pack(push, 1)
struct PMQRecord {
    char NRO_MAQUINA[13];
    char NRO_POLIZA[17];
    double VALOR;
};
#pragma pack(pop)

static_assert(offsetof(PMQRecord, NRO_MAQUINA) == 0);
static_assert(offsetof(PMQRecord, NRO_POLIZA) == 13);
static_assert(offsetof(PMQRecord, VALOR) == 30);
static_assert(sizeof(PMQRecord) == 38);

} // namespace TARV
