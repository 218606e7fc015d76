// Policies with the equipment they cover, and the link form with the insured value.
#include "zemo/module/NotYetBuilt.h"
#include "zemo/module/Procedures.h"

namespace ZEMO {

void QEL200() {
    notYetBuilt("QEL200");
}

void QEL201F() {
    notYetBuilt("QEL201F");
}

} // namespace ZEMO
