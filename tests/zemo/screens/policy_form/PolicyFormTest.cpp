/*
 * Runs the policy form on a scripted user's thread against a seeded database and reads back what
 * it stored. SetUp puts calendarService into the context, grants the rights and inserts partners
 * and types. startPolicyForm makes a stored policy current when one is named, sets GlobalRequest
 * and calls runPolicyForm, which leaves its answer in GlobalResponse. The table records and these
 * two globals are the shared state through which the form and its lookups talk, so they must be
 * filled on the form's own thread and before the call that reads them.
 */
#include "PolicyFormTest.h"

#include "libs/gax40/GAX40.h"
#include "libs/hunp0/HUNP0.h"
#include "libs/hunp1/HUNP1.h"
#include "libs/tarv/Access.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "moduleResources.h"
#include "platform/core/FixedText.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/windows/PolicyForm.h"

namespace policyform {

using platform::Request;
using platform::Response;

ZEMO::AccessAnswer CalendarService::O_VERIFI(std::string_view user, std::string_view application,
                                             std::string_view procedure) {
    return m_checks->O_VERIFI(user, application, procedure);
}

std::string CalendarService::LEERSPR(std::string_view application, std::string_view procedure) {
    return m_checks->LEERSPR(application, procedure);
}

std::string CalendarService::LEERSCC(std::string_view application, std::string_view procedure,
                                     std::string_view control, std::string_view group) {
    return m_checks->LEERSCC(application, procedure, control, group);
}

void CalendarService::O_TRAERTF(std::string_view sheet, std::string_view application, std::string_view module,
                                std::string_view procedure) {
    m_checks->O_TRAERTF(sheet, application, module, procedure);
}

void CalendarService::GAX045(std::vector<ZEMO::GAXQUEUECTLRecord>& controls,
                             std::vector<ZEMO::GAXQUEUECMPRecord>& fields) {
    m_checks->GAX045(controls, fields);
}

platform::DayCount CalendarService::O_CALENDAR(platform::DayCount date) {
    return GAX40::O_CALENDAR(date);
}

void PolicyFormTest::SetUp() {
    ScreenTest::SetUp();
    // A failed assertion or a skip in the base SetUp only returns from that method, so it has to
    // be tested here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    // Must be in place before a run starts: the form is handed this context, and its calendar
    // buttons open the real window only through this service.
    context.security = &calendarService;
    grant("qel010f", {1, 1, 1, 0});
    // Serial order and code order differ on purpose of the data: serial 1 is C-002 and serial 2 is
    // C-001, so a list in insertion order cannot pass for one by code or name.
    addPartner(1, "C-002", "Zeta Corredores", "CORR");
    addPartner(2, "C-001", "Andes Corredores", "CORR");
    addPartner(3, "S-001", "Seguros Bolívar", "CIAS");
    addPartner(4, "S-002", "La Previsora", "CIAS");
    for (const auto& [code, description] :
         {std::pair{"AUTO", "Automóviles"}, std::pair{"TRCM", "Todo riesgo"}}) {
        (void)Access::TPZ->primeRecord();
        test_support::setText(TPZ.TIPO_POLIZA, code);
        test_support::setText(TPZ.DESCRIPCION, description);
        ASSERT_EQ(Access::TPZ->insert(), platform::Level::Benign) << code;
    }
}

void PolicyFormTest::runPolicyForm(std::string_view required) {
    // Follows the same protocol as a real lookup: it reads GlobalRequest, leaves the chosen code
    // in the current TPZ record and answers through GlobalResponse. It runs on the form's thread,
    // so typePick has to be set before the step that triggers it.
    auto types = [this] {
        typeRequests.push_back(GlobalRequest);
        if (typePick.empty()) {
            GlobalResponse = Response::Cancelled;
            return;
        }
        platform::copyToField(TPZ.TIPO_POLIZA, typePick);
        GlobalResponse = Response::Completed;
    };
    // The order is broker, partner, type, which matches the buttons ?CallLookup, ?CallLookup:2 and
    // ?CallLookup:3. The value is moved into the form in one of two branches, and the first
    // returns, so it is never used after the move.
    ZEMO::CalledProcedures lookups{[] { HUNP1::SLCPROCATG(HUNP1::brokers); }, &HUNP0::BRWPRO, types};
    if (required.empty()) {
        ZEMO::enterProcedure<ZEMO::PolicyForm>({"QEL010F", &moduleResources(), "ZEMO$ZEMO004"},
                                               ZEMO::tableField, context, std::move(lookups));
        return;
    }
    // The procedure's steps, on a definition whose entry is marked required.
    auto definition = moduleResources().window("ZEMO$ZEMO004", "P1$QUICKWINDOW");
    // A failed assertion returns from this method alone; the closure in startPolicyForm still goes
    // on to return GlobalResponse.
    ASSERT_TRUE(definition.ok());
    // The flag is only ever added: entries that the definition already requires stay required.
    // This has to happen before the window is opened, because the definition is moved into it.
    for (platform::ui::Control& control : definition.value().controls)
        control.required = control.required || control.name == required;
    auto window = platform::ui::Window::open(std::move(definition).value(), ZEMO::tableField);
    ASSERT_TRUE(window.ok());
    // Window and locals are declared before the form that receives them, so they are destroyed
    // after it.
    ZEMO::ProcedureLocals locals(0);
    ZEMO::PolicyForm form(**window, locals, context, std::move(lookups));
    GlobalResponse = form.run();
}

test_support::ScriptedRun PolicyFormTest::startPolicyForm(Request request, const std::string& current,
                                                          std::string_view required) {
    // The number is copied into the closure, but `required` is captured as a view, so its text
    // must outlive the run; string literals do.
    return user.start([this, request, current, required] {
        if (!current.empty()) {
            (void)Access::POL->primeRecord();
            platform::copyToField(POL.NRO_POLIZA, current);
            // EXPECT rather than ASSERT, because the closure returns a Response and ASSERT needs a
            // function returning void. A missing record is reported and the form still runs.
            EXPECT_EQ(Access::POL->fetch(Keys::POL::POLLLAVE), platform::Level::Benign)
                << "the record to work on is stored";
        }
        GlobalRequest = request;
        runPolicyForm(required);
        return GlobalResponse;
    });
}

void PolicyFormTest::addPartner(int serial, const std::string& code, const std::string& name,
                                const std::string& category) {
    (void)Access::PRO->primeRecord();
    PRO.ID_TERCERO = serial;
    test_support::setText(PRO.TERCERO, code);
    test_support::setText(PRO.NOMBRE, name);
    test_support::setText(PRO.CATEGORIA, category);
    ASSERT_EQ(Access::PRO->insert(), platform::Level::Benign) << code;
}

void PolicyFormTest::addPolicy(const std::string& number, const std::string& broker,
                               const std::string& company, const std::string& type) {
    (void)Access::POL->primeRecord();
    test_support::setText(POL.NRO_POLIZA, number);
    // Every policy added here runs from 1 March 2026 to 28 February 2027; the calendar tests
    // expect exactly those months and days.
    POL.F_INICIO = {1, 3, 2026};
    POL.F_VENCE = {28, 2, 2027};
    test_support::setText(POL.CORREDOR, broker);
    test_support::setText(POL.CIA_SEGUROS, company);
    test_support::setText(POL.TIPO_POLIZA, type);
    ASSERT_EQ(Access::POL->insert(), platform::Level::Benign) << number;
}

std::optional<TARV::POLRecord> PolicyFormTest::storedPolicy(const std::string& number) {
    (void)Access::POL->primeRecord();
    platform::copyToField(POL.NRO_POLIZA, number);
    // Any result but Benign, such as no record with that number, gives an empty optional, which
    // callers must test before reading fields.
    if (Access::POL->fetch(Keys::POL::POLLLAVE) != platform::Level::Benign)
        return std::nullopt;
    // Returns a copy, so later reads into POL do not change what the test compares.
    return POL;
}

// Finds the button by its text, as the cell that holds a given day depends on the month. Day 15
// matches "15" or "[15]"; hidden cells are passed over and the first match wins. With no match it
// records a non-fatal failure and returns an empty name, since ASSERT cannot be used in a function
// that returns a value.
std::string dayButton(const test_support::WindowView& calendar, int day) {
    std::string const shown = std::to_string(day);
    for (const test_support::ControlView& control : calendar.controls) {
        bool const dayCell =
            control.name.starts_with("?Dia") && control.kind == platform::ui::ControlKind::Button;
        if (dayCell && control.visible && (control.text == shown || control.text == "[" + shown + "]"))
            return control.name;
    }
    ADD_FAILURE() << "the calendar shows no day " << day;
    return {};
}

} // namespace policyform
