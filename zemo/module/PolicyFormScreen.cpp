// The policy form.
#include "zemo/module/NotYetBuilt.h"
#include "zemo/module/Procedures.h"

namespace ZEMO {

void QEL010F() {
    notYetBuilt("QEL010F");
}

} // namespace ZEMO
