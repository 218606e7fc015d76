#pragma once

#include "libs/tarv/KeyRef.h"
#include "libs/tarv/Tables.h"

// The keys of the tables by their dictionary names: `POL:POLLLAVE1` is Keys::POL::POLLLAVE1.
namespace Keys {

namespace POL {
inline constexpr TARV::KeyRef POLLLAVE{&TARV::Tables::POL, 0};  // NRO_POLIZA
inline constexpr TARV::KeyRef POLLLAVE1{&TARV::Tables::POL, 1}; // F_VENCE, NRO_POLIZA
inline constexpr TARV::KeyRef POLLLAVE2{&TARV::Tables::POL, 2}; // CORREDOR, NRO_POLIZA
inline constexpr TARV::KeyRef POLLLAVE3{&TARV::Tables::POL, 3}; // CIA_SEGUROS, NRO_POLIZA
inline constexpr TARV::KeyRef POLLLAVE4{&TARV::Tables::POL, 4}; // TIPO_POLIZA, NRO_POLIZA
} // namespace POL
namespace TPZ {
inline constexpr TARV::KeyRef TPZLLAVE{&TARV::Tables::TPZ, 0}; // TIPO_POLIZA
}
namespace IND {
inline constexpr TARV::KeyRef INDLLAVE{&TARV::Tables::IND, 0}; // INDICE
}
namespace PIN {
inline constexpr TARV::KeyRef PINLLAVE1{&TARV::Tables::PIN, 0}; // NRO_POLIZA, INDICE
}
namespace PMQ {
inline constexpr TARV::KeyRef PMQLLAVE{&TARV::Tables::PMQ, 0};  // NRO_POLIZA, NRO_MAQUINA
inline constexpr TARV::KeyRef PMQLLAVE1{&TARV::Tables::PMQ, 1}; // NRO_MAQUINA, NRO_POLIZA
} // namespace PMQ
namespace MAQ {
inline constexpr TARV::KeyRef MAQLLAVE{&TARV::Tables::MAQ, 0};  // NRO_MAQUINA
inline constexpr TARV::KeyRef MAQLLAVE3{&TARV::Tables::MAQ, 1}; // DESCRIPCION, NRO_MAQUINA
} // namespace MAQ
namespace CRR {
inline constexpr TARV::KeyRef CRRLLAVE{&TARV::Tables::CRR, 0}; // CORREDOR
}
namespace CSG {
inline constexpr TARV::KeyRef CSGLLAVE{&TARV::Tables::CSG, 0}; // CIA_SEGUROS
}
namespace PRO {
inline constexpr TARV::KeyRef PROLLAVE{&TARV::Tables::PRO, 0};  // TERCERO
inline constexpr TARV::KeyRef PROLLAVE2{&TARV::Tables::PRO, 1}; // CATEGORIA, NOMBRE, TERCERO
} // namespace PRO
namespace CSGVIG {
inline constexpr TARV::KeyRef CSGVIGLLAVE{&TARV::Tables::CSGVIG, 0}; // CIA_SEGUROS, DESDE
}

} // namespace Keys
