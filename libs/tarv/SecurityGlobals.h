#pragma once

#include "libs/tarv/PaddedText.h"

#include <cstdint>

// Who is signed on and what they may do, once per process (a session process serves one user).
// The security service fills them at sign-on and on each access check; windows on any thread read
// them and write PROCESO. Texts are Windows-1252.
namespace GAX {

// The signed-on user, zero-terminated.
extern char USUARIO[33];
// The application code, the user's group, the procedure being checked and the configured option.
extern TARV::PaddedText<12> APLICACION;
extern TARV::PaddedText<4> GRUPO;
extern TARV::PaddedText<25> PROCESO;
extern TARV::PaddedText<60> CNFOPCION;
// The user's rights on the procedure last checked: add, change, delete, view only. Non-zero grants.
extern std::uint8_t A_ADI;
extern std::uint8_t A_MOD;
extern std::uint8_t A_BOR;
extern std::uint8_t A_VERONLY;

} // namespace GAX
