#pragma once

#include "platform/browse/ToolbarClass.h"
#include "platform/core/Requests.h"
#include "platform/ui/WindowManager.h"
#include "zemo/data/TableUse.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/security/SecurityKeys.h"
#include "zemo/security/WindowSecurity.h"
#include "zemo/windows/WindowContext.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZEMO {

// The procedures a window calls through Run(number, request), number 1 first. Each takes its
// request from GlobalRequest and leaves its response in GlobalResponse, on the caller's thread.
using CalledProcedures = std::vector<std::function<void()>>;

// What every window of the module shares, whatever its family: its procedure name for the error
// reporter, the security service and the settings file; the opening steps (procedure name, request,
// first field, navigation request, error reporter, toolbar, clearing the request globals,
// translator); the access check and the rights it gives; the window position kept in the settings;
// the two security keys; and the run-procedure operation, which hands a called form or lookup the
// view request when the user has no rights and calls nothing while the window itself only views.
class ModuleWindow : public platform::ui::WindowManager {
public:
    ModuleWindow(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context,
                 const std::string& procedure, CalledProcedures called = {});

    using WindowManager::run;
    platform::Response run(int number, platform::Request request) override;
    platform::Level takeWindowEvent() override;

    const std::string& procedure() const { return m_procedure; }
    const WindowSecurity& security() const { return m_security; }

protected:
    // The frame: no access check, the sheet key only.
    ModuleWindow(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context,
                 std::string procedure, SecurityKeys keys, CalledProcedures called);

    // The first steps of every initialisation: tells the error reporter the procedure name, takes
    // the request from GlobalRequest, runs the parent initialisation (returning its level if not
    // benign), then sets the first field, the navigation request and the error reporter, adds the
    // toolbar, clears GlobalRequest and GlobalResponse and adds the translator.
    platform::Level begin(std::string_view firstField);
    // The access check under the procedure name; fatal when the user may not run the window.
    platform::Level checkAccess() { return m_security.checkAccess(); }
    // Control security over the window's secured controls, in order.
    void secureControls(std::span<const std::string_view> controls);
    void armEditorKey() const { m_keys.armEditorKey(window()); }
    void armSheetKey() const { m_keys.armSheetKey(window()); }
    void restorePosition();
    // The closing steps after the parent's: closes `tables` if the window opened them, saves the
    // window position if it was opened and clears the procedure name of the error reporter.
    platform::Level finish(std::span<const TableUse> tables);

    int number(std::string_view control) const;
    const WindowContext& context() const { return m_context; }
    WindowSecurity& rights() { return m_security; }
    platform::browse::ToolbarClass& toolbar() { return m_toolbar; }

private:
    WindowContext m_context;
    std::string m_procedure;
    WindowSecurity m_security;
    SecurityKeys m_keys;
    CalledProcedures m_called;
    platform::browse::ToolbarClass m_toolbar;
};

} // namespace ZEMO
