#pragma once

#include <cstddef>

// The number of each field within its security table's TableDef::fields (Tables.h), counted from 0,
// for the statements that name a field by its place.
namespace GAX40::Fields {

namespace GAXUSU {
enum : std::size_t { NOMBRE, GRUPO, CLAVE };
}
namespace GAXDER {
enum : std::size_t { APLICACION, PROCESO, TIPO, SUJETO, PERMITIDO, A_ADI, A_MOD, A_BOR, A_VERONLY };
}
namespace GAXSPR {
enum : std::size_t { APLICACION, PROCESO, SPR };
}
namespace GAXSCC {
enum : std::size_t { APLICACION, PROCESO, CONTROL, GRUPO, SCCNOEJEC, SCCVER };
}
namespace GAXFIC {
enum : std::size_t { APLICACION, MODULO, PROCESO, TEXTO };
}

} // namespace GAX40::Fields
