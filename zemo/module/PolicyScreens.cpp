// The policies browse and the form of a policy's AEAx entries.
#include "zemo/module/NotYetBuilt.h"
#include "zemo/module/Procedures.h"

namespace ZEMO {

void QEL010() {
    notYetBuilt("QEL010");
}

void QEL011F() {
    notYetBuilt("QEL011F");
}

} // namespace ZEMO
