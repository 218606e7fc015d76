#pragma once

#include "zemo/windows/BrowseWindow.h"

namespace ZEMO {

// QEL015, "Tipos de Polizas": every policy type (table TPZ) in code order, with an entry locator
// on the code, maintained through the policy type form. The policy form also runs it with the
// select request to choose a policy's type, which is then the current TPZ record of its thread.
// `typeForm` is the form it calls as its update procedure 1.
class PolicyTypeBrowse final : public BrowseWindow {
public:
    PolicyTypeBrowse(platform::ui::Window& window, ProcedureLocals& locals,
                     std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                     const WindowContext& context, std::function<void()> typeForm);

    static const BrowseSetup setup;
};

} // namespace ZEMO
