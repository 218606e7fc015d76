/*
 * Builds the context that windows receive and holds the entries for the application frame and the
 * AEAx class screens. SEGUROS gives its frame startScreen, which runs a chosen procedure on a new
 * thread; a procedure started that way builds its own context there.
 */
#include "zemo/module/Screens.h"

#include "moduleResources.h"
#include "platform/ui/ScreenThread.h"
#include "zemo/data/ListViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/Module.h"
#include "zemo/module/Procedures.h"
#include "zemo/module/SegurosFrame.h"
#include "zemo/security/Gax40Service.h"
#include "zemo/windows/AEAxClassBrowse.h"
#include "zemo/windows/AEAxClassForm.h"

#include <spdlog/spdlog.h>

namespace ZEMO {

namespace {

// One service for the windows of all threads, made when windowContext() first runs.
Gax40Service& securityService() {
    static Gax40Service service;
    return service;
}

BrowseViews<platform::data::ViewManager>& classViews() {
    static BrowseViews<platform::data::ViewManager> views(classListViews);
    return views;
}

// A screen the frame's menu starts: on a thread of its own, showing its windows on the frame's
// display. The frame keeps no hold on it.
void startScreen(void (*procedure)()) {
    auto started = platform::ui::ScreenThread::start(procedure);
    if (!started) {
        // A failed start is only logged, and control goes back to the frame.
        spdlog::error("Seguros: the screen could not be started: {}", started.error().text);
        return;
    }
    started->detach();
}

} // namespace

// Read from the module at each call, so windows entered after ZEMO:INIT get the host's reporter
// and settings, while a context built earlier keeps the old pointers.
WindowContext windowContext() {
    Module& module = Module::loaded();
    return {&module.errors(), &module.settings(), &module.translator(), &securityService(), &QEL900};
}

void QEL020F() {
    enterProcedure<AEAxClassForm>({"QEL020F", &moduleResources(), "ZEMO$ZEMO001"}, tableField,
                                  windowContext());
}

void QEL020() {
    enterBrowse<AEAxClassBrowse>({"QEL020", &moduleResources(), "ZEMO$ZEMO002", "P1$QUICKWINDOW", 1},
                                 tableField, classViews(), windowContext(), &QEL020F);
}

// Names its window explicitly, since the default is "P1$QUICKWINDOW".
void SEGUROS() {
    enterProcedure<SegurosFrame>({"SEGUROS", &moduleResources(), "ZEMO$ZEMO003", "P1$APPFRAME"}, tableField,
                                 windowContext(), SegurosFrame::menuScreens(), startScreen);
}

} // namespace ZEMO
