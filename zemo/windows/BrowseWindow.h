#pragma once

#include "platform/core/FieldRef.h"
#include "platform/data/ViewManager.h"
#include "zemo/windows/BrowseList.h"
#include "zemo/windows/BrowseSetup.h"
#include "zemo/windows/ModuleWindow.h"

#include <memory>
#include <span>
#include <vector>

namespace ZEMO {

// The browse family: a window built around one or two lists over views, with sort tabs, locators
// and buttons. A member is its BrowseSetup plus what only it has. Its lists insert, change and
// delete through the window's Run(number, request), which calls the member's forms; run for view,
// the lists offer none of the three and Run calls nothing. Run with the select request, choosing a
// row ends the window completed with that record current on the caller's thread. A maintenance
// browse shows its Insert, Change and Delete buttons and offers the list actions only as the
// user's rights and the control rules allow.
class BrowseWindow : public ModuleWindow {
public:
    // `views` are this thread's views of the lists, in the setup's order.
    BrowseWindow(platform::ui::Window& window, ProcedureLocals& locals,
                 std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                 const WindowContext& context, const BrowseSetup& setup, CalledProcedures forms = {});

    platform::Level init() override;
    platform::Level kill() override;

    BrowseList& list(std::size_t index) { return *m_lists.at(index); }

protected:
    const BrowseSetup& setup() const { return m_setup; }
    // The value the lists' single-value ranges compare with, a variable of the member window that
    // outlives the lists; set before initialisation.
    void setRangeLimit(platform::FieldRef limit) { m_limit = limit; }

private:
    std::vector<ButtonSet> buttonSets() const;

    BrowseSetup m_setup;
    std::span<const std::unique_ptr<platform::data::ViewManager>> m_views;
    ProcedureLocals* m_locals;
    std::vector<std::unique_ptr<BrowseList>> m_lists;
    platform::FieldRef m_limit;
};

} // namespace ZEMO
