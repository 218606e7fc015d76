#pragma once

#include "platform/browse/BrowseClass.h"
#include "platform/browse/EntryLocatorClass.h"
#include "platform/browse/ListQueue.h"
#include "platform/data/ViewManager.h"
#include "platform/ui/WindowManager.h"

namespace WIBE9 {

// The equipment lookup: every machine (table MAQ) in number order, with a locator on the number.
// Run with the select request, "Seleccionar", Enter or a double-click end it completed with the
// highlighted machine as this thread's current MAQ record; "Cancelar" or closing end it cancelled.
class MachineBrowse final : public platform::ui::WindowManager {
public:
    MachineBrowse(platform::ui::Window& window, platform::data::ViewManager& view);

    platform::Level init() override;
    platform::Level kill() override;

    // The view it lists: MAQ's number, description and area, in the list's row order.
    static void project(platform::data::ViewManager& view);

private:
    platform::data::ViewManager* m_view;
    platform::browse::ListQueue m_queue;
    platform::browse::BrowseClass m_list;
    platform::browse::EntryLocatorClass m_locator;
};

} // namespace WIBE9
