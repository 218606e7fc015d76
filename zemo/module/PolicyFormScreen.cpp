// The policy form.
#include "libs/hunp0/HUNP0.h"
#include "libs/hunp1/HUNP1.h"
#include "moduleResources.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/module/Procedures.h"
#include "zemo/module/Screens.h"
#include "zemo/windows/PolicyForm.h"

namespace ZEMO {

void QEL010F() {
    // The broker is picked among the partners of the brokers' category, the insurance company
    // among all partners, the policy type in the policy types browse.
    enterProcedure<PolicyForm>(
        {"QEL010F", &moduleResources(), "ZEMO$ZEMO004"}, tableField, windowContext(),
        CalledProcedures{[] { HUNP1::SLCPROCATG(HUNP1::brokers); }, &HUNP0::BRWPRO, &QEL015});
}

} // namespace ZEMO
