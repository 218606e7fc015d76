/*
 * Runs a browse from its BrowseSetup: the constructor creates the lists, init binds them to their
 * tables, views and controls, and kill closes down. Checks come first in init, which returns at
 * once if starting, access or opening the tables gives a level other than Benign. Lists are
 * initialised before the window opens and receive their orders and fields afterwards. In a
 * maintenance browse, the buttons are secured before the list actions.
 */
#include "zemo/windows/BrowseWindow.h"

#include "libs/tarv/Access.h"
#include "platform/services/TranslatorClass.h"
#include "platform/ui/Window.h"

namespace ZEMO {

using platform::Level;
using platform::Request;

BrowseWindow::BrowseWindow(platform::ui::Window& window, ProcedureLocals& locals,
                           std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                           const WindowContext& context, const BrowseSetup& setup, CalledProcedures forms)
    : ModuleWindow(window, locals, context, std::string(setup.procedure), std::move(forms)), m_setup(setup),
      m_views(views), m_locals(&locals) {
    // The lists' options are set before their initialisation, as the family's steps expect.
    for (const ListSetup& list : m_setup.lists)
        m_lists.push_back(std::make_unique<BrowseList>(list));
}

std::vector<ButtonSet> BrowseWindow::buttonSets() const {
    std::vector<ButtonSet> sets;
    for (const ListSetup& list : m_setup.lists) {
        // The insert name alone decides whether a list has buttons, here and in init, so a set
        // without it is ignored.
        if (!list.buttons.insert.empty())
            sets.push_back(list.buttons);
    }
    return sets;
}

Level BrowseWindow::init() {
    if (Level level = begin(m_setup.firstField); level != Level::Benign)
        return level;
    if (Level level = checkAccess(); level != Level::Benign)
        return level;
    addItem(number(m_setup.closeControl), platform::Response::Cancelled);

    if (Level level = openTables(m_setup.tables); level != Level::Benign)
        return level;
    useTables(m_setup.usedFiles);
    filesOpened = true;

    // One index serves the lists, the views and the locals' lists, so the caller must supply an
    // entry of each, in the setup's order.
    for (std::size_t index = 0; index < m_lists.size(); ++index) {
        BrowseList& list = *m_lists[index];
        const ListSetup& values = list.setup();
        if (!values.select.empty())
            list.selectControl = number(values.select);
        list.hideSelect = values.hideSelect;
        (void)list.init(number(values.control), *m_views[index], m_locals->lists.at(index),
                        TARV::relationManager(values.table), *this);
        // The lists a maintenance browse writes through offer the record of their changes.
        if (m_setup.maintenance && !values.buttons.insert.empty())
            list.offerHistoryThrough(context().history);
        if (request != Request::View && !values.buttons.insert.empty()) {
            list.insertControl = number(values.buttons.insert);
            list.changeControl = number(values.buttons.change);
            list.deleteControl = number(values.buttons.remove);
        }
    }

    (void)open();
    armEditorKey();
    std::vector<ButtonSet> const sets = buttonSets();
    if (m_setup.maintenance)
        rights().secureButtons(window(), sets);
    secureControls(m_setup.secured);
    armSheetKey();

    for (const std::unique_ptr<BrowseList>& list : m_lists) {
        list->popup().setTranslator(*context().translator);
        // The limit reference is handed over here. Setting another one later does not reach the
        // ranges, but changing the variable it refers to does.
        list->addOrdersAndFields(m_limit);
    }
    restorePosition();
    for (const std::unique_ptr<BrowseList>& list : m_lists) {
        list->updateProcedure = list->setup().updateProcedure;
        toolbar().addTarget(*list, number(m_setup.helpControl));
    }
    (void)setAlerts();

    if (m_setup.maintenance) {
        std::vector<SecuredList*> secured;
        for (const std::unique_ptr<BrowseList>& list : m_lists)
            secured.push_back(list.get());
        rights().secureListActions(window(), sets, secured);
    }
    return Level::Benign;
}

Level BrowseWindow::kill() {
    // finish runs only after the base class has closed with Benign; on another level the tables
    // are not handed to it.
    if (Level level = ModuleWindow::kill(); level != Level::Benign)
        return level;
    return finish(m_setup.tables);
}

} // namespace ZEMO
