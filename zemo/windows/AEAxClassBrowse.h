#pragma once

#include "zemo/windows/BrowseWindow.h"

namespace ZEMO {

// QEL020, "Clases de AEAx": the list of AEAx classes (table IND) in code order, with an entry
// locator on the code, maintained through the class form. It is the family's browse with nothing
// of its own; `classForm` is the form it calls as its update procedure 1.
class AEAxClassBrowse final : public BrowseWindow {
public:
    AEAxClassBrowse(platform::ui::Window& window, ProcedureLocals& locals,
                    std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                    const WindowContext& context, std::function<void()> classForm);

    static const BrowseSetup setup;
};

} // namespace ZEMO
