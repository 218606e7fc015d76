#pragma once

#include "libs/tarv/RequestGlobals.h"
#include "platform/core/Requests.h"
#include "platform/ui/ResourceSet.h"
#include "platform/ui/Window.h"
#include "zemo/module/BrowseViews.h"
#include "zemo/module/ListQueue.h"
#include "zemo/module/SecurityQueues.h"

#include <cstddef>
#include <memory>
#include <spdlog/spdlog.h>
#include <string_view>
#include <utility>
#include <vector>

namespace ZEMO {

// What the entry frame needs to know of one window procedure.
struct ProcedureSpec {
    std::string_view name;                      // "QEL020", for the log
    const platform::ui::ResourceSet* resources; // where its window definition is embedded
    std::string_view resource;                  // "ZEMO$ZEMO002"
    std::string_view window = "P1$QUICKWINDOW"; // the window inside the resource
    std::size_t lists = 0;                      // a browse's lists, one queue each
};

// What a procedure allocates for one run of its window and frees when it returns: the queues of
// the control-level security and one queue per list, all empty to begin with.
struct ProcedureLocals {
    explicit ProcedureLocals(std::size_t listCount) : lists(listCount) {}

    SecurityQueues security;
    std::vector<ListQueue> lists;
};

// The frame every window procedure runs in. It allocates the local queues, opens the window
// definition binding each entry control to the field `binder` finds for it, builds the window object
// `WindowObject(window, locals, args...)` (which owns its list objects and locators), runs it,
// leaves the result in this thread's GlobalResponse and frees everything in reverse order. A
// definition that is missing or does not open is a fault of the build: it is logged, no window
// opens and the response is cancelled.
template <typename WindowObject, typename... Args>
void enterProcedure(const ProcedureSpec& spec, const platform::ui::FieldBinder& binder, Args&&... args) {
    auto locals = std::make_unique<ProcedureLocals>(spec.lists);

    auto definition = spec.resources->window(spec.resource, spec.window);
    if (!definition) {
        spdlog::error("{}: {}", spec.name, definition.error().text);
        GlobalResponse = platform::Response::Cancelled;
        return;
    }
    auto window = platform::ui::Window::open(std::move(definition).value(), binder);
    if (!window) {
        spdlog::error("{}: {}", spec.name, window.error().text);
        GlobalResponse = platform::Response::Cancelled;
        return;
    }

    auto object = std::make_unique<WindowObject>(**window, *locals, std::forward<Args>(args)...);
    GlobalResponse = object->run();

    object.reset();
    window->reset();
    locals.reset();
}

// The frame of a browse: binds the browse's list views on this thread the first time it runs here
// (they stay bound for later runs and are closed when the thread ends) and hands them to the window
// object after the locals.
template <typename WindowObject, ListView View, typename... Args>
void enterBrowse(const ProcedureSpec& spec, const platform::ui::FieldBinder& binder, BrowseViews<View>& views,
                 Args&&... args) {
    std::span<const std::unique_ptr<View>> bound = views.bind();
    enterProcedure<WindowObject>(spec, binder, bound, std::forward<Args>(args)...);
}

} // namespace ZEMO
