// The queries of policies by expiry date and by broker, with the broker lookup.
#include "zemo/module/NotYetBuilt.h"
#include "zemo/module/Procedures.h"

namespace ZEMO {

void QEL800() {
    notYetBuilt("QEL800");
}

void QEL810() {
    notYetBuilt("QEL810");
}

void QEL025C() {
    notYetBuilt("QEL025C");
}

} // namespace ZEMO
