#include "zemo/module/NotYetBuilt.h"

#include "libs/tarv/RequestGlobals.h"
#include "zemo/module/Procedures.h"

#include <spdlog/spdlog.h>

namespace ZEMO {

void notYetBuilt(const char* procedure) {
    spdlog::info("{}: not yet built, no window opened", procedure);
    GlobalResponse = platform::Response::Cancelled;
}

void QEL010F() {
    notYetBuilt("QEL010F");
}
void QEL015F() {
    notYetBuilt("QEL015F");
}
void QEL015() {
    notYetBuilt("QEL015");
}
void QEL010() {
    notYetBuilt("QEL010");
}
void QEL011F() {
    notYetBuilt("QEL011F");
}
void QEL800() {
    notYetBuilt("QEL800");
}
void QEL030C() {
    notYetBuilt("QEL030C");
}
void QEL815() {
    notYetBuilt("QEL815");
}
void QEL025C() {
    notYetBuilt("QEL025C");
}
void QEL810() {
    notYetBuilt("QEL810");
}
void QEL015C() {
    notYetBuilt("QEL015C");
}
void QEL820() {
    notYetBuilt("QEL820");
}
void QEL210F() {
    notYetBuilt("QEL210F");
}
void QEL210() {
    notYetBuilt("QEL210");
}
void QEL200() {
    notYetBuilt("QEL200");
}
void QEL201F() {
    notYetBuilt("QEL201F");
}

} // namespace ZEMO
