/*
 * Runs the machine list: init() opens MAQ, binds the list to the view and sets its one order and
 * locator, and kill() closes what init() opened. The caller projects the view through project()
 * beforehand, since the list's fields must match it.
 */
#include "libs/wibe9/MachineBrowse.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Catalog.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/RequestGlobals.h"
#include "platform/ui/Window.h"

namespace WIBE9 {

using platform::Level;

namespace {

platform::FieldRef field(std::string_view name) {
    auto found = TARV::findField(name);
    return found ? found.value() : platform::FieldRef{};
}

} // namespace

MachineBrowse::MachineBrowse(platform::ui::Window& window, platform::data::ViewManager& view)
    : WindowManager(window), m_view(&view) {}

void MachineBrowse::project(platform::data::ViewManager& view) {
    view.addField(0, Fields::MAQ::NRO_MAQUINA);
    view.addField(0, Fields::MAQ::DESCRIPCION);
    view.addField(0, Fields::MAQ::AREA);
}

Level MachineBrowse::init() {
    // The request is taken before the global is cleared below, and before the list is set up,
    // which asks whether the window is selecting.
    request = GlobalRequest;
    if (Level level = WindowManager::init(); level != Level::Benign)
        return level;
    GlobalRequest = platform::Request::None;
    GlobalResponse = platform::Response::None;
    firstField = window().number("?BROWSE:1");
    addItem(window().number("?Cancel"), platform::Response::Cancelled);

    if (Level level = Relate::MAQ->open(); level != Level::Benign)
        return level;
    // Set only after a successful open, so kill() does not close a table that init() failed to
    // open.
    filesOpened = true;

    // Both must be set before m_list.init(), which hides the button there when nothing is being
    // selected.
    m_list.selectControl = window().number("?Select");
    m_list.hideSelect = true;
    (void)m_list.init(window().number("?BROWSE:1"), *m_view, m_queue, Relate::MAQ.get(), *this);
    (void)open();

    m_list.addSortOrder(Keys::MAQ::MAQLLAVE);
    (void)m_locator.init(window().number("?MAQ:NRO_MAQUINA"), field("MAQ:NRO_MAQUINA"), false, m_list);
    m_list.addLocator(m_locator);
    // Row values 0, 1 and 2 follow the order of project(); changing one order means changing the
    // other.
    for (std::size_t value = 0; std::string_view name : {"MAQ:NRO_MAQUINA", "MAQ:DESCRIPCION", "MAQ:AREA"})
        m_list.addField(field(name), value++);
    (void)setAlerts();
    return Level::Benign;
}

Level MachineBrowse::kill() {
    if (Level level = WindowManager::kill(); level != Level::Benign)
        return level;
    if (filesOpened)
        (void)Relate::MAQ->close();
    return Level::Benign;
}

} // namespace WIBE9
