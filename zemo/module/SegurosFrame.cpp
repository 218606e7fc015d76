#include "zemo/module/SegurosFrame.h"

#include "libs/tarv/Access.h"
#include "platform/core/Dates.h"
#include "platform/data/FileManager.h"
#include "platform/ui/Window.h"
#include "zemo/data/ReportViews.h"
#include "zemo/module/Procedures.h"

namespace ZEMO {

namespace {

constexpr MenuScreen screens[] = {
    {-5, &QEL200},  // "&Polizas por Equipo"
    {-6, &QEL210},  // "&Equipos por Poliza"
    {-8, &QEL800},  // "Polizas por &Fecha de Vencimiento"
    {-9, &QEL810},  // "Polizas por &Corredor"
    {-10, &QEL815}, // "Polizas por Compa&ñia de Seguros"
    {-11, &QEL820}, // "Polizas por &Tipo"
    {-14, &QEL010}, // "&Polizas"
    {-15, &QEL015}, // "&Tipos de Polizas"
    {-16, &QEL020}, // "&Clases de AEAx"
    // The reports, defined after every other item so that those keep their numbers.
    {-21, &QEL830}, // "&Vencimientos"
    {-22, &QEL840}, // "Equipos &sin Cobertura"
    {-23, &QEL850}, // "Equipos con &Doble Cobertura"
    {-24, &QEL860}, // "Valor &Asegurado"
};

// The frame's name for the error reporter, the settings file and the technical sheet.
constexpr const char* frameName = "Seguros";

} // namespace

std::span<const MenuScreen> SegurosFrame::menuScreens() {
    return screens;
}

SegurosFrame::SegurosFrame(platform::ui::Window& window, ProcedureLocals& locals,
                           const WindowContext& context, std::span<const MenuScreen> menu, Starter start)
    : ModuleWindow(window, locals, context, frameName, SecurityKeys::frame(*context.security), {}),
      m_screens(menu), m_start(std::move(start)) {}

platform::Level SegurosFrame::init() {
    if (platform::Level level = begin({}); level != platform::Level::Benign)
        return level;
    (void)open();
    armSheetKey();
    restorePosition();
    (void)setAlerts();
    showExpiries();
    return platform::Level::Benign;
}

void SegurosFrame::showExpiries() {
    // A count that cannot be read is reported by the table and leaves the status bar as it was;
    // the frame opens all the same.
    auto counts = countExpiries(platform::today());
    if (!counts) {
        (void)Access::POL->report(counts.error());
        return;
    }
    window().setStatus(1, expirySummary(counts.value()));
}

platform::Level SegurosFrame::takeAccepted() {
    for (const MenuScreen& screen : m_screens) {
        if (screen.item == accepted())
            m_start(screen.procedure);
    }
    return ModuleWindow::takeAccepted();
}

platform::Level SegurosFrame::kill() {
    if (platform::Level level = ModuleWindow::kill(); level != platform::Level::Benign)
        return level;
    return finish({});
}

} // namespace ZEMO
