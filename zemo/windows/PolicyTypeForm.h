#pragma once

#include "zemo/windows/UpdateForm.h"

namespace ZEMO {

// QEL015F, "Registro de Tipos de Polizas": one policy type (table TPZ), its code and description.
// Unlike the other forms it keeps its caption and shows what it is doing in the second section of
// its status bar.
class PolicyTypeForm final : public UpdateForm {
public:
    PolicyTypeForm(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context);

    static const FormSetup setup;
};

} // namespace ZEMO
