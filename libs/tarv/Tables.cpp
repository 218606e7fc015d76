/*
 * Declares the tables, keys and relations of the policy data as constants and gathers them into
 * one dictionary. Each TableDef takes field offsets and sizes from its record struct, so it
 * describes the very buffer a FileManager is given with it. Keys and links name fields by index,
 * so a field list must stand in the same order as its enumeration in Fields. Relations and
 * dictionary hold the addresses of these objects, and BrowseClass compares such addresses to tell
 * parent from child, so a copied TableDef would not count as the same table.
 */
#include "libs/tarv/Tables.h"

#include "libs/tarv/CRRRecord.h"
#include "libs/tarv/CSGRecord.h"
#include "libs/tarv/CSGVIGRecord.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/INDRecord.h"
#include "libs/tarv/InForceTotals.h"
#include "libs/tarv/MAQRecord.h"
#include "libs/tarv/PINRecord.h"
#include "libs/tarv/PMQRecord.h"
#include "libs/tarv/POLRecord.h"
#include "libs/tarv/PRORecord.h"
#include "libs/tarv/TPZRecord.h"

#include <cstddef>

namespace TARV::Tables {

using platform::FieldType;
using platform::data::FieldDef;
using platform::data::KeyDef;
using platform::data::OnDelete;
using platform::data::RelationDef;
using platform::data::TableDef;

// A field of table T: where it sits and how many bytes it takes come from the record struct itself,
// so the definition cannot drift from the buffer; its number comes from its place in Fields.
#define TARV_FIELD(T, NAME, TYPE)                                                                            \
    FieldDef {                                                                                               \
#NAME, FieldType::TYPE, offsetof(T##Record, NAME), sizeof(T##Record::NAME),                          \
            static_cast < int>(Fields::T::NAME) + 1                                                          \
    }

// The four alternate keys end in NRO_POLIZA. Many policies can share an expiry date, broker,
// company or type, and the policy number both keeps such entries distinct and gives them a fixed
// order: two policies with the same F_VENCE follow each other by number under POLLLAVE1.
const TableDef POL{
    "POL",
    "Polizas de seguros",
    sizeof(POLRecord),
    {
        TARV_FIELD(POL, NRO_POLIZA, Text),
        TARV_FIELD(POL, F_INICIO, Date),
        TARV_FIELD(POL, F_VENCE, Date),
        TARV_FIELD(POL, CORREDOR, Text),
        TARV_FIELD(POL, CIA_SEGUROS, Text),
        TARV_FIELD(POL, TIPO_POLIZA, Text),
    },
    {
        KeyDef{"POLLLAVE", {Fields::POL::NRO_POLIZA}, true},
        KeyDef{"POLLLAVE1", {Fields::POL::F_VENCE, Fields::POL::NRO_POLIZA}, true},
        KeyDef{"POLLLAVE2", {Fields::POL::CORREDOR, Fields::POL::NRO_POLIZA}, true},
        KeyDef{"POLLLAVE3", {Fields::POL::CIA_SEGUROS, Fields::POL::NRO_POLIZA}, true},
        KeyDef{"POLLLAVE4", {Fields::POL::TIPO_POLIZA, Fields::POL::NRO_POLIZA}, true},
    },
};

// TIPO_POLIZA is the sole key and the parent side of TPZ_POL, so the code a policy carries leads
// to one row here.
const TableDef TPZ{
    "TPZ",
    "Tipos de polizas",
    sizeof(TPZRecord),
    {
        TARV_FIELD(TPZ, TIPO_POLIZA, Text),
        TARV_FIELD(TPZ, DESCRIPCION, Text),
    },
    {KeyDef{"TPZLLAVE", {Fields::TPZ::TIPO_POLIZA}, true}},
};

// INDICE is the sole key, and IND_PIN links PIN rows through it. DESCRIPCION is in no key, so no
// sort order can be built on it from this definition.
const TableDef IND{
    "IND",
    "Clases de AEAx",
    sizeof(INDRecord),
    {
        TARV_FIELD(IND, INDICE, Text),
        TARV_FIELD(IND, DESCRIPCION, Text),
    },
    {KeyDef{"INDLLAVE", {Fields::IND::INDICE}, true}},
};

// A policy holds at most one entry of each class.
const TableDef PIN{
    "PIN",
    "AEAx por poliza",
    sizeof(PINRecord),
    {
        TARV_FIELD(PIN, INDICE, Text),
        TARV_FIELD(PIN, NRO_POLIZA, Text),
        TARV_FIELD(PIN, TEXTO, Text),
    },
    {KeyDef{"PINLLAVE1", {Fields::PIN::NRO_POLIZA, Fields::PIN::INDICE}, true}},
};

// A machine is linked to a policy at most once.
const TableDef PMQ{
    "PMQ",
    "Polizas por equipo",
    sizeof(PMQRecord),
    {
        TARV_FIELD(PMQ, NRO_MAQUINA, Text),
        TARV_FIELD(PMQ, NRO_POLIZA, Text),
        TARV_FIELD(PMQ, VALOR, Real),
    },
    {
        KeyDef{"PMQLLAVE", {Fields::PMQ::NRO_POLIZA, Fields::PMQ::NRO_MAQUINA}, true},
        KeyDef{"PMQLLAVE1", {Fields::PMQ::NRO_MAQUINA, Fields::PMQ::NRO_POLIZA}, true},
    },
};

// The two-column layout is read left to right, then down: NRO_MAQUINA, DESCRIPCION, MARCA and so
// on. A new field goes where Fields::MAQ has it, not where the columns look tidy. MAQLLAVE3 adds
// the number after the description because several machines may share one description.
const TableDef MAQ{
    "MAQ",
    "Equipos",
    sizeof(MAQRecord),
    {
        TARV_FIELD(MAQ, NRO_MAQUINA, Text),    TARV_FIELD(MAQ, DESCRIPCION, Text),
        TARV_FIELD(MAQ, MARCA, Text),          TARV_FIELD(MAQ, MODELO, Text),
        TARV_FIELD(MAQ, GRUPO, Text),          TARV_FIELD(MAQ, F_ADQUIRI, Date),
        TARV_FIELD(MAQ, VALOR, Real),          TARV_FIELD(MAQ, NRO_SERIE, Text),
        TARV_FIELD(MAQ, PROVEEDOR, Text),      TARV_FIELD(MAQ, F_GARANTIA, Date),
        TARV_FIELD(MAQ, VALOR_RESIDUAL, Real), TARV_FIELD(MAQ, VIDA_UTIL, Long),
        TARV_FIELD(MAQ, CENTRO_COSTO, Text),   TARV_FIELD(MAQ, UBICACION, Text),
        TARV_FIELD(MAQ, RESPONSABLE, Text),    TARV_FIELD(MAQ, F_BAJA, Date),
        TARV_FIELD(MAQ, MOTOR, Text),          TARV_FIELD(MAQ, PLACA, Text),
        TARV_FIELD(MAQ, COLOR, Text),          TARV_FIELD(MAQ, HOROMETRO, Real),
        TARV_FIELD(MAQ, OBSERVACION, Text),    TARV_FIELD(MAQ, AREA, Text),
    },
    {
        KeyDef{"MAQLLAVE", {Fields::MAQ::NRO_MAQUINA}, true},
        KeyDef{"MAQLLAVE3", {Fields::MAQ::DESCRIPCION, Fields::MAQ::NRO_MAQUINA}, true},
    },
};

// CORREDOR is the only key here and also the leading component of POLLLAVE2, which groups policies
// by broker.
const TableDef CRR{
    "CRR",
    "Corredores de seguros",
    sizeof(CRRRecord),
    {
        TARV_FIELD(CRR, CORREDOR, Text),
        TARV_FIELD(CRR, RAZON_SOCIAL, Text),
        TARV_FIELD(CRR, TERCERO, Text),
    },
    {KeyDef{"CRRLLAVE", {Fields::CRR::CORREDOR}, true}},
};

// Built like CRR, with CIA_SEGUROS as the code. The same field leads POLLLAVE3 and the key of
// CSGVIG.
const TableDef CSG{
    "CSG",
    "Compañias de seguros",
    sizeof(CSGRecord),
    {
        TARV_FIELD(CSG, CIA_SEGUROS, Text),
        TARV_FIELD(CSG, RAZON_SOCIAL, Text),
        TARV_FIELD(CSG, TERCERO, Text),
    },
    {KeyDef{"CSGLLAVE", {Fields::CSG::CIA_SEGUROS}, true}},
};

// PROLLAVE2 sorts by category and then by name, with TERCERO last to separate equal names within a
// category. ID_TERCERO takes part in neither key.
const TableDef PRO{
    "PRO",
    "Terceros",
    sizeof(PRORecord),
    {
        TARV_FIELD(PRO, ID_TERCERO, Long),
        TARV_FIELD(PRO, TERCERO, Text),
        TARV_FIELD(PRO, NOMBRE, Text),
        TARV_FIELD(PRO, CATEGORIA, Text),
    },
    {
        KeyDef{"PROLLAVE", {Fields::PRO::TERCERO}, true},
        KeyDef{"PROLLAVE2", {Fields::PRO::CATEGORIA, Fields::PRO::NOMBRE, Fields::PRO::TERCERO}, true},
    },
};

// One company can have several rows, one for each DESDE, which is why the key needs both fields.
// DESDE is a Long here, not a Date.
const TableDef CSGVIG{
    "CSGVIG",
    "Totales en vigor por compania de seguros",
    sizeof(CSGVIGRecord),
    {
        TARV_FIELD(CSGVIG, CIA_SEGUROS, Text),
        TARV_FIELD(CSGVIG, DESDE, Long),
        TARV_FIELD(CSGVIG, POLIZAS, Long),
        TARV_FIELD(CSGVIG, EQUIPOS, Long),
        TARV_FIELD(CSGVIG, VALOR, Real),
    },
    {KeyDef{"CSGVIGLLAVE", {Fields::CSGVIG::CIA_SEGUROS, Fields::CSGVIG::DESDE}, true}},
};

#undef TARV_FIELD

// Each link pairs the parent's field first with the child's field second, the order in which
// BrowseClass::addRange unpacks it. Swapping them would index the wrong table.
const RelationDef POL_PMQ{&POL, &PMQ, {{Fields::POL::NRO_POLIZA, Fields::PMQ::NRO_POLIZA}}, OnDelete::Refuse};
const RelationDef MAQ_PMQ{&MAQ, &PMQ, {{Fields::MAQ::NRO_MAQUINA, Fields::PMQ::NRO_MAQUINA}}, OnDelete::Keep};
const RelationDef POL_PIN{&POL, &PIN, {{Fields::POL::NRO_POLIZA, Fields::PIN::NRO_POLIZA}}, OnDelete::Refuse};
// POL is the child here but the parent in POL_PMQ and POL_PIN, so a policy is checked from both
// sides.
const RelationDef TPZ_POL{
    &TPZ, &POL, {{Fields::TPZ::TIPO_POLIZA, Fields::POL::TIPO_POLIZA}}, OnDelete::Refuse};
const RelationDef IND_PIN{&IND, &PIN, {{Fields::IND::INDICE, Fields::PIN::INDICE}}, OnDelete::Refuse};

// The dictionary is built on the first call and shared from then on; the language makes that first
// construction happen once even when threads race. A new table or relation has to be listed here
// as well as defined above, since ThreadTables wires the relations it finds in this object.
const platform::data::Dictionary& dictionary() {
    // Version 2 added the record of changes, version 3 the companies' totals in force.
    static const platform::data::Dictionary whole{
        3,
        {&POL, &TPZ, &IND, &PIN, &PMQ, &MAQ, &CRR, &CSG, &PRO, &CSGVIG},
        {&POL_PMQ, &MAQ_PMQ, &POL_PIN, &TPZ_POL, &IND_PIN},
        "schema_version",
        "audit_trail",
        {&inForceTotals()},
    };
    return whole;
}

} // namespace TARV::Tables
