/*
 * Frames the life of a window: begin() takes over the request left in the globals and prepares the
 * parent, and finish() closes the tables, saves the position and releases the error reporter.
 * Between the two, run() passes calls to other procedures through the rights held in m_security,
 * and window events go through the security keys. begin() and finish() pair up around the
 * procedure name given to the shared error reporter.
 */
#include "zemo/windows/ModuleWindow.h"

#include "libs/tarv/RequestGlobals.h"
#include "platform/services/ErrorClass.h"
#include "platform/services/INIClass.h"
#include "platform/services/TranslatorClass.h"
#include "platform/ui/Window.h"

#include <spdlog/spdlog.h>

namespace ZEMO {

ModuleWindow::ModuleWindow(platform::ui::Window& window, ProcedureLocals& locals,
                           const WindowContext& context, const std::string& procedure,
                           CalledProcedures called)
    : ModuleWindow(window, locals, context, procedure,
                   SecurityKeys(*context.security, procedure, locals.security), std::move(called)) {}

// The initialisers follow the member order: m_security reads m_procedure, since the parameter is
// already moved from by then.
ModuleWindow::ModuleWindow(platform::ui::Window& window, ProcedureLocals& locals,
                           const WindowContext& context, std::string procedure, SecurityKeys keys,
                           CalledProcedures called)
    : WindowManager(window), m_context(context), m_procedure(std::move(procedure)),
      m_security(*context.security, m_procedure, locals.security), m_keys(std::move(keys)),
      m_called(std::move(called)) {}

platform::Response ModuleWindow::run(int number, platform::Request asked) {
    platform::Request const handed = m_security.runRequest(asked);
    WindowManager::run(number, handed);
    // Numbers start at 1: with two procedures, 2 calls m_called[1], while 0 or 3 answers Cancelled
    // and calls nothing.
    if (number < 1 || static_cast<std::size_t>(number) > m_called.size())
        return platform::Response::Cancelled;
    return m_security.runCalled(request, handed, m_called[static_cast<std::size_t>(number) - 1]);
}

platform::Level ModuleWindow::takeWindowEvent() {
    return m_keys.take(event(), WindowManager::takeWindowEvent());
}

platform::Level ModuleWindow::begin(std::string_view firstFieldName) {
    m_context.errors->setProcedureName(m_procedure);
    request = GlobalRequest;
    if (platform::Level level = WindowManager::init(); level != platform::Level::Benign)
        return level;
    firstField = number(firstFieldName);
    vcrRequest = &VCRRequest;
    errors = m_context.errors;
    addItem(m_toolbar);
    // Cleared only after the request was taken above; done earlier, the window would lose the
    // request it was opened with.
    GlobalRequest = platform::Request::None;
    GlobalResponse = platform::Response::None;
    addItem(*m_context.translator);
    return platform::Level::Benign;
}

void ModuleWindow::secureControls(std::span<const std::string_view> controls) {
    m_security.secureControls(window(), controls, request);
}

void ModuleWindow::restorePosition() {
    std::optional<platform::WindowPosition> kept = m_context.settings->Fetch(m_procedure);
    if (kept)
        window().setGeometry({kept->x, kept->y, kept->width, kept->height});
}

platform::Level ModuleWindow::finish(std::span<const TableUse> tables) {
    if (filesOpened)
        closeTables(tables);
    // A window that never opened has no position worth keeping; a failed save is logged and the
    // close goes on.
    if (opened) {
        const platform::ui::Geometry& at = window().geometry();
        auto saved = m_context.settings->Update(m_procedure, {at.x, at.y, at.width, at.height});
        if (!saved)
            spdlog::warn("{}: window position not saved: {}", m_procedure, saved.error().text);
    }
    m_context.errors->clearProcedureName();
    return platform::Level::Benign;
}

int ModuleWindow::number(std::string_view control) const {
    return window().number(control);
}

} // namespace ZEMO
