#pragma once

#include <cstddef>
#include <cstdint>

// The record buffers of the security service's tables. Texts are Windows-1252, zero-terminated.
namespace GAX40 {

#pragma pack(push, 1)

// A user: the name signed on with, the group whose rights and rules apply, and the argon2id hash of
// the password (never the password itself).
struct GAXUSURecord {
    char NOMBRE[33];
    char GRUPO[5];
    char CLAVE[128];
};

// The rights of one user (TIPO "U") or group (TIPO "G") on one procedure of an application.
struct GAXDERRecord {
    char APLICACION[13];
    char PROCESO[26];
    char TIPO[2];
    char SUJETO[33];
    std::uint8_t PERMITIDO;
    std::uint8_t A_ADI;
    std::uint8_t A_MOD;
    std::uint8_t A_BOR;
    std::uint8_t A_VERONLY;
};

// Whether the controls of a procedure have rules ("1") or not.
struct GAXSPRRecord {
    char APLICACION[13];
    char PROCESO[26];
    char SPR[2];
};

// The rule of one control of a procedure for one group: SCCNOEJEC then SCCVER.
struct GAXSCCRecord {
    char APLICACION[13];
    char PROCESO[26];
    char CONTROL[42];
    char GRUPO[5];
    char SCCNOEJEC[2];
    char SCCVER[2];
};

// The technical sheet of a procedure of a module of an application.
struct GAXFICRecord {
    char APLICACION[13];
    char MODULO[13];
    char PROCESO[26];
    char TEXTO[8001];
};

#pragma pack(pop)

static_assert(offsetof(GAXUSURecord, CLAVE) == 38);
static_assert(sizeof(GAXUSURecord) == 166);
static_assert(offsetof(GAXDERRecord, PERMITIDO) == 74);
static_assert(sizeof(GAXDERRecord) == 79);
static_assert(sizeof(GAXSPRRecord) == 41);
static_assert(offsetof(GAXSCCRecord, SCCNOEJEC) == 86);
static_assert(sizeof(GAXSCCRecord) == 90);
static_assert(offsetof(GAXFICRecord, TEXTO) == 52);
static_assert(sizeof(GAXFICRecord) == 8053);

} // namespace GAX40
