/*
 * Shows the audit trail of one record as a read-only list. Opening the window checks access first,
 * then prepares the controls and fills the list once. Each trail entry becomes one row per changed
 * field, with the time turned from UTC to local and the stored UTF-8 values turned to Windows-1252
 * for the screen.
 */
#include "zemo/windows/HistoryWindow.h"

#include "libs/tarv/Library.h"
#include "platform/core/Cp1252.h"
#include "platform/data/AuditTrail.h"
#include "platform/ui/Window.h"

#include <ctime>
#include <spdlog/spdlog.h>

namespace ZEMO {

namespace {

constexpr std::string_view secured[] = {"?Close", "?Help"};

// "2026-12-25 09:30:00" (UTC) as the user's local "25.12.2026 10:30:00"; a text of another form is
// shown as it is.
std::string localTime(const std::string& utc) {
    std::tm parts{};
    // The length is checked as well because strptime accepts shorter numbers and ignores text left
    // over after the pattern.
    if (utc.size() != 19 || !strptime(utc.c_str(), "%Y-%m-%d %H:%M:%S", &parts))
        return utc;
    // timegm reads the parts as UTC; mktime would take them for local time and the shift would be
    // lost.
    std::time_t const at = timegm(&parts);
    std::tm local{};
    localtime_r(&at, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
    return text;
}

std::string operationText(const std::string& operation) {
    if (operation == "alta")
        return "Alta";
    if (operation == "cambio")
        return "Cambio";
    if (operation == "baja")
        return "Baja";
    return operation;
}

// Screen texts are Windows-1252; what the trail holds came from it, so it converts back.
std::string screenText(const std::string& utf8) {
    // A text that cannot be converted is shown as an empty cell.
    auto converted = platform::utf8ToCp1252(utf8);
    return converted ? converted.value() : std::string();
}

} // namespace

HistoryWindow::HistoryWindow(platform::ui::Window& window, ProcedureLocals& locals,
                             const WindowContext& context, Subject subject)
    : ModuleWindow(window, locals, context, "qel900"), m_subject(std::move(subject)) {}

platform::Level HistoryWindow::init() {
    if (platform::Level level = begin("?LIST"); level != platform::Level::Benign)
        return level;
    // Comes before the window is opened and the trail is read, so a refused user sees neither.
    if (platform::Level level = checkAccess(); level != platform::Level::Benign)
        return level;
    addItem(number("?Close"), platform::Response::Cancelled);
    (void)open();
    armEditorKey();
    secureControls(secured);
    armSheetKey();
    window().setCaption("Historial de Cambios de " + m_subject.table + " " + m_subject.key);
    fill();
    restorePosition();
    (void)setAlerts();
    return platform::Level::Benign;
}

platform::Level HistoryWindow::kill() {
    // If the base class does not close normally, its level is returned and finish is not called.
    if (platform::Level level = ModuleWindow::kill(); level != platform::Level::Benign)
        return level;
    return finish({});
}

// Reads at most `shownEntries` entries, newest first. The limit counts entries and not rows, so
// 500 entries with three changed fields each give 1500 rows.
void HistoryWindow::fill() {
    std::vector<std::vector<std::string>> rows;
    platform::data::AuditFilter const filter{.table = m_subject.table, .record = m_subject.record};
    auto read =
        platform::data::readAudit(*TARV::database(), filter, platform::data::AuditOrder::NewestFirst,
                                  shownEntries, [&](const platform::data::AuditEntry& entry) {
                                      std::string const at = localTime(entry.at);
                                      std::string const user = screenText(entry.user);
                                      std::string const operation = operationText(entry.operation);
                                      // The rows of one entry repeat its time, user and operation.
                                      // An entry whose fields are all empty before and after gives
                                      // no row.
                                      for (const platform::data::AuditField& field : entry.fields) {
                                          // An insert shows the fields it filled, a delete those it emptied.
                                          if (field.before.empty() && field.after.empty())
                                              continue;
                                          rows.push_back({at, user, operation, field.name,
                                                          screenText(field.before), screenText(field.after)});
                                      }
                                  });
    // A failed read is logged and reported, but the window stays open and shows the rows gathered
    // up to then.
    if (!read) {
        spdlog::warn("qel900: {}", read.error().text);
        (void)errors->report(read.error());
    }
    int const list = number("?LIST");
    // Must be taken before the rows are moved into the window, as the vector's content cannot be
    // relied on afterwards.
    bool const any = !rows.empty();
    window().setRows(list, std::move(rows));
    // Rows are selected counting from 1; 0 leaves an empty list without a selection.
    window().setSelected(list, any ? 1 : 0);
}

} // namespace ZEMO
