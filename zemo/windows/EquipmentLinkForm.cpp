#include "zemo/windows/EquipmentLinkForm.h"

#include "libs/tarv/Access.h"
#include "platform/core/FixedText.h"
#include "platform/ui/Window.h"
#include "zemo/data/TableFields.h"

namespace ZEMO {

using platform::Level;

namespace {

bool blank(platform::FieldRef field) {
    return platform::clipTrailingBlanks(field.text()).empty();
}

// Copies one text field into another, cut to the width of the one written. The text is copied
// out first because the two fields may overlap.
void copyText(platform::FieldRef into, platform::FieldRef from) {
    std::string const text(from.text());
    into.setText(text);
}

} // namespace

EquipmentLinkForm::EquipmentLinkForm(platform::ui::Window& window, ProcedureLocals& locals,
                                     const WindowContext& context, const FormSetup& setup,
                                     const LinkCheck& check, std::function<void()> lookup)
    : UpdateForm(window, locals, context, setup, {std::move(lookup)}), m_check(check) {}

Level EquipmentLinkForm::takeAccepted() {
    // A value the user typed and did not confirm (the lookup cancelled) must not be written:
    // completing the form checks it once more, and a value still unknown keeps the form open.
    if (m_unconfirmed && okControl != 0 && accepted() == okControl && checkEntry() == Level::Notify)
        return Level::Notify;
    Level const level = UpdateForm::takeAccepted();
    if (accepted() == 0)
        return level;
    if (accepted() == number(m_check.entry)) {
        if (checkEntry() == Level::Notify)
            return Level::Notify;
    } else if (accepted() == number(m_check.button)) {
        callLookup();
    }
    return level;
}

Level EquipmentLinkForm::checkEntry() {
    platform::FieldRef const field = tableField(m_check.field);
    const platform::ui::Control* entry = window().control(number(m_check.entry));
    if (!blank(field) || (entry && entry->required)) {
        copyText(tableField(m_check.lookedUp), field);
        Level const found = TARV::fileManager(m_check.table).fetch(m_check.key);
        // A failed read has been reported; the value cannot be confirmed, so the user stays on it.
        if (found == Level::Fatal || (found != Level::Benign && !pick())) {
            m_unconfirmed = true;
            window().setFocus(number(m_check.entry));
            return Level::Notify;
        }
    }
    m_unconfirmed = false;
    (void)reset(false);
    return Level::Benign;
}

void EquipmentLinkForm::callLookup() {
    (void)update();
    copyText(tableField(m_check.lookedUp), tableField(m_check.field));
    if (pick())
        m_unconfirmed = false;
    (void)reset(true);
}

bool EquipmentLinkForm::pick() {
    if (run(1, platform::Request::Select) != platform::Response::Completed)
        return false;
    copyText(tableField(m_check.field), tableField(m_check.lookedUp));
    return true;
}

} // namespace ZEMO
