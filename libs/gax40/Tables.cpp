/*
 * Describes five tables as constant data: each definition lists its fields, measured from a record
 * struct, and then its keys, which pick fields by their position in that list. dictionary() hands
 * out pointers to these definitions rather than copies. Because keys go by position, inserting or
 * reordering fields means revisiting the keys of that table.
 */
#include "libs/gax40/Tables.h"

#include "libs/gax40/Records.h"

#include <cstddef>

namespace GAX40::Tables {

using platform::FieldType;
using platform::data::FieldDef;
using platform::data::KeyDef;
using platform::data::TableDef;

// A field of record R: its place and width come from the record struct, so the definition cannot
// drift from the buffer.
#define GAX40_FIELD(R, NAME, TYPE, NUMBER)                                                                   \
    FieldDef {                                                                                               \
#NAME, FieldType::TYPE, offsetof(R, NAME), sizeof(R::NAME), NUMBER                                   \
    }

// Key parts count from 0 in the field list, while the number closing each field counts from 1. So
// {1, 0} means GRUPO, then NOMBRE, which keeps the users of one group together.
const TableDef GAXUSU{
    "GAXUSU",
    "Usuarios",
    sizeof(GAXUSURecord),
    {
        GAX40_FIELD(GAXUSURecord, NOMBRE, Text, 1),
        GAX40_FIELD(GAXUSURecord, GRUPO, Text, 2),
        GAX40_FIELD(GAXUSURecord, CLAVE, Text, 3),
    },
    {
        KeyDef{"GAXUSULLAVE", {0}, true},
        KeyDef{"GAXUSULLAVE1", {1, 0}, true},
    },
};

// The key takes the first four fields and leaves the Byte fields out. A field inserted before
// SUJETO would change what {0, 1, 2, 3} selects.
const TableDef GAXDER{
    "GAXDER",
    "Derechos por procedimiento",
    sizeof(GAXDERRecord),
    {
        GAX40_FIELD(GAXDERRecord, APLICACION, Text, 1),
        GAX40_FIELD(GAXDERRecord, PROCESO, Text, 2),
        GAX40_FIELD(GAXDERRecord, TIPO, Text, 3),
        GAX40_FIELD(GAXDERRecord, SUJETO, Text, 4),
        GAX40_FIELD(GAXDERRecord, PERMITIDO, Byte, 5),
        GAX40_FIELD(GAXDERRecord, A_ADI, Byte, 6),
        GAX40_FIELD(GAXDERRecord, A_MOD, Byte, 7),
        GAX40_FIELD(GAXDERRecord, A_BOR, Byte, 8),
        GAX40_FIELD(GAXDERRecord, A_VERONLY, Byte, 9),
    },
    {KeyDef{"GAXDERLLAVE", {0, 1, 2, 3}, true}},
};

const TableDef GAXSPR{
    "GAXSPR",
    "Seguridad de controles por procedimiento",
    sizeof(GAXSPRRecord),
    {
        GAX40_FIELD(GAXSPRRecord, APLICACION, Text, 1),
        GAX40_FIELD(GAXSPRRecord, PROCESO, Text, 2),
        GAX40_FIELD(GAXSPRRecord, SPR, Text, 3),
    },
    {KeyDef{"GAXSPRLLAVE", {0, 1}, true}},
};

const TableDef GAXSCC{
    "GAXSCC",
    "Reglas de controles por grupo",
    sizeof(GAXSCCRecord),
    {
        GAX40_FIELD(GAXSCCRecord, APLICACION, Text, 1),
        GAX40_FIELD(GAXSCCRecord, PROCESO, Text, 2),
        GAX40_FIELD(GAXSCCRecord, CONTROL, Text, 3),
        GAX40_FIELD(GAXSCCRecord, GRUPO, Text, 4),
        GAX40_FIELD(GAXSCCRecord, SCCNOEJEC, Text, 5),
        GAX40_FIELD(GAXSCCRecord, SCCVER, Text, 6),
    },
    {KeyDef{"GAXSCCLLAVE", {0, 1, 2, 3}, true}},
};

const TableDef GAXFIC{
    "GAXFIC",
    "Fichas tecnicas",
    sizeof(GAXFICRecord),
    {
        GAX40_FIELD(GAXFICRecord, APLICACION, Text, 1),
        GAX40_FIELD(GAXFICRecord, MODULO, Text, 2),
        GAX40_FIELD(GAXFICRecord, PROCESO, Text, 3),
        GAX40_FIELD(GAXFICRecord, TEXTO, Text, 4),
    },
    {KeyDef{"GAXFICLLAVE", {0, 1, 2}, true}},
};

#undef GAX40_FIELD

const platform::data::Dictionary& dictionary() {
    // Built on the first call, which C++ makes thread-safe, and shared by later calls. A table
    // defined above must also be listed here to be part of the dictionary.
    static const platform::data::Dictionary tables{
        1, {&GAXUSU, &GAXDER, &GAXSPR, &GAXSCC, &GAXFIC}, {}, "GAXVERSION"};
    return tables;
}

} // namespace GAX40::Tables
