// The queries of policies by insurance company and by type, with their lookups.
#include "zemo/module/NotYetBuilt.h"
#include "zemo/module/Procedures.h"

namespace ZEMO {

void QEL815() {
    notYetBuilt("QEL815");
}

void QEL030C() {
    notYetBuilt("QEL030C");
}

void QEL820() {
    notYetBuilt("QEL820");
}

void QEL015C() {
    notYetBuilt("QEL015C");
}

} // namespace ZEMO
