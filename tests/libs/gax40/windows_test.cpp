// The security service's windows driven through the scripted user.

#include "SecurityTest.h"
#include "libs/gax40/GAX40.h"
#include "libs/tarv/SecurityGlobals.h"
#include "platform/core/Dates.h"
#include "platform/core/FixedText.h"
#include "platform/data/Connection.h"
#include "platform/ui/KeyCode.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/ScriptedUser.h"

#include <memory>

namespace {

using GAX40::Subject;
using gax40test::SecurityTest;
using platform::Response;
using platform::ui::MessageButton;
using platform::ui::MessageIcon;
using test_support::ScriptedRun;
using test_support::ScriptedUser;

class Windows : public SecurityTest {
protected:
    // Stands in for the person at the screen: start runs a procedure until it waits for input, and
    // the returned run presses, types and answers.
    ScriptedUser user;
};

platform::DayCount day(int d, int m, int y) {
    // The casts are required because brace initialization does not accept an int that might not
    // fit the narrower field.
    return platform::toDayCount(
        {static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m), static_cast<std::uint16_t>(y)});
}

TEST_P(Windows, SheetShowsItsTextOrSaysThereIsNone) {
    // The stored text is single-byte, with \xf3 for ó, while the window is expected to show the
    // same text as UTF-8.
    ASSERT_TRUE(store->setSheet("ZEMO", "ZEMO", "qel010", "Mantenimiento de p\xf3lizas.").ok());
    ScriptedRun shown = user.start([] {
        // The application name comes padded, as the GAX globals hold it, and must still find the
        // sheet stored under plain "ZEMO".
        GAX40::O_TRAERTF("qel010", "ZEMO        ", "ZEMO", "qel010");
        return Response::Completed;
    });
    ASSERT_TRUE(shown.hasWindow());
    EXPECT_EQ(shown.top().caption, "Ficha Técnica: qel010");
    EXPECT_EQ(shown.top().control("?GAXFIC:TEXTO").value, "Mantenimiento de pólizas.");
    EXPECT_TRUE(shown.top().control("?GAXFIC:TEXTO").readOnly);
    shown.press("?Close");
    shown.finish();

    ScriptedRun missing = user.start([] {
        GAX40::O_TRAERTF("qel020", "ZEMO", "ZEMO", "qel020");
        return Response::Completed;
    });
    // Without a sheet a message box takes the window's place, and it has to be answered before the
    // procedure can return.
    ASSERT_TRUE(missing.messageBox());
    EXPECT_EQ(missing.messageBox()->text, "No hay ficha técnica para el procedimiento qel020.");
    EXPECT_EQ(missing.messageBox()->icon, MessageIcon::Information);
    EXPECT_FALSE(missing.hasWindow());
    missing.answer(MessageButton::Ok);
    missing.finish();
}

TEST_P(Windows, CalendarShowsTheMonthOfTheDateAndReturnsThePick) {
    // The procedure's lambda and the test share this value; it is read only after finish(), when
    // O_CALENDAR has returned.
    auto picked = std::make_shared<platform::DayCount>(0);
    ScriptedRun run = user.start([picked] {
        *picked = GAX40::O_CALENDAR(day(15, 3, 2026));
        return Response::Completed;
    });
    auto window = run.top();
    EXPECT_EQ(window.control("?Mes").text, "Marzo 2026");
    // 1 March 2026 is a Sunday: the first six cells of the week are empty.
    EXPECT_FALSE(window.control("?Dia6").visible);
    // Weeks start on Monday, so in March 2026 day d sits in cell d + 6: day 1 in ?Dia7, day 31 in
    // ?Dia37, and the given 15th, which gets the focus, in ?Dia21.
    EXPECT_EQ(window.control("?Dia7").text, "1");
    EXPECT_EQ(window.control("?Dia37").text, "31");
    EXPECT_FALSE(window.control("?Dia38").visible);
    EXPECT_EQ(window.focusName(), "?Dia21");

    run.press("?Siguiente");
    EXPECT_EQ(run.top().control("?Mes").text, "Abril 2026");
    EXPECT_EQ(run.top().control("?Dia3").text, "1"); // a Wednesday
    run.press("?Anterior");
    // Back in March the offset is 6 again, so cell 20 is the 14th.
    run.press("?Dia20");
    run.finish();
    EXPECT_EQ(*picked, day(14, 3, 2026));
}

TEST_P(Windows, CalendarKeysMoveTheFocusedDayTurningTheMonthAndEnterPicksIt) {
    using namespace platform::ui::KeyCode;
    // The focused day's button and the month shown, as "29 Marzo 2031".
    auto const focused = [](const test_support::WindowView& calendar) {
        return calendar.control(calendar.focusName()).text + " " + calendar.control("?Mes").text;
    };
    auto picked = std::make_shared<platform::DayCount>(0);
    ScriptedRun run = user.start([picked] {
        *picked = GAX40::O_CALENDAR(day(31, 1, 2031));
        return Response::Completed;
    });
    ASSERT_EQ(focused(run.top()), "31 Enero 2031");
    struct Step {
        int key; // 0: the month button "?Siguiente" instead
        const char* shown;
    };
    // The steps build on each other. Left and Right move one day, Up and Down seven, and the page
    // keys one month. From 31 January, PageDown stops at 28 February, and the next one gives 28
    // March: the day that was cut short is not restored to 31.
    const std::vector<Step> steps{
        {Right, "1 Febrero 2031"},   {Left, "31 Enero 2031"},       {Down, "7 Febrero 2031"},
        {Up, "31 Enero 2031"},       {PageDown, "28 Febrero 2031"}, // a shorter month: its last day
        {PageDown, "28 Marzo 2031"}, {PageUp, "28 Febrero 2031"},   {PageUp, "28 Enero 2031"},
        {0, "28 Enero 2031"},    // the month button turns the month, keeping its own focus
        {Right, "1 Marzo 2031"}, // the keys go on from the same day of the month shown
    };
    for (const Step& step : steps) {
        // Here the focus is on the month button, so focused() would read that button's text
        // instead of a day. The step checks the month and the focus itself and skips the
        // comparison below.
        if (step.key == 0) {
            run.press("?Siguiente");
            EXPECT_EQ(run.top().control("?Mes").text, "Febrero 2031");
            EXPECT_EQ(run.top().focusName(), "?Siguiente");
            continue;
        }
        run.pressKey(step.key);
        EXPECT_EQ(focused(run.top()), step.shown) << step.key;
    }
    // The focused cell's name depends on the month shown, so it is asked for rather than written
    // out.
    run.press(run.top().focusName()); // Enter on the focused day
    run.finish();
    EXPECT_EQ(*picked, day(1, 3, 2031));
}

TEST_P(Windows, CalendarKeysStopAtTheFirstDateItKnows) {
    using namespace platform::ui::KeyCode;
    ScriptedRun run = user.start([] {
        (void)GAX40::O_CALENDAR(day(1, 1, platform::firstDateYear));
        return Response::Completed;
    });
    // From 1 January 1801 these keys would go back a day, a week and a month. Each must leave both
    // the day and the month as they were, so the loop needs no reset between keys.
    for (int key : {Left, Up, PageUp}) {
        run.pressKey(key);
        EXPECT_EQ(run.top().control(run.top().focusName()).text, "1") << key;
        EXPECT_EQ(run.top().control("?Mes").text, "Enero 1801") << key;
    }
    run.press("?Cancel");
    run.finish();
}

TEST_P(Windows, CalendarMarksTodayAndGivesBackTheDateWhenNothingIsPicked) {
    auto picked = std::make_shared<platform::DayCount>(0);
    const platform::DayCount given = day(2, 2, 1990);
    ScriptedRun cancelled = user.start([picked, given] {
        *picked = GAX40::O_CALENDAR(given);
        return Response::Completed;
    });
    // Leaving by ?Cancel returns the date that was passed in, so a caller can assign the result
    // without checking for a cancel.
    cancelled.press("?Cancel");
    cancelled.finish();
    EXPECT_EQ(*picked, given);

    const platform::StoredDate today = platform::today();
    // A date of 0 opens the calendar on the current month; otherwise today's marked button would
    // not be among the controls.
    ScriptedRun run = user.start([picked] {
        *picked = GAX40::O_CALENDAR(0);
        return Response::Completed;
    });
    // Today's label in brackets adds 1 and a bracket on another day adds 100, so only a total of 1
    // passes. Today plus one wrong mark would give 101, and no mark at all gives 0.
    int marked = 0;
    for (const auto& control : run.top().controls) {
        if (control.name.starts_with("?Dia") && control.text.starts_with("["))
            marked += control.text == "[" + std::to_string(today.day) + "]" ? 1 : 100;
    }
    EXPECT_EQ(marked, 1) << "exactly today's button is marked";
    run.press("?Hoy");
    run.finish();
    EXPECT_EQ(*picked, platform::toDayCount(today));
}

TEST_P(Windows, EditorShowsAGroupsRulesAndSavesThemTurningTheRulesOn) {
    ASSERT_TRUE(store->addUser("jefe", "ADM", "clave").ok());
    // The right to run the editor is granted to the group ADM, and "jefe" gets it by belonging to
    // that group.
    ASSERT_TRUE(store->grant("ZEMO", "GAX045", Subject::Group, "ADM", true, GAX40::Rights::all()).ok());
    ASSERT_TRUE(store->setControlRule("ZEMO", "qel020", {"?Insert:3", "VEN", '1', 'D'}).ok());
    // Setting a rule also turns the procedure's flag on, so the flag is cleared afterwards. The
    // final check of "1" then proves that saving from the editor turned it on again.
    ASSERT_TRUE(store->setControlFlag("ZEMO", "qel020", '0').ok());
    // The editor takes the user, the application and the procedure being edited from these
    // globals; its argument holds only the names of the controls.
    platform::copyToField(GAX::USUARIO, "jefe");
    GAX::APLICACION = "ZEMO";
    GAX::PROCESO = "qel020";

    ScriptedRun run = user.start([] {
        GAX40::GAX045({"?Select:2", "?Insert:3", "?Change:3"});
        return Response::Completed;
    });
    ASSERT_TRUE(run.hasWindow());
    EXPECT_EQ(run.top().caption, "Seguridad de Controles: qel020");
    run.type("?GAX045:GRUPO", "VEN");
    using Rows = std::vector<std::vector<std::string>>;
    // Typing the group loads its rules. The rows follow the order of the names passed in, and a
    // control without a rule shows two blanks.
    EXPECT_EQ(run.top().control("?Controles").rows,
              (Rows{{"?Select:2", "  "}, {"?Insert:3", "1D"}, {"?Change:3", "  "}}));
    // Rows count from 1, so this is ?Insert:3, and highlighting it splits its rule "1D" over the
    // two entries.
    run.highlight("?Controles", 2);
    EXPECT_EQ(run.top().control("?GAX045:SCCNOEJEC").value, "1");
    EXPECT_EQ(run.top().control("?GAX045:SCCVER").value, "D");

    run.highlight("?Controles", 3);
    run.type("?GAX045:SCCNOEJEC", "2");
    run.type("?GAX045:SCCVER", "X");
    run.press("?Aplicar");
    // ?Aplicar moves the entries only into the list. Emptying both leaves a blank rule, which ?OK
    // later removes from the store.
    run.highlight("?Controles", 2);
    run.type("?GAX045:SCCNOEJEC", "");
    run.type("?GAX045:SCCVER", "");
    run.press("?Aplicar");
    EXPECT_EQ(run.top().control("?Controles").rows,
              (Rows{{"?Select:2", "  "}, {"?Insert:3", "  "}, {"?Change:3", "2X"}}));
    EXPECT_EQ(GAX40::LEERSCC("ZEMO", "qel020", "?Change:3", "VEN"), "  ")
        << "nothing is written before saving";
    run.press("?OK");
    run.finish();

    EXPECT_EQ(GAX40::LEERSPR("ZEMO", "qel020"), "1");
    EXPECT_EQ(GAX40::LEERSCC("ZEMO", "qel020", "?Change:3", "VEN"), "2X");
    EXPECT_EQ(GAX40::LEERSCC("ZEMO", "qel020", "?Insert:3", "VEN"), "  ");
}

TEST_P(Windows, EditorOpensOnlyForAUserWhoMayRunIt) {
    ASSERT_TRUE(store->addUser("ana", "VEN", "clave").ok());
    platform::copyToField(GAX::USUARIO, "ana");
    GAX::APLICACION = "ZEMO";
    GAX::PROCESO = "qel020";
    ScriptedRun run = user.start([] {
        GAX40::GAX045({"?Select:2"});
        return Response::Completed;
    });
    // "ana" has no grant for GAX045, so the procedure ends at once, without opening a window or
    // waiting for input.
    EXPECT_TRUE(run.finished());
    EXPECT_FALSE(run.hasWindow());
    run.finish();
}

// A check the database could not answer keeps the screen shut, as a refusal does, but says that it
// was the database: the user's rights may well allow it.
TEST_P(Windows, AnAccessCheckTheDatabaseCannotAnswerSaysWhy) {
    // An empty schema name marks the embedded engine, which has no server session to cut.
    if (schema().empty())
        GTEST_SKIP() << "an embedded database cannot lose its connection";
    ASSERT_TRUE(store->addUser("ana", "VEN", "clave").ok());
    ASSERT_TRUE(store->grant("ZEMO", "qel010", Subject::User, "ana", true, {1, 1, 1, 0}).ok());
    // The same check first succeeds on a live connection, so the later refusal can only come from
    // the lost connection and not from missing rights.
    ScriptedRun allowed = user.start(
        [] { return GAX40::O_VERIFI("ana", "ZEMO", "qel010") ? Response::Completed : Response::Cancelled; });
    EXPECT_FALSE(allowed.messageBox());
    EXPECT_EQ(allowed.finish(), Response::Completed);

    // The sessions are ended from a separate connection. The query picks those whose application
    // name is this test's schema and leaves out its own, which must survive to report success.
    auto admin = platform::data::Connection::open(url());
    ASSERT_TRUE(admin.ok());
    ASSERT_TRUE(
        admin.value()
            ->execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" +
                      schema() + "' AND pid <> pg_backend_pid()")
            .ok());
    ScriptedRun unanswered = user.start(
        [] { return GAX40::O_VERIFI("ana", "ZEMO", "qel010") ? Response::Completed : Response::Cancelled; });
    ASSERT_TRUE(unanswered.messageBox());
    // The procedure is passed in lower case, but the message names the screen in capitals.
    EXPECT_EQ(
        unanswered.messageBox()->text,
        "No se pudo comprobar el acceso a la pantalla QEL010. Se perdió la conexión con el servidor de la "
        "base de datos; la operación no se hizo. Vuelva a intentarlo.");
    EXPECT_EQ(unanswered.messageBox()->caption, "Acceso no comprobado");
    EXPECT_EQ(unanswered.messageBox()->icon, MessageIcon::Hand);
    unanswered.answer(MessageButton::Ok);
    // Once the box is answered O_VERIFI returns 0, so a caller that looks only at the result keeps
    // the screen shut.
    EXPECT_EQ(unanswered.finish(), Response::Cancelled);
}

ZEMO_ENGINES(Windows);

} // namespace
