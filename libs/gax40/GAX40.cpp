/*
 * Answers the module's security questions from the process database and passes its screens on to
 * the sheet, editor and calendar windows. Each query opens the store anew and gives a plain value
 * instead of an error: O_VERIFI() refuses when the store cannot be read, while LEERSPR() and
 * LEERSCC() log it and answer as if no rule were set. O_VERIFI() also leaves the rights it found,
 * or none, through publish() for later readers.
 */
#include "libs/gax40/GAX40.h"

#include "libs/gax40/CalendarWindow.h"
#include "libs/gax40/ProcessStore.h"
#include "libs/gax40/SecurityEditor.h"
#include "libs/gax40/SheetWindow.h"
#include "libs/tarv/SecurityGlobals.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/MessageBox.h"

#include <cctype>
#include <sodium.h>
#include <spdlog/spdlog.h>

namespace GAX40 {

namespace {

// Written only by publish(), together with the shared GAX bytes, so another thread's check cannot
// change what lastRights() returns here.
thread_local Rights threadRights;

std::string screenName(std::string_view procedure) {
    std::string name(procedure);
    // The cast to unsigned char is needed because toupper() is undefined for negative values,
    // which Windows-1252 letters above 0x7F become where char is signed.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Tells the user, who picked the screen, why nothing opens; the caller itself stays silent.
void tellRefused(std::string_view procedure) {
    std::string const name = screenName(procedure);
    platform::ui::MessageBox::show("No tiene autorizaci\xf3n para abrir la pantalla " + name + ".",
                                   "Acceso denegado", platform::ui::MessageIcon::Exclamation);
}

void publish(Rights rights) {
    threadRights = rights;
    GAX::A_ADI = rights.add;
    GAX::A_MOD = rights.change;
    GAX::A_BOR = rights.remove;
    GAX::A_VERONLY = rights.viewOnly;
}

// The rights could not be read (the database went away, a standby is taking over): the screen
// stays shut as for a refusal, and the user is told that it was the database, not their rights.
void refuseUnchecked(std::string_view procedure, const platform::Error& error) {
    spdlog::error("GAX40: access check of {} refused: {}", procedure, error.text);
    // Clears the rights before the box is shown, so those of an earlier check cannot be read while
    // it is up.
    publish({});
    std::string const said =
        "No se pudo comprobar el acceso a la pantalla " + screenName(procedure) + ". " + error.text;
    // The message is put together as UTF-8, but the box takes Windows-1252. If the conversion
    // fails, a fixed sentence without the screen name and cause is shown instead.
    auto text = platform::utf8ToCp1252(said);
    platform::ui::MessageBox::show(text ? text.value() : "No se pudo comprobar el acceso a la pantalla.",
                                   "Acceso no comprobado", platform::ui::MessageIcon::Hand);
}

} // namespace

void init(platform::ErrorClass*, platform::INIClass*) {
    // Password checks and random passwords need the library's random source ready.
    if (sodium_init() < 0)
        spdlog::error("GAX40: the system's random source is not available");
    spdlog::debug("GAX40 initialised");
}

void kill() {
    spdlog::debug("GAX40 shut down");
}

std::uint8_t O_VERIFI(std::string_view user, std::string_view application, std::string_view procedure) {
    auto opened = ProcessStore::open();
    if (!opened) {
        refuseUnchecked(procedure, opened.error());
        return 0;
    }
    auto rights = opened->store().rightsOf(user, application, procedure);
    if (!rights) {
        refuseUnchecked(procedure, rights.error());
        return 0;
    }
    // The store answered, but with no rights for this user: a real refusal, told to the user
    // differently from a failed read.
    if (!rights.value()) {
        spdlog::warn("GAX40: {} may not run {}", platform::cp1252ToUtf8(user),
                     platform::cp1252ToUtf8(procedure));
        publish({});
        tellRefused(procedure);
        return 0;
    }
    publish(*rights.value());
    return 1;
}

Rights lastRights() {
    return threadRights;
}

std::string LEERSPR(std::string_view application, std::string_view procedure) {
    auto opened = ProcessStore::open();
    if (!opened) {
        spdlog::error("GAX40: control security of {} not read: {}", procedure, opened.error().text);
        return "0";
    }
    auto flag = opened->store().controlFlag(application, procedure);
    if (!flag) {
        spdlog::error("GAX40: control security of {} not read: {}", procedure, flag.error().text);
        return "0";
    }
    // Callers look at the first character, so an empty flag becomes "0" rather than an empty text.
    return flag->empty() ? "0" : flag.value();
}

std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                    std::string_view group, std::optional<std::uint8_t>) {
    auto opened = ProcessStore::open();
    if (!opened) {
        spdlog::error("GAX40: rule of {} in {} not read: {}", control, procedure, opened.error().text);
        return "  ";
    }
    auto rule = opened->store().controlRule(application, procedure, control, group);
    if (!rule) {
        spdlog::error("GAX40: rule of {} in {} not read: {}", control, procedure, rule.error().text);
        return "  ";
    }
    if (!rule.value())
        return "  ";
    // The braces make a text of these two characters. With parentheses the first would be taken as
    // a repeat count: '1' and 'D' would give 49 times "D".
    return std::string{rule.value()->noEjec, rule.value()->ver};
}

void O_TRAERTF(std::string_view sheetName, std::string_view application, std::string_view module,
               std::string_view procedure) {
    showSheet(sheetName, application, module, procedure);
}

void GAX045(const std::vector<std::string>& controls) {
    editSecurity(controls);
}

// Getting `date` back does not tell a cancelled calendar from one that could not be opened, or
// from the same day picked again.
platform::DayCount O_CALENDAR(platform::DayCount date) {
    return pickDate(date);
}

} // namespace GAX40
