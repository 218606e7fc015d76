// SEGUROS: the frame's menu, the standard items it hands to the display, and the screens it starts,
// each on a thread of its own, checked by the security service the module runs with.

#include "TarvTest.h"
#include "libs/gax40/SecurityStore.h"
#include "libs/tarv/Access.h"
#include "libs/tarv/Library.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "libs/tarv/SecurityGlobals.h"
#include "moduleResources.h"
#include "platform/core/Dates.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/ScreenThread.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/ScriptedUser.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/Module.h"
#include "zemo/module/Procedures.h"
#include "zemo/module/Screens.h"
#include "zemo/module/SegurosFrame.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>

using namespace platform;
using namespace platform::ui;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace {

// A fresh database of the engine under test with the security tables: "ana" may run and maintain
// the AEAx classes, "beto" may run nothing.
class FrameTest : public tarvtest::TarvTest {
protected:
    void SetUp() override {
        TarvTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        GAX40::SecurityStore store(*TARV::database(), GAX40::PasswordCost::Interactive);
        ASSERT_TRUE(store.createTables().ok());
        ASSERT_TRUE(store.addUser("ana", "ADM", "clave de prueba").ok());
        ASSERT_TRUE(store.addUser("beto", "ADM", "otra clave").ok());
        // Only "ana" gets rights, and only to these two procedures. The refusal test relies on
        // both limits: "beto" may not open the classes, and "ana" may not open the policies.
        for (const char* procedure : {"qel020", "qel020f"})
            ASSERT_TRUE(store.grant("ZEMO", procedure, GAX40::Subject::User, "ana", true, {1, 1, 1, 0}).ok());
        signOn("ana");
        GAX::APLICACION = "ZEMO";
        GAX::GRUPO = "ADM";
    }
    void TearDown() override {
        // The screens' threads end before the base class tears down what it set up for them.
        for (ProcedureThread& thread : m_screens)
            thread.join();
        TarvTest::TearDown();
    }

    // The name must fit the global's buffer, terminator included, as strcpy does not check the
    // length.
    static void signOn(const char* name) { std::strcpy(GAX::USUARIO, name); }

    // The frame with a starter that keeps hold of the screens' threads, so a test can follow a
    // screen and know when one has ended.
    ScriptedRun startFrame() {
        return user.start([this] {
            ZEMO::enterProcedure<ZEMO::SegurosFrame>(
                {"SEGUROS", &moduleResources(), "ZEMO$ZEMO003", "P1$APPFRAME"}, ZEMO::tableField,
                ZEMO::windowContext(), ZEMO::SegurosFrame::menuScreens(), [this](void (*procedure)()) {
                    // The assertion returns from this lambda only: a thread that did not start is
                    // not added, and screen() then throws for its index.
                    auto started = ScreenThread::start(procedure);
                    ASSERT_TRUE(started.ok());
                    // The starter runs on the frame's thread while screen() reads the vector on
                    // the test's.
                    std::lock_guard lock(m_mutex);
                    m_screens.push_back(std::move(started).value());
                });
            // Read on the frame's own thread after the frame has closed, so finish() gives the
            // response it left.
            return GlobalResponse;
        });
    }
    // The queue of the n-th screen the frame started.
    std::shared_ptr<EventQueue> screen(std::size_t n) {
        // Counts from 0 in the order of starting. Call it after the press that starts the screen:
        // press() waits for the frame to go idle, and by then the starter has run.
        std::lock_guard lock(m_mutex);
        return m_screens.at(n).queue();
    }

    // Declared before m_screens and so destroyed after it, which keeps the display alive longer
    // than the thread objects.
    test_support::ScriptedUser user;

private:
    std::mutex m_mutex;
    std::vector<ProcedureThread> m_screens;
};

TEST_P(FrameTest, TheMenuBarInOrderWithItsStandardItems) {
    ScriptedRun frame = user.start([] {
        ZEMO::SEGUROS();
        return GlobalResponse;
    });
    const WindowView shown = frame.top();
    EXPECT_EQ(shown.caption, "Manejo de Polizas de Seguros");
    struct Item {
        const char* name;
        const char* text;
    };
    const Item items[] = {
        {"?FILEMENU", "&Archivo"},
        {"?PRINTSETUP", "Configurar Impresora"},
        {"?EXIT", "&Salir"},
        {"?PROCESAMIENTO", "&Procesamiento"},
        {"?PROCESAMIENTOITEM12", "&Polizas por Equipo"},
        {"?PROCESAMIENTOEQUIPOSPORPOLIZA", "&Equipos por Poliza"},
        {"?CONSULTAS", "&Consultas"},
        {"?CONSULTASITEM14", "Polizas por &Fecha de Vencimiento"},
        {"?CONSULTASPOLIZASPORCORREDOR", "Polizas por &Corredor"},
        {"?CONSULTASPOLIZASPORCOMPAÑIADESEGUROS", "Polizas por Compa&ñia de Seguros"},
        {"?CONSULTASPOLIZASPORTIPO", "Polizas por &Tipo"},
        {"?INFORMES", "&Informes"},
        {"?CONFIGURACION", "Confi&guracion"},
        {"?CONFIGURACIONPOLIZAS", "&Polizas"},
        {"?CONFIGURACIONTIPOSDEPOLIZAS", "&Tipos de Polizas"},
        {"?CONFIGURACIONITEM9", "&Clases de AEAx"},
        {"?AYUDA", "&Ayuda"},
        {"?HELPINDEX", "&Contenido"},
        {"?HELPSEARCH", "&Buscar Ayuda Sobre.."},
        {"?HELPONHELP", "&Como Usar la Ayuda"},
        // The reports come after every other item, which so keep their numbers, yet sit in the
        // reports menu.
        {"?INFORMESVENCIMIENTOS", "&Vencimientos"},
        {"?INFORMESSINCOBERTURA", "Equipos &sin Cobertura"},
        {"?INFORMESDOBLECOBERTURA", "Equipos con &Doble Cobertura"},
        {"?INFORMESVALORASEGURADO", "Valor &Asegurado"},
    };
    // Menu items are numbered downwards from -1 in the order of the table: "?FILEMENU" is -1,
    // "?EXIT" is -3 and the first report is -21. An item added in the middle shifts the numbers of
    // those after it.
    int number = -1;
    for (const Item& item : items) {
        // A missing item fails here as well, since control() then returns an empty control with
        // number 0.
        EXPECT_EQ(shown.control(item.name).number, number) << item.name;
        EXPECT_EQ(shown.control(item.name).text, item.text);
        --number;
    }

    EXPECT_TRUE(shown.alerts.contains(KeyCode::AltF11));
    EXPECT_FALSE(shown.alerts.contains(KeyCode::AltF12)) << "the frame has no security editor key";

    for (const char* item : {"?PRINTSETUP", "?HELPINDEX", "?HELPSEARCH", "?HELPONHELP"})
        frame.press(item);
    // Each press waits until the frame is idle, so the four actions have been recorded, in the
    // order pressed, before they are read.
    EXPECT_EQ(user.takeStandardActions(),
              (std::vector<StandardAction>{StandardAction::PrintSetup, StandardAction::HelpIndex,
                                           StandardAction::HelpSearch, StandardAction::HelpOnHelp}));
    frame.press("?EXIT");
    // Waits for the frame to end, so the position it stores is there when the settings are read.
    frame.finish();
    EXPECT_TRUE(ZEMO::Module::loaded().settings().Fetch("Seguros")) << "the position is kept under Seguros";
}

TEST_P(FrameTest, TheStatusBarTellsHowManyPoliciesExpireWithin30DaysAndHowManyHaveExpired) {
    // Today and day 30 are within the limit, day 31 is not, and -1 has expired: 2 and 1, which
    // also checks the singular "vencida". Adding 15 and -400 gives 3 and 2.
    struct Case {
        std::vector<int> expiries; // days from today; no value for a policy without an expiry date
        const char* shown;
    } const cases[] = {
        {{}, "0 pólizas vencen en los próximos 30 días; 0 vencidas"},
        {{0, 30, 31, -1, 0x7fff}, "2 pólizas vencen en los próximos 30 días; 1 vencida"},
        {{0, 30, 31, -1, 0x7fff, 15, -400}, "3 pólizas vencen en los próximos 30 días; 2 vencidas"},
    };
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Policies of earlier cases stay in the database, so only the new tail is inserted:
        // indexes 0 to 4 for the second case, 5 and 6 for the third. Each list must therefore
        // begin with the whole list before it.
        for (std::size_t i = static_cast<std::size_t>(added); i < c.expiries.size(); ++i, ++added) {
            (void)Access::POL->primeRecord();
            // The counter runs on across the cases, so the policy numbers P-0 to P-6 don't repeat.
            std::snprintf(POL.NRO_POLIZA, sizeof POL.NRO_POLIZA, "P-%d", added);
            // For 0x7fff the date stays as primeRecord() left it, and the policy counts in neither
            // figure.
            if (c.expiries[i] != 0x7fff)
                POL.F_VENCE = fromDayCount(toDayCount(today()) + c.expiries[i]);
            ASSERT_EQ(Access::POL->insert(), Level::Benign);
        }
        // Started after the inserts, so the count on its status bar includes them.
        ScriptedRun frame = user.start([] {
            ZEMO::SEGUROS();
            return GlobalResponse;
        });
        const WindowView shown = frame.top();
        ASSERT_FALSE(shown.statusBar.empty());
        EXPECT_EQ(shown.statusBar[0], c.shown);
        frame.press("?EXIT");
        frame.finish();
    }
}

TEST_P(FrameTest, TheClassesItemOpensTheBrowseOnANewThreadAndItMaintainsClasses) {
    ScriptedRun frame = user.start([] {
        ZEMO::SEGUROS();
        return GlobalResponse;
    });
    frame.press("?CONFIGURACIONITEM9");
    EXPECT_EQ(frame.top().caption, "Manejo de Polizas de Seguros") << "the frame returned at once";

    // The press waited for the frame's thread only. The browse opens on its own thread, so the
    // test has to wait for its caption.
    auto shown = user.waitForWindow("Clases de AEAx");
    ASSERT_TRUE(shown);
    // From here on the browse's run addresses the top window of that thread, be it the list or the
    // form over it.
    ScriptedRun browse = user.follow(*shown);
    browse.press("?Insert:3");
    ASSERT_EQ(browse.top().caption, "Adding a IND Record");
    browse.type("?IND:INDICE", "K1");
    browse.type("?IND:DESCRIPCION", "Clase nueva");
    browse.press("?OK");
    // The form has closed, so the top window is the list again, read after it took in the new
    // record.
    const WindowView list = browse.top();
    ASSERT_EQ(list.control("?BROWSE:1").rows.size(), 1u);
    EXPECT_EQ(list.control("?BROWSE:1").rows[0][0], "K1");
    EXPECT_EQ(list.control("?BROWSE:1").selected, 1);
    browse.press("?Delete:3");
    // Deleting takes two steps: the form is confirmed first, which brings up the question, and the
    // row goes once that is answered with Yes.
    browse.press("?OK");
    ASSERT_TRUE(browse.messageBox());
    browse.answer(MessageButton::Yes);
    EXPECT_TRUE(browse.top().control("?BROWSE:1").rows.empty());
    browse.press("?Close");
    browse.waitIdle();
    EXPECT_TRUE(browse.finished());

    frame.press("?EXIT");
    frame.finish();
}

TEST_P(FrameTest, TwoScreensRunOnTwoThreadsWithTheirOwnCurrentRecords) {
    // Both screens have the same caption, and waitForWindow() would find the one with the lowest
    // id each time. The frame with the recording starter lets the test pick them by number.
    ScriptedRun frame = startFrame();
    frame.press("?CONFIGURACIONITEM9");
    ScriptedRun first(user, screen(0));
    // The screen may still be opening its window when the press on the frame returns.
    first.waitIdle();
    first.press("?Insert:3");
    first.type("?IND:INDICE", "A1");
    first.type("?IND:DESCRIPCION", "Primera");
    first.press("?OK");
    first.press("?Insert:3");
    first.type("?IND:INDICE", "B2");
    first.type("?IND:DESCRIPCION", "Segunda");
    first.press("?OK");
    // The highlight is on the record just added, B2, while the second browse will start on A1; the
    // check of the forms needs the two to differ.
    ASSERT_EQ(first.top().control("?BROWSE:1").selected, 2);

    frame.press("?CONFIGURACIONITEM9");
    ScriptedRun second(user, screen(1));
    second.waitIdle();
    EXPECT_NE(second.top().id, first.top().id);
    EXPECT_EQ(second.top().control("?BROWSE:1").selected, 1) << "its own list, on its own first row";

    // Each form shows the record current on its own thread.
    second.press("?Change:3");
    // Opened while the second form is still up: if the threads shared one current record, loading
    // B2 here would replace the A1 that the other form works on.
    first.press("?Change:3");
    EXPECT_EQ(second.top().control("?IND:INDICE").value, "A1");
    EXPECT_EQ(first.top().control("?IND:INDICE").value, "B2");
    // Cancel closes the form and leaves the list on top; Close then ends the browse and its
    // thread.
    for (ScriptedRun* run : {&first, &second}) {
        run->press("?Cancel");
        run->press("?Close");
        run->waitIdle();
        EXPECT_TRUE(run->finished());
    }
    frame.press("?EXIT");
    frame.finish();
}

TEST_P(FrameTest, AScreenThatOpensNothingLeavesTheFrameOpen) {
    ScriptedRun frame = startFrame();
    struct Case {
        const char* user;
        const char* item;
    };
    // Screens their users may not run: the access check refuses them before any window opens.
    const Case cases[] = {{"beto", "?CONFIGURACIONITEM9"}, {"ana", "?CONFIGURACIONPOLIZAS"}};
    // The index also numbers the screens, because a refused screen still gets a thread: the access
    // check runs on it, not in the frame.
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        // Comes before the press, since the screen checks the user's access as it starts.
        signOn(cases[n].user);
        frame.press(cases[n].item);
        ScriptedRun screenRun(user, screen(n));
        screenRun.waitIdle();
        // GAX40 says why in a message box.
        auto box = screenRun.messageBox();
        EXPECT_TRUE(box) << cases[n].item;
        // The expectation above lets the test go on, so an absent box must not be read; the frame
        // is then still closed at the end.
        if (box) {
            EXPECT_NE(box->text.find("No tiene autorización"), std::string::npos) << box->text;
            // The screen's thread waits in the box, and can end only after an answer.
            screenRun.answerDefault();
            screenRun.waitIdle();
        }
        EXPECT_TRUE(screenRun.finished()) << cases[n].item;
        // Looks only at windows on the screen's own queue, so the open frame doesn't count.
        EXPECT_FALSE(user.topWindow(screen(n).get())) << cases[n].item << ": opened a window";
    }
    signOn("ana");
    EXPECT_EQ(frame.top().caption, "Manejo de Polizas de Seguros");
    frame.press("?EXIT");
    // The refused screens leave the frame working, and "?EXIT" ends it with its usual response.
    EXPECT_EQ(frame.finish(), Response::Cancelled);
}

// TEST_P only defines the tests; this gives them the engines to run on.
TARV_ENGINES(FrameTest);

} // namespace
