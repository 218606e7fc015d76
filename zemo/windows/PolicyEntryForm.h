#pragma once

#include "zemo/windows/UpdateForm.h"

#include <functional>

namespace ZEMO {

// QEL011F, "Registro de AEAx por Poliza": one AEAx entry of a policy (table PIN), its policy number,
// its class and a free text of up to 9000 characters. The policy number comes from the list that
// inserts the entry and is not typed here. A class code typed that IND does not hold opens
// `classBrowse` to pick one; the "..." button opens it whatever the entry holds. Run with the view
// request the form opens no browse.
class PolicyEntryForm final : public UpdateForm {
public:
    PolicyEntryForm(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context,
                    std::function<void()> classBrowse);

    using UpdateForm::run;
    // Every number runs the class browse: it is the form's only lookup.
    platform::Response run(int number, platform::Request asked) override;
    platform::Level takeAccepted() override;

    static const FormSetup setup;

private:
    platform::Level takeClassEntry(platform::Level level);
    platform::Level takeClassLookup(platform::Level level);
    // Runs the class browse for selection; when a class is picked its code replaces PIN:INDICE.
    // Returns whether one was.
    bool pickClass();
};

} // namespace ZEMO
