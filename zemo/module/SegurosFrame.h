#pragma once

#include "zemo/windows/ModuleWindow.h"

#include <functional>
#include <span>

namespace ZEMO {

// A menu item of the frame that starts a screen: the item's number and the screen's procedure.
struct MenuScreen {
    int item;
    void (*procedure)();
};

// SEGUROS, "Manejo de Polizas de Seguros": the module's application frame. Its menu starts each
// top-level screen on a thread of its own and returns at once, without waiting for it or passing it
// a request; the standard items (printer set-up, exit, help) are the platform's. The frame shows no
// data and checks no access of its own: each screen checks when it opens. It answers Alt+F11 only.
// On opening, its status bar tells how many policies expire within 30 days and how many expired.
class SegurosFrame final : public ModuleWindow {
public:
    // `start` runs a screen's procedure on a new thread; the module's starts it through the
    // platform's screen threads.
    using Starter = std::function<void(void (*procedure)())>;

    SegurosFrame(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context,
                 std::span<const MenuScreen> screens, Starter start);

    platform::Level init() override;
    platform::Level kill() override;
    platform::Level takeAccepted() override;

    // The frame's menu items and the screens they start.
    static std::span<const MenuScreen> menuScreens();

private:
    // Says in the status bar how many policies expire within 30 days and how many have expired.
    void showExpiries();

    std::span<const MenuScreen> m_screens;
    Starter m_start;
};

} // namespace ZEMO
