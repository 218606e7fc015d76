/*
 * Starts the process with no user and no rights: USUARIO is empty and the padded texts are blanks.
 */
#include "libs/tarv/SecurityGlobals.h"

namespace GAX {

char USUARIO[33] = {};
TARV::PaddedText<12> APLICACION;
TARV::PaddedText<4> GRUPO;
TARV::PaddedText<25> PROCESO;
TARV::PaddedText<60> CNFOPCION;
std::uint8_t A_ADI = 0;
std::uint8_t A_MOD = 0;
std::uint8_t A_BOR = 0;
std::uint8_t A_VERONLY = 0;

} // namespace GAX
