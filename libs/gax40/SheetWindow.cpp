/*
 * Reads a procedure's technical sheet and shows it in a window. showSheet copies the text into a
 * record kept per thread, opens the window with bindSheet, which points the text control at that
 * record, and runs a SheetWindow on it. The record is filled before the window opens, and it holds
 * one sheet at a time for each thread.
 */
#include "libs/gax40/SheetWindow.h"

#include "libs/gax40/ProcessStore.h"
#include "libs/gax40/Records.h"
#include "libs/gax40/Resources.h"
#include "platform/core/FixedText.h"
#include "platform/ui/MessageBox.h"

#include <spdlog/spdlog.h>

namespace GAX40 {

using platform::ui::MessageBox;
using platform::ui::MessageIcon;

namespace {

// The sheet being shown on this thread, as its text control reads it.
thread_local GAXFICRecord shownSheet{};

// Hands out the address and size of the record's field, not a copy. Any other name gets an empty
// reference.
platform::FieldRef bindSheet(std::string_view use) {
    if (use == "GAXFIC:TEXTO")
        return {platform::FieldType::Text, shownSheet.TEXTO, sizeof shownSheet.TEXTO};
    return {};
}

// The literal is split because a hex escape takes in every hex digit after it: unsplit, the c of
// "cnica" would become part of \xe9.
constexpr char const* caption = "Ficha T\xe9"
                                "cnica";

} // namespace

SheetWindow::SheetWindow(platform::ui::Window& window, std::string_view sheetName)
    : WindowManager(window), m_sheetName(sheetName) {
    request = platform::Request::View;
}

platform::Level SheetWindow::init() {
    if (platform::Level level = WindowManager::init(); level != platform::Level::Benign)
        return level;
    window().setCaption(std::string(caption) + ": " + m_sheetName);
    (void)open();
    return platform::Level::Benign;
}

void showSheet(std::string_view sheetName, std::string_view application, std::string_view module,
               std::string_view procedure) {
    auto opened = ProcessStore::open();
    // A store that does not open and a sheet that cannot be read end in the same result, so one
    // branch logs and shows both.
    auto sheet = opened ? opened->store().sheet(application, module, procedure)
                        : platform::Result<std::optional<std::string>>(opened.error());
    if (!sheet) {
        spdlog::error("GAX40: the sheet of {} could not be read: {}", procedure, sheet.error().text);
        MessageBox::show(sheet.error().text, caption, MessageIcon::Exclamation);
        return;
    }
    if (!sheet.value()) {
        MessageBox::show("No hay ficha t\xe9"
                         "cnica para el procedimiento " +
                             std::string(platform::clipTrailingBlanks(procedure)) + ".",
                         caption, MessageIcon::Information);
        return;
    }
    platform::copyToField(shownSheet.TEXTO, *sheet.value());
    auto window = openWindow("P1$FICHA", bindSheet);
    if (!window) {
        spdlog::error("GAX40: the sheet window could not be opened: {}", window.error().text);
        return;
    }
    SheetWindow shown(*window.value(), platform::clipTrailingBlanks(sheetName));
    shown.run();
}

} // namespace GAX40
