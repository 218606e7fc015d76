#pragma once

#include "libs/gax40/ControlRule.h"
#include "libs/gax40/SecurityStore.h"
#include "platform/ui/WindowManager.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace GAX40 {

// The security editor: lists a window's secured controls with the rule of each for the group typed
// in the window. Highlighting a control shows its rule in the two rule entries, "Aplicar" gives it the
// rule typed there, and "Guardar" writes the rules of every group edited and turns the procedure's
// rules on (its flag "1"). The rules take effect when a window of the procedure next opens.
class SecurityEditor : public platform::ui::WindowManager {
public:
    SecurityEditor(platform::ui::Window& window, SecurityStore& store, std::string application,
                   std::string procedure, std::vector<std::string> controls);

    platform::Level init() override;
    platform::Level takeAccepted() override;
    platform::Level takeNewSelection() override;

private:
    void chooseGroup();
    void applyRule();
    platform::Level save();
    void showRows();
    void say(std::string text);

    SecurityStore& m_store;
    std::string m_application;
    std::string m_procedure;
    std::vector<std::string> m_controls;
    // The rules of each group looked at, by control in window order; written on saving.
    std::map<std::string, std::vector<ControlRule>> m_rules;
    std::string m_group;
};

// Opens the editor for the procedure in GAX::PROCESO of GAX::APLICACION with the controls of the
// window that asked (its GAXQUEUECTL). It checks itself that the signed-on user may run "GAX045",
// and opens nothing otherwise.
void editSecurity(const std::vector<std::string>& controls);

} // namespace GAX40
