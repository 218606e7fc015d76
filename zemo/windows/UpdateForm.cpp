/*
 * Takes one record through a form, with the request deciding which path is followed.
 * Initialization checks access, opens the tables, sets the completion actions and prepares the
 * record before the window opens; a step that fails there returns early. The two paths split on
 * one condition, a view outside batch processing, which is tested both at initialization and when
 * OK is accepted and must stay the same in both places.
 */
#include "zemo/windows/UpdateForm.h"

#include "libs/tarv/Access.h"
#include "platform/services/TranslatorClass.h"
#include "platform/ui/Window.h"

namespace ZEMO {

using platform::Level;
using platform::Request;
using platform::ui::CompletionAction;

UpdateForm::UpdateForm(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context,
                       const FormSetup& setup, CalledProcedures lookups)
    : ModuleWindow(window, locals, context, std::string(setup.procedure), std::move(lookups)),
      m_setup(setup) {}

std::string_view UpdateForm::actionMessage() const {
    // A request without a case here, such as a delete, gives an empty text, which ask then sets
    // without translating it.
    switch (request) {
    case Request::View:
        return m_setup.messages.view;
    case Request::Insert:
        return m_setup.messages.insert;
    case Request::Change:
        return m_setup.messages.change;
    default:
        return {};
    }
}

Level UpdateForm::ask() {
    std::string message(actionMessage());
    if (!message.empty() && context().translator)
        message = context().translator->translate(message);
    // Section 0 stands for the window's caption; another number names the status section that
    // receives the text.
    if (m_setup.messages.statusSection == 0)
        window().setCaption(std::move(message));
    else
        window().setStatus(m_setup.messages.statusSection, std::move(message));
    return ModuleWindow::ask();
}

Level UpdateForm::init() {
    if (Level level = begin(m_setup.firstField); level != Level::Benign)
        return level;
    if (Level level = checkAccess(); level != Level::Benign)
        return level;

    addUpdateFile(TARV::fileManager(m_setup.updateFile));
    addItem(number(m_setup.cancelControl), platform::Response::Cancelled);

    if (Level level = openTables(m_setup.tables); level != Level::Benign)
        return level;
    useTables(m_setup.usedFiles);
    filesOpened = true;
    primary = &TARV::relationManager(m_setup.primary);

    // Clearing okControl leaves the base class no OK control to complete, so takeAccepted closes
    // the form itself. A view during batch processing takes the other branch and is primed like a
    // change.
    if (request == Request::View && !batchProcessing) {
        onInsert = CompletionAction::None;
        onDelete = CompletionAction::None;
        onChange = CompletionAction::None;
        onCancel = CompletionAction::Plain;
        okControl = 0;
    } else {
        onChange = CompletionAction::ReturnToCaller;
        okControl = number(m_setup.okControl);
        // Whatever level priming failed with, the caller gets Notify, and the window has not been
        // opened yet. The tables are open by then, which filesOpened already records.
        if (prime() != Level::Benign)
            return Level::Notify;
    }

    (void)open();
    armEditorKey();
    secureControls(m_setup.secured);
    armSheetKey();
    restorePosition();
    (void)setAlerts();
    return Level::Benign;
}

// A list that inserts hands over a record it has already cleared and primed with its range
// values, a buffer that holds no stored row; clearing it again would lose them. Any other insert
// starts from a cleared record.
Level UpdateForm::prime() {
    if (request == Request::Insert && updateFile() && updateFile()->identity().empty())
        return primeFields();
    return primeUpdate();
}

Level UpdateForm::kill() {
    if (Level level = ModuleWindow::kill(); level != Level::Benign)
        return level;
    return finish(m_setup.tables);
}

Level UpdateForm::takeAccepted() {
    Level const level = ModuleWindow::takeAccepted();
    // Compares with the setup's control rather than okControl, which is zero for a view and would
    // never match. The zero test keeps an event without an accepted control from counting as OK.
    if (accepted() != 0 && accepted() == number(m_setup.okControl)) {
        (void)update();
        if (request == Request::View && !batchProcessing)
            postCloseWindow();
    }
    return level;
}

} // namespace ZEMO
