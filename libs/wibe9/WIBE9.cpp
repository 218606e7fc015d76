#include "libs/wibe9/WIBE9.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Catalog.h"
#include "libs/tarv/RequestGlobals.h"
#include "libs/wibe9/MachineBrowse.h"
#include "platform/ui/Window.h"
#include "wibe9Resources.h"

#include <spdlog/spdlog.h>

namespace WIBE9 {

namespace {

// The lookup's entries edit fields of this thread's record buffers, found by their names.
platform::FieldRef bindField(std::string_view name) {
    auto found = TARV::findField(name);
    return found ? found.value() : platform::FieldRef{};
}

} // namespace

// The library keeps nothing of its own: the lookup reaches MAQ through the dictionary's tables,
// which report through the error reporter the module gave them.
void init(platform::ErrorClass*, platform::INIClass*) {
    spdlog::debug("WIBE9 initialised");
}

void kill() {
    spdlog::debug("WIBE9 shut down");
}

void BRWMAQ() {
    auto definition = wibe9Resources().window("WIBE9$WIBE001", "P1$BRWMAQ");
    if (!definition) {
        spdlog::error("WIBE9:BRWMAQ: {}", definition.error().text);
        GlobalResponse = platform::Response::Cancelled;
        return;
    }
    auto window = platform::ui::Window::open(std::move(definition).value(), bindField);
    if (!window) {
        spdlog::error("WIBE9:BRWMAQ: {}", window.error().text);
        GlobalResponse = platform::Response::Cancelled;
        return;
    }
    // The view lives for one call: its statements are released before the lookup returns.
    platform::data::ViewManager view(Access::MAQ.get());
    MachineBrowse::project(view);
    (void)view.open();
    {
        MachineBrowse browse(**window, view);
        GlobalResponse = browse.run();
    }
    (void)view.close();
}

} // namespace WIBE9
