#pragma once

#include "zemo/windows/UpdateForm.h"

namespace ZEMO {

// QEL020F, "Registro de Clases de AEAx": one AEAx class (table IND), its code and description. It
// is the family's form with nothing of its own.
class AEAxClassForm final : public UpdateForm {
public:
    AEAxClassForm(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context);

    static const FormSetup setup;
};

} // namespace ZEMO
