#pragma once

#include <cstddef>

// The number of each field within its table's TableDef::fields (the field's number in the record,
// counted from 0), for views, ranges and joins that name a field by its place.
namespace Fields {

namespace POL {
enum : std::size_t { NRO_POLIZA, F_INICIO, F_VENCE, CORREDOR, CIA_SEGUROS, TIPO_POLIZA };
}
namespace TPZ {
enum : std::size_t { TIPO_POLIZA, DESCRIPCION };
}
namespace IND {
enum : std::size_t { INDICE, DESCRIPCION };
}
namespace PIN {
enum : std::size_t { INDICE, NRO_POLIZA, TEXTO };
}
namespace PMQ {
enum : std::size_t { NRO_MAQUINA, NRO_POLIZA, VALOR };
}
namespace MAQ {
enum : std::size_t {
    NRO_MAQUINA,
    DESCRIPCION,
    MARCA,
    MODELO,
    GRUPO,
    F_ADQUIRI,
    VALOR,
    NRO_SERIE,
    PROVEEDOR,
    F_GARANTIA,
    VALOR_RESIDUAL,
    VIDA_UTIL,
    CENTRO_COSTO,
    UBICACION,
    RESPONSABLE,
    F_BAJA,
    MOTOR,
    PLACA,
    COLOR,
    HOROMETRO,
    OBSERVACION,
    AREA,
};
}
namespace CRR {
enum : std::size_t { CORREDOR, RAZON_SOCIAL, TERCERO };
}
namespace CSG {
enum : std::size_t { CIA_SEGUROS, RAZON_SOCIAL, TERCERO };
}
namespace PRO {
enum : std::size_t { ID_TERCERO, TERCERO, NOMBRE, CATEGORIA };
}
namespace CSGVIG {
enum : std::size_t { CIA_SEGUROS, DESDE, POLIZAS, EQUIPOS, VALOR };
}

} // namespace Fields
