/*
 * Extends the update form for a policy with date picking and code checks. takeAccepted() lets the
 * parent handle the event first, then matches the accepted control against the date buttons and
 * the rows of codedFields(). A row sends its entry to validate() and its button to callLookup().
 * Both exchange codes through the current record of the looked-up table, where the code of a
 * picked record is read back.
 */
#include "zemo/windows/PolicyForm.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "platform/core/Dates.h"
#include "platform/core/FixedText.h"
#include "platform/ui/Window.h"
#include "zemo/security/SecurityService.h"

#include <cstddef>
#include <cstring>

namespace ZEMO {

namespace {

using platform::Level;
using platform::Request;
using platform::Response;

constexpr TableUse tables[] = {{TARV::TableId::POL, true}};
constexpr TARV::TableId usedFiles[] = {TARV::TableId::TPZ, TARV::TableId::PRO};
constexpr std::string_view secured[] = {
    "?POL:NRO_POLIZA", "?POL:F_INICIO", "?Button7",         "?Button8",      "?POL:F_VENCE",
    "?POL:CORREDOR",   "?CallLookup",   "?POL:CIA_SEGUROS", "?CallLookup:2", "?POL:TIPO_POLIZA",
    "?CallLookup:3",   "?OK",           "?Cancel",          "?Help"};

// Keeps the array length N with the pointer, so that copyCode() and blank() know the field's
// width.
template <std::size_t N> std::span<char> span(char (&field)[N]) {
    return {field, N};
}

bool blank(std::span<const char> field) {
    return platform::clipTrailingBlanks(platform::fieldText(field)).empty();
}

void copyCode(std::span<char> to, std::span<const char> from) {
    platform::copyToField(to, platform::fieldText(from));
}

} // namespace

const FormSetup PolicyForm::setup{
    .procedure = "qel010f",
    .firstField = "?POL:NRO_POLIZA:PROMPT",
    .updateFile = TARV::TableId::POL,
    .primary = TARV::TableId::POL,
    .tables = tables,
    .usedFiles = usedFiles,
    .secured = secured,
    .messages = {.view = "View Record", .insert = "Adding a POL Record", .change = "Changing a POL Record"},
};

PolicyForm::PolicyForm(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context,
                       CalledProcedures lookups)
    : UpdateForm(window, locals, context, setup, std::move(lookups)) {}

// Broker and company share PRO.TERCERO as their search field, so each use must fill it from its
// own code first. The rows are built on each call because their spans point into the calling
// thread's records.
std::array<PolicyForm::CodedField, 3> PolicyForm::codedFields() {
    return {{
        {"?POL:CORREDOR", "?CallLookup", 1, span(POL.CORREDOR), span(PRO.TERCERO), TARV::TableId::PRO,
         Keys::PRO::PROLLAVE},
        {"?POL:CIA_SEGUROS", "?CallLookup:2", 2, span(POL.CIA_SEGUROS), span(PRO.TERCERO), TARV::TableId::PRO,
         Keys::PRO::PROLLAVE},
        {"?POL:TIPO_POLIZA", "?CallLookup:3", 3, span(POL.TIPO_POLIZA), span(TPZ.TIPO_POLIZA),
         TARV::TableId::TPZ, Keys::TPZ::TPZLLAVE},
    }};
}

Level PolicyForm::takeAccepted() {
    Level const level = UpdateForm::takeAccepted();
    int const control = accepted();
    if (control == 0)
        return level;
    if (control == number("?Button7") || control == number("?Button8")) {
        pickDate(control == number("?Button7") ? DateField::Start : DateField::Expiry);
        return level;
    }
    for (const CodedField& field : codedFields()) {
        if (control == number(field.entry))
            return validate(field);
        if (control == number(field.button)) {
            callLookup(field);
            return level;
        }
    }
    return level;
}

Level PolicyForm::validate(const CodedField& field) {
    int const entry = number(field.entry);
    const platform::ui::Control* control = window().control(entry);
    // An optional entry left blank is accepted without a lookup; a blank required one is fetched
    // like any other code.
    if (!blank(field.code) || (control && control->required)) {
        copyCode(field.search, field.code);
        if (TARV::fileManager(field.table).fetch(field.key) != Level::Benign) {
            // For a broker code PRO does not hold, procedure 1 runs: Completed copies PRO.TERCERO
            // into POL.CORREDOR, while any other response keeps the typed code and returns the
            // focus to its entry.
            if (run(field.lookup, Request::Select) != Response::Completed) {
                window().setFocus(entry);
                return Level::Notify;
            }
            copyCode(field.code, field.search);
        }
    }
    (void)reset(false);
    return Level::Benign;
}

void PolicyForm::callLookup(const CodedField& field) {
    (void)update();
    copyCode(field.search, field.code);
    // The field changes only on Completed, so leaving the lookup without a choice keeps the old
    // code.
    if (run(field.lookup, Request::Select) == Response::Completed)
        copyCode(field.code, field.search);
    (void)reset(true);
}

void PolicyForm::pickDate(DateField which) {
    // A form opened for view changes nothing, not even the record its caller holds.
    if (request == Request::View)
        return;
    (void)update();
    // The dates sit unaligned in the packed record, so they are copied as bytes.
    auto* const date = reinterpret_cast<unsigned char*>(&POL) + (which == DateField::Start
                                                                     ? offsetof(TARV::POLRecord, F_INICIO)
                                                                     : offsetof(TARV::POLRecord, F_VENCE));
    // An aligned local copy; StoredDate must be exactly as wide as the record's date field, or the
    // byte copies would miss or overrun part of it.
    platform::StoredDate shown;
    std::memcpy(&shown, date, sizeof shown);
    // The calendar works in day counts, so the stored date is converted on the way in and back.
    platform::StoredDate const picked =
        platform::fromDayCount(context().security->O_CALENDAR(platform::toDayCount(shown)));
    std::memcpy(date, &picked, sizeof picked);
    window().refreshAll();
}

} // namespace ZEMO
