#pragma once

#include "zemo/module/ProcedureTable.h"

// The exported procedures as C++ functions, each named after its exported name with the colon
// turned into an underscore. A window procedure takes its request from this thread's GlobalRequest
// and leaves its response in GlobalResponse.
namespace ZEMO {

void ZEMO_INIT(platform::ErrorClass* errors, platform::INIClass* settings);
void ZEMO_KILL();

void QEL020F();
void QEL020();
void SEGUROS();
void QEL010F();
void QEL015F();
void QEL015();
void QEL010();
void QEL011F();
void QEL800();
void QEL030C();
void QEL815();
void QEL025C();
void QEL810();
void QEL015C();
void QEL820();
void QEL210F();
void QEL210();
void QEL200();
void QEL201F();
// The reports of the "&Informes" menu.
void QEL830();
void QEL840();
void QEL850();
void QEL860();

} // namespace ZEMO
