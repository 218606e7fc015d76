#include "zemo/windows/PolicyEntryForm.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "platform/core/FixedText.h"
#include "platform/ui/Window.h"

namespace ZEMO {

using platform::Level;
using platform::Request;
using platform::Response;

namespace {

// IND opens with its related tables, which brings PIN, the table the form writes, with it.
constexpr TableUse tables[] = {{TARV::TableId::IND, true}};
// The text is not secured: the rules name the code entries and the buttons only.
constexpr std::string_view secured[] = {"?PIN:NRO_POLIZA", "?PIN:INDICE", "?CallLookup", "?OK",
                                        "?Cancel",         "?Help"};

constexpr int classBrowseNumber = 1; // the class browse is the first procedure the form calls

} // namespace

const FormSetup PolicyEntryForm::setup{
    .procedure = "qel011f",
    .firstField = "?PIN:NRO_POLIZA:PROMPT",
    .updateFile = TARV::TableId::PIN,
    .primary = TARV::TableId::PIN,
    .tables = tables,
    .usedFiles = {},
    .secured = secured,
    .messages = {.view = "View Record", .insert = "Adding a PIN Record", .change = "Changing a PIN Record"},
};

PolicyEntryForm::PolicyEntryForm(platform::ui::Window& window, ProcedureLocals& locals,
                                 const WindowContext& context, std::function<void()> classBrowse)
    : UpdateForm(window, locals, context, setup, {std::move(classBrowse)}) {}

Response PolicyEntryForm::run(int /*number*/, Request asked) {
    return UpdateForm::run(classBrowseNumber, asked);
}

Level PolicyEntryForm::takeAccepted() {
    Level const level = UpdateForm::takeAccepted();
    int const control = accepted();
    if (control == 0)
        return level;
    if (control == number("?PIN:INDICE"))
        return takeClassEntry(level);
    if (control == number("?CallLookup"))
        return takeClassLookup(level);
    return level;
}

// A code typed in the entry must be a class of IND; one that is not opens the class browse, and
// leaving it without a choice keeps the typed code with the focus on it.
Level PolicyEntryForm::takeClassEntry(Level level) {
    int const entry = accepted();
    const platform::ui::Control* control = window().control(entry);
    bool const blank = platform::clipTrailingBlanks(platform::fieldText(PIN.INDICE)).empty();
    if (!blank || (control && control->required)) {
        platform::copyToField(IND.INDICE, platform::fieldText(PIN.INDICE));
        if (Access::IND->fetch(Keys::IND::INDLLAVE) != Level::Benign && !pickClass()) {
            window().setFocus(entry);
            return Level::Notify;
        }
    }
    (void)reset(false);
    return level;
}

Level PolicyEntryForm::takeClassLookup(Level level) {
    (void)update();
    platform::copyToField(IND.INDICE, platform::fieldText(PIN.INDICE));
    pickClass();
    (void)reset(true);
    return level;
}

bool PolicyEntryForm::pickClass() {
    if (run(classBrowseNumber, Request::Select) != Response::Completed)
        return false;
    platform::copyToField(PIN.INDICE, platform::fieldText(IND.INDICE));
    return true;
}

} // namespace ZEMO
