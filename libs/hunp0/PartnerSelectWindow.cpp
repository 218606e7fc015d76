/*
 * Runs a partner lookup from a setup: selectPartner() opens the window, and the manager's init(),
 * ask() and kill() prepare the list, place it and release the files. The thread's PRO record is
 * shared by the caller, the entries and the list, so the partner asked for is saved in m_asked
 * before the list's first read can replace it.
 */
#include "libs/hunp0/PartnerSelectWindow.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Catalog.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "libs/tarv/Tables.h"
#include "platform/core/FixedText.h"
#include "platform/ui/Window.h"

#include <spdlog/spdlog.h>

namespace HUNP0 {

namespace {

using platform::Level;

// Where this thread's PRO record holds field `field`.
platform::FieldRef partnerField(std::size_t field) {
    const platform::data::FieldDef& def = TARV::Tables::PRO.field(field);
    return {def.type, reinterpret_cast<unsigned char*>(&PRO) + def.offset, def.size};
}

// Binds the window's entries to this thread's PRO record.
platform::FieldRef bindField(std::string_view name) {
    // A name the catalogue does not know yields an empty FieldRef, not an error.
    auto found = TARV::findField(name);
    return found ? found.value() : platform::FieldRef{};
}

platform::Result<std::unique_ptr<platform::ui::Window>> openWindow(const PartnerSelectSetup& setup) {
    auto definition = setup.resources->window(setup.resource, "P1$QUICKWINDOW");
    if (!definition)
        return definition.error();
    return platform::ui::Window::open(std::move(definition).value(), bindField);
}

} // namespace

PartnerSelectWindow::PartnerSelectWindow(platform::ui::Window& window, const PartnerSelectSetup& setup)
    : WindowManager(window), m_setup(setup), m_view(Access::PRO.get()) {
    // View columns are added in the setup's order, the same order in which init() numbers the
    // list's columns.
    for (std::size_t field : m_setup.columns)
        m_view.addField(0, field);
    // The category is copied into a member because the range set in init() refers to these bytes
    // by address.
    platform::copyToField(std::span<char>(m_category), m_setup.category);
}

Level PartnerSelectWindow::init() {
    // The request has to be taken before GlobalRequest is cleared below.
    request = GlobalRequest;
    if (Level level = WindowManager::init(); level != Level::Benign)
        return level;
    GlobalRequest = platform::Request::None;
    GlobalResponse = platform::Response::None;
    firstField = window().number("?List");
    addItem(window().number("?Cancel"), platform::Response::Cancelled);

    if (Level level = Relate::PRO->open(); level != Level::Benign)
        return level;
    // Set only once PRO has opened, so that kill() does not close a table this window failed to
    // open.
    filesOpened = true;
    if (Level level = m_view.open(); level != Level::Benign)
        return level;

    m_list.selectControl = window().number("?Select");
    m_list.hideSelect = true;
    (void)m_list.init(window().number("?List"), m_view, m_queue, Relate::PRO.get(), *this);
    (void)open();

    m_list.addSortOrder(*m_setup.order);
    if (!m_setup.category.empty())
        m_list.addRange(partnerField(Fields::PRO::CATEGORIA),
                        {platform::FieldType::Text, m_category.data(), m_category.size()});
    (void)m_locator.init(window().number(m_setup.locatorControl), partnerField(m_setup.locatorField), false,
                         m_list);
    m_list.addLocator(m_locator);
    for (std::size_t column = 0; column < m_setup.columns.size(); ++column)
        m_list.addField(partnerField(m_setup.columns[column]), column);
    (void)setAlerts();
    // This has to come before ask(), whose first read makes another row current in PRO.
    findAskedPartner();
    return Level::Benign;
}

void PartnerSelectWindow::findAskedPartner() {
    // A copy of the code is needed, since clearing PRO after a failed fetch would wipe the
    // original.
    std::string const code(platform::fieldText(PRO.TERCERO));
    if (Access::PRO->fetch(Keys::PRO::PROLLAVE) != Level::Benign) {
        PRO = {};
        platform::copyToField(PRO.TERCERO, code);
    }
    // The whole record is kept, not just its code, so that an order on other fields, such as
    // category and name, finds their values too.
    m_asked = PRO;
}

Level PartnerSelectWindow::ask() {
    // The first page is read with the order, and its first row becomes current; the list then
    // moves to the partner asked for.
    (void)m_list.setSort(1, false); // a failed read was reported by the list
    // Undoes the change of current row made by setSort(). With a blank code there is nothing to
    // look for, and the list stays on its first page.
    PRO = m_asked;
    if (!platform::fieldText(PRO.TERCERO).empty())
        m_list.locate(partnerField(Fields::PRO::TERCERO));
    return WindowManager::ask();
}

Level PartnerSelectWindow::kill() {
    // When the base class does not answer Benign, the view and PRO are left open.
    if (Level level = WindowManager::kill(); level != Level::Benign)
        return level;
    (void)m_view.close();
    if (filesOpened)
        (void)Relate::PRO->close();
    return Level::Benign;
}

void selectPartner(const PartnerSelectSetup& setup) {
    auto window = openWindow(setup);
    if (!window) {
        spdlog::error("{}: {}", setup.name, window.error().text);
        GlobalResponse = platform::Response::Cancelled;
        return;
    }
    // The lookup refers to the window that the local result owns. Being declared later, it is
    // destroyed first, so the window outlives it.
    PartnerSelectWindow lookup(**window, setup);
    GlobalResponse = lookup.run();
}

} // namespace HUNP0
