// Equipment with the policies that cover it, and its link form.
#include "zemo/module/NotYetBuilt.h"
#include "zemo/module/Procedures.h"

namespace ZEMO {

void QEL210() {
    notYetBuilt("QEL210");
}

void QEL210F() {
    notYetBuilt("QEL210F");
}

} // namespace ZEMO
