/*
 * Runs a browse window with a parent list and a child list, together with the update forms the
 * lists call, so that tests can drive it. runBrowse opens the views, loads the window from the
 * resources and starts a BrowseWindow on it, whose init connects lists, locators, toolbar and
 * controls. When a list asks for an update, run with a procedure number opens a form over the
 * matching file. Browse and forms share one Tables object, so the record buffers a form edits are
 * the ones the lists use.
 */
#include "BrowseWindow.h"

#include "browseResources.h"
#include "platform/core/FixedText.h"
#include "platform/ui/Control.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;

namespace fixture {

namespace {

// Taking the array by reference keeps its size N, terminator included, so a char[9] gives 9. The
// result points into the field itself, which therefore has to outlive it.
template <std::size_t N> FieldRef text(char (&field)[N]) {
    return {FieldType::Text, field, N};
}

// Links the names used in a window definition to the record buffers, so that controls edit those
// buffers directly. A name that is not listed gives an empty FieldRef. The binder holds the tables
// by reference and must not outlive them.
FieldBinder binderFor(Tables& tables) {
    return [&tables](std::string_view use) -> FieldRef {
        if (use == "PAR:CODE")
            return text(tables.par.CODE);
        if (use == "PAR:NAME")
            return text(tables.par.NAME);
        if (use == "CHI:CODE")
            return text(tables.chi.CODE);
        if (use == "CHI:LINE")
            return text(tables.chi.LINE);
        return {};
    };
}

// The update form of a list: OK writes the record the request asks for, Cancel leaves it.
class RecordForm : public WindowManager {
public:
    RecordForm(Window& window, Request mode, data::FileManager& file) : WindowManager(window), m_file(file) {
        request = mode;
    }

    Level init() override {
        addUpdateFile(m_file);
        okControl = window().number("?OK");
        addItem(window().number("?Cancel"), Response::Cancelled);
        // The list primed the record for an insert already, with its range value.
        return open();
    }

private:
    data::FileManager& m_file;
};

} // namespace

// The numbers follow the addSortOrder calls in init: 1 is by code, 2 by name. If the sheet is not
// found, the list stays in code order.
Level ParentList::resetSort(bool force) {
    const Control* tabs = window().window().control(sheet);
    return setSort(tabs && tabs->selected == nameTab ? 2 : 1, force);
}

// The options are copied, but the tables and views are kept by reference and must outlive the
// window manager.
BrowseWindow::BrowseWindow(Window& window, const BrowseOptions& options, Tables& tables,
                           data::ViewManager& parents, data::ViewManager& children)
    : WindowManager(window), m_options(options), m_tables(tables), m_parents(parents), m_children(children) {}

int BrowseWindow::number(std::string_view name) const {
    return window().number(name);
}

// The order of the steps matters: the base class comes first, and if it fails no list is touched.
// Then the lists are initialised and the window is opened, and after that sort orders, locators
// and columns are added. The withdrawals come last, once the controls they concern have been
// assigned.
Level BrowseWindow::init() {
    request = m_options.request;
    if (Level level = WindowManager::init(); level != Level::Benign)
        return level;
    firstField = number("?BROWSE:1");

    m_upper.selectControl = number("?Select:2");
    m_upper.hideSelect = true;
    // resetSort reads these two numbers to choose the order, so they are set before the list is
    // initialised.
    m_upper.sheet = number("?CURRENTTAB");
    m_upper.nameTab = number("?TAB2");
    (void)m_upper.init(number("?BROWSE:1"), m_parents, m_parentQueue, m_tables.parRelate, *this);
    (void)m_lower.init(number("?LIST"), m_children, m_childQueue, m_tables.chiRelate, *this);
    // A browse opened for viewing gets no update controls on either list; run refuses updates for
    // that request as well.
    if (request != Request::View) {
        m_upper.insertControl = number("?Insert:3");
        m_upper.changeControl = number("?Change:3");
        m_upper.deleteControl = number("?Delete:3");
        m_lower.insertControl = number("?Insert");
        m_lower.changeControl = number("?Change");
        m_lower.deleteControl = number("?Delete");
    }
    (void)open();

    ParRecord& par = m_tables.par;
    ChiRecord& chi = m_tables.chi;
    m_upper.popup().setTranslator(m_translator);
    // Each locator belongs to the sort order added just before it, so the calls go in pairs.
    // Exchanging the two pairs would make resetSort pick the wrong order for a tab.
    m_upper.addSortOrder(PAR.key(ParByCode));
    (void)m_codeLocator.init(number("?PAR:CODE"), text(par.CODE), false, m_upper);
    m_upper.addLocator(m_codeLocator);
    m_upper.addSortOrder(PAR.key(ParByName));
    (void)m_nameLocator.init(number("?PAR:NAME"), text(par.NAME), false, m_upper);
    m_upper.addLocator(m_nameLocator);
    // The column numbers match the order in which runBrowse adds the fields to the view: code is 0
    // and name is 1.
    m_upper.addField(text(par.CODE), 0);
    m_upper.addField(text(par.NAME), 1);

    m_lower.addSortOrder(CHI.key(ChiByCodeLine));
    // Order 1 follows the parent's current record through the relationship, so the children change
    // with the highlighted parent.
    m_lower.addRange(text(chi.CODE), m_tables.chiRelate, m_tables.parRelate);
    (void)m_lineLocator.init(0, text(chi.LINE), false, m_lower);
    m_lower.addLocator(m_lineLocator);
    // The same order limited to one parent by value, stepped by line as well.
    copyToField(m_fixedParent, m_options.fixedParent);
    // A parent given in the options makes ChildList::resetSort choose order 2; an empty one leaves
    // order 1.
    m_lower.fixed = !m_options.fixedParent.empty();
    m_lower.addSortOrder(CHI.key(ChiByCodeLine));
    // The range refers to the member m_fixedParent, not to a local copy, so its value stays
    // available for as long as the window manager lives.
    m_lower.addRange(text(chi.CODE), text(m_fixedParent));
    m_lower.addLocator(m_lineLocator);
    m_lower.addField(text(chi.LINE), 0);
    m_lower.addField(text(chi.TEXTO), 1);

    // These numbers come back as the procedure argument of run, where 1 opens the parent form and
    // any other number the child form.
    m_upper.updateProcedure = 1;
    m_lower.updateProcedure = 2;
    m_upper.setPageRows(m_options.pageRows);
    m_lower.setPageRows(m_options.pageRows);
    m_upper.setCountedRows(m_options.countedRows);
    m_lower.setCountedRows(m_options.countedRows);
    m_toolbar.addTarget(m_upper, number("?Help"));
    m_toolbar.addTarget(m_lower, number("?Help"));
    addItem(m_toolbar);
    (void)setAlerts();

    // Each action is one bit of the mask, so a mask made of Insert and Delete withdraws those two
    // and leaves Change.
    for (ListAction action : {ListAction::Insert, ListAction::Change, ListAction::Delete}) {
        if (m_options.withdrawnUpper & static_cast<std::uint8_t>(action))
            m_upper.withdraw(action);
    }
    if (m_options.killPopup)
        m_upper.popup().kill();
    return Level::Benign;
}

// The name is written before the base class acts on the control, so it is already in the status
// bar while a form started by that control is running. With no matching control the status bar
// keeps its text.
Level BrowseWindow::takeAccepted() {
    if (const Control* control = window().control(accepted()))
        window().setStatus(1, control->name);
    return WindowManager::takeAccepted();
}

// Opens the form for one record and returns its response. If the definition or the window cannot
// be had, the test is marked as failed and the list is told Cancelled, so it does not take the
// record as written.
Response BrowseWindow::run(int procedure, Request mode) {
    if (request == Request::View)
        return Response::Cancelled;
    bool const parent = procedure == 1;
    auto definition = browseResources().window("BRW$BRW001", parent ? "P2$PARFORM" : "P3$CHIFORM");
    if (!definition) {
        ADD_FAILURE() << definition.error().text;
        return Response::Cancelled;
    }
    auto form = Window::open(std::move(definition).value(), binderFor(m_tables));
    if (!form) {
        ADD_FAILURE() << form.error().text;
        return Response::Cancelled;
    }
    // Declared after the form, the manager is destroyed before the window it refers to.
    RecordForm manager(**form, mode, parent ? m_tables.parFile : m_tables.chiFile);
    return manager.run();
}

// Returns None, with a recorded test failure and `current` left as it was, if the window cannot be
// loaded or opened. The tables are declared first because the views and the window refer to them,
// and locals are destroyed in reverse order.
Response runBrowse(data::Database& database, BrowseOptions options, std::shared_ptr<std::string> current) {
    Tables tables(database);
    data::ViewManager parents(tables.parFile);
    parents.addField(0, ParCode);
    parents.addField(0, ParName);
    data::ViewManager children(tables.chiFile);
    children.addField(0, ChiLine);
    children.addField(0, ChiTexto);
    (void)parents.open();
    (void)children.open();

    auto definition = browseResources().window("BRW$BRW001", "P1$BROWSE");
    if (!definition) {
        ADD_FAILURE() << definition.error().text;
        return Response::None;
    }
    auto window = Window::open(std::move(definition).value(), binderFor(tables));
    if (!window) {
        ADD_FAILURE() << window.error().text;
        return Response::None;
    }
    Response response = Response::None;
    {
        // The inner block ends the browse, with its lists and locators, before the parent code is
        // read and the views it refers to are closed.
        BrowseWindow browse(**window, options, tables, parents, children);
        response = browse.run();
    }
    *current = utf8(fieldText(tables.par.CODE));
    (void)parents.close();
    (void)children.close();
    return response;
}

} // namespace fixture
