// The policy type screens: the list and its form.
#include "zemo/module/NotYetBuilt.h"
#include "zemo/module/Procedures.h"

namespace ZEMO {

void QEL015() {
    notYetBuilt("QEL015");
}

void QEL015F() {
    notYetBuilt("QEL015F");
}

} // namespace ZEMO
