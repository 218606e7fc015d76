// The window runtime driven through the scripted user, on the test window of TEST$TEST001.

#include "TestWindow.h"
#include "platform/core/FixedText.h"
#include "platform/services/TranslatorClass.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/ScreenThread.h"
#include "platform/ui/Window.h"
#include "testResources.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/ScriptedUser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
using test_support::ScriptedRun;
using test_support::ScriptedUser;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Returns the section where TestWindow leaves its reports. A bar with fewer than two sections
// gives an empty text, the same as when nothing has been reported.
std::string status(const ScriptedRun& run) {
    auto bar = run.top().statusBar;
    return bar.size() >= 2 ? bar[1] : std::string();
}

// Each test gets its own scripted user. Windows run on the threads it starts, while the test
// thread sends input and looks at what is displayed.
class WindowRuntime : public testing::Test {
protected:
    ScriptedUser user;
};

TEST_F(WindowRuntime, OpensWithDefinitionCaptionAndFocus) {
    ScriptedRun run = user.start([] { return fixture::runTestWindow(); });
    auto window = run.top();
    EXPECT_EQ(window.caption, "Registro de Prueba");
    EXPECT_EQ(window.geometry, (Geometry{0, 0, 260, 180}));
    EXPECT_EQ(window.focusName(), "?TST:CODIGO");
    // The focused control's message shows in the first status bar section.
    EXPECT_EQ(window.statusBar.at(0), "Código de la prueba");
    // The display gives UTF-8, whereas the definition holds the same text as Windows-1252 bytes.
    EXPECT_EQ(window.control("?TST:CODIGO:PROMPT").text, "Código :");
    EXPECT_TRUE(window.control("?TST:CODIGO").visible);
    EXPECT_FALSE(window.control("?TST:OTRO").visible) << "its tab is not chosen";
    run.press("?Cancel");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_F(WindowRuntime, AcceptedEntriesGoThroughTheirPicture) {
    // The record belongs to the window's thread, so the test thread cannot look at it. These
    // checks run after the window has closed, while the thread and its record still exist.
    ScriptedRun run = user.start([] {
        Response response = fixture::runTestWindow();
        // What the window wrote into the thread's record, checked on that thread.
        EXPECT_EQ(fieldText(fixture::testRecord().CODIGO), "AB");
        StoredDate date = fixture::testRecord().FECHA;
        EXPECT_EQ(date, (StoredDate{5, 3, 2026}));
        EXPECT_DOUBLE_EQ(double{fixture::testRecord().IMPORTE}, 1234.5);
        return response;
    });
    // focusSet grows when the program places the focus. The value kept here shows below that good
    // entries leave it alone and refused ones raise it.
    std::uint64_t const focusSet = run.top().focusSet;
    run.type("?TST:CODIGO", "AB");
    EXPECT_EQ(run.top().focusSet, focusSet) << "an entry taken leaves the focus where the user goes next";
    run.type("?TST:FECHA", "5.3.2026");
    // The dot groups thousands and the comma marks decimals: "1.234,5" is stored as 1234.5 and
    // shown with two decimals as "1.234,50".
    run.type("?TST:IMPORTE", "1.234,5");
    auto window = run.top();
    EXPECT_EQ(window.control("?TST:CODIGO").value, "AB");
    EXPECT_EQ(window.control("?TST:FECHA").value, "05.03.2026") << "shown as the picture formats it";
    EXPECT_EQ(window.control("?TST:IMPORTE").value, "1.234,50");
    EXPECT_EQ(status(run), "aceptado ?TST:IMPORTE");
    EXPECT_TRUE(run.takeRefusals().empty());

    // A refused entry keeps showing what was typed, marked refused, and keeps the focus; its field
    // keeps its value (checked on the window's thread above) and the window's error says why until
    // the next input is taken.
    struct Bad {
        const char* control;
        const char* text;
        const char* reason;
    };
    // "ABCDE" has five characters and the field five bytes, of which four can be typed into. The
    // other two texts fit in length but are not a date or a number.
    for (const Bad& bad :
         {Bad{"?TST:FECHA", "31.02.2026", "no es una fecha válida"},
          Bad{"?TST:IMPORTE", "abc", "no es un número"}, Bad{"?TST:CODIGO", "ABCDE", "caben 4"}}) {
        SCOPED_TRACE(bad.text);
        run.type(bad.control, bad.text);
        auto refusals = run.takeRefusals();
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_THAT(refusals[0], HasSubstr(bad.reason));
        auto shown = run.top();
        EXPECT_EQ(shown.control(bad.control).value, bad.text);
        EXPECT_THAT(shown.control(bad.control).refusal, HasSubstr(bad.reason));
        EXPECT_EQ(shown.focusName(), bad.control);
        EXPECT_GT(shown.focusSet, focusSet) << "a refused entry calls the focus back";
        EXPECT_THAT(shown.error, HasSubstr(bad.reason));
        // TestWindow writes this section when a control is accepted, so the old text shows that
        // the refused entry did not get that far.
        EXPECT_EQ(status(run), "aceptado ?TST:IMPORTE") << "a refused entry is not accepted";
    }
    // Taken input clears the window's error, not the marks of entries still refused; correcting an
    // entry clears its mark.
    run.focus("?TST:NOTAS");
    EXPECT_EQ(run.top().error, "");
    EXPECT_NE(run.top().control("?TST:FECHA").refusal, "");
    // The corrections put back the values the window's thread checks after closing. Each mark goes
    // away with its own entry, independently of the others.
    for (auto [control, text, shown] :
         {std::tuple{"?TST:FECHA", "5.3.2026", "05.03.2026"},
          std::tuple{"?TST:IMPORTE", "1.234,5", "1.234,50"}, std::tuple{"?TST:CODIGO", "AB", "AB"}}) {
        run.type(control, text);
        EXPECT_EQ(run.top().control(control).value, shown);
        EXPECT_EQ(run.top().control(control).refusal, "");
    }
    EXPECT_TRUE(run.takeRefusals().empty());
    run.close();
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

// NOTAS has 9001 bytes and takes 9000 characters. One more is refused as a whole and not cut to
// fit; typing 9000 again clears the mark.
TEST_F(WindowRuntime, MultiLineTextTakesNineThousandCharacters) {
    ScriptedRun run = user.start([] { return fixture::runTestWindow(); });
    run.type("?TST:NOTAS", std::string(9000, 'x'));
    EXPECT_EQ(run.top().control("?TST:NOTAS").value.size(), 9000u);
    run.type("?TST:NOTAS", std::string(9001, 'y'));
    EXPECT_EQ(run.takeRefusals().size(), 1u);
    EXPECT_NE(run.top().control("?TST:NOTAS").refusal, "");
    run.type("?TST:NOTAS", std::string(9000, 'x'));
    EXPECT_EQ(run.top().control("?TST:NOTAS").refusal, "");
    run.close();
    run.finish();
}

// Each case sends one input a real user could not give and expects exactly one refusal with its
// reason. The empty status section shows that takeAccepted was not reached. The window stays
// usable throughout, so the cases share one run.
TEST_F(WindowRuntime, RefusesInputTheUserCannotGive) {
    ScriptedRun run = user.start([] { return fixture::runTestWindow(); });
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* reason;
    };
    std::vector<Case> cases{
        {"hidden button", [&] { run.press("?Oculto"); }, "no está visible"},
        {"disabled button", [&] { run.press("?Deshabilitado"); }, "deshabilitado"},
        {"entry on a tab not chosen", [&] { run.type("?TST:OTRO", "x"); }, "no está visible"},
        {"text into a button", [&] { run.type("?OK", "x"); }, "no admite texto"},
        {"prompt accepted", [&] { run.press("?TST:CODIGO:PROMPT"); }, "no admite entradas"},
        {"row of an empty list", [&] { run.highlight("?Lista", 1); }, "fila no existe"},
        {"list action not offered", [&] { run.listAction("?Lista", ListAction::Delete); },
         "no está disponible"},
        {"key not alerted", [&] { run.pressKey(KeyCode::AltF11); }, "no está disponible"},
        {"unknown control",
         [&] {
             // The window has 18 controls, so there is no number 999. Posting the event directly
             // gets past the lookup by name that press and type use.
             run.post({EventKind::Accepted, run.top().id, 999});
         },
         "no existe"},
        {"unknown window",
         [&] {
             run.post({EventKind::Accepted, 987654, 1});
         },
         "no está activa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        // This empties the list, so each case counts its own refusal alone.
        auto refusals = run.takeRefusals();
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_THAT(refusals[0], HasSubstr(c.reason));
        EXPECT_EQ(status(run), "") << "nothing reached the window";
    }
    // The focus moving in a window another one covers (or that just closed) is no fault of the
    // user's: it is dropped without a refusal.
    run.post({EventKind::Selected, 987654, 1});
    EXPECT_TRUE(run.takeRefusals().empty());
    // Once its tab is chosen, the entry takes input.
    run.chooseTab("?TAB2");
    EXPECT_TRUE(run.top().control("?TST:OTRO").visible);
    EXPECT_FALSE(run.top().control("?TST:CODIGO").visible);
    run.type("?TST:OTRO", "libre");
    EXPECT_TRUE(run.takeRefusals().empty());
    EXPECT_EQ(run.top().control("?TST:OTRO").value, "libre");
    // "?Salir" has the standard action Close, so pressing it ends the window as Cancelled.
    run.press("?Salir");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

// An input can carry a number, and the display reports that number once the input has been dealt
// with, whether it was taken or refused. Four events are posted and three carry a number.
TEST_F(WindowRuntime, NumberedInputsAreReportedOnceTakenOrRefused) {
    ScriptedRun run = user.start([] { return fixture::runTestWindow(); });
    const std::uint64_t id = run.top().id;
    const int entry = run.top().control("?TST:CODIGO").number;
    Event typed{EventKind::Accepted, id, entry};
    typed.value = std::string("QZ");
    typed.input = 7;
    run.post(typed);
    EXPECT_EQ(run.top().control("?TST:CODIGO").value, "QZ") << "reported after what it changed";
    Event unknown{EventKind::Accepted, id, 999};
    unknown.input = 8;
    run.post(unknown);
    Event plain{EventKind::Accepted, id, entry}; // not numbered: nothing to report
    run.post(plain);
    Event elsewhere{EventKind::Accepted, 987654, 1};
    elsewhere.input = 9;
    run.post(elsewhere);
    using Taken = std::pair<std::uint64_t, std::uint64_t>;
    // The reports come in posting order, with the window each event was addressed to: 7 was taken,
    // 8 named an unknown control and 9 another window. The event without a number leaves no report
    // and no refusal.
    EXPECT_THAT(user.takeTakenInputs(), ElementsAre(Taken{id, 7}, Taken{id, 8}, Taken{987654, 9}));
    EXPECT_EQ(run.takeRefusals().size(), 2u);
    run.press("?Salir");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_F(WindowRuntime, OnlyTheTopWindowOfAThreadTakesInput) {
    ScriptedRun run = user.start([] { return fixture::runTestWindow(); });
    auto outer = run.top();
    // Accepting "?Anidar" opens a second window from inside the outer window's event handling, on
    // the same thread, so top now gives the inner one.
    run.press("?Anidar");
    auto inner = run.top();
    ASSERT_EQ(inner.caption, "Ventana Interior");
    ASSERT_NE(inner.id, outer.id);

    // These inputs are addressed to the outer window by its id. They are refused and not kept for
    // later, so after the inner window closes the entry is still empty.
    run.press("?OK", outer.id);
    run.type("?TST:CODIGO", "ZZ", outer.id);
    EXPECT_THAT(run.takeRefusals(), ElementsAre(HasSubstr("no está activa"), HasSubstr("no está activa")));
    EXPECT_EQ(run.top().id, inner.id);

    run.press("?Cerrar");
    EXPECT_EQ(run.top().id, outer.id);
    // The outer window's handler resumes when the inner one ends and reports its response.
    EXPECT_EQ(status(run), "interior cancelled");
    EXPECT_EQ(run.top().control("?TST:CODIGO").value, "") << "the refused typing never arrived";
    run.press("?Cancel");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

// The box opens inside takeAccepted, so the window's thread stays in that call until there is an
// answer. The status changes after the answer, not when the button is pressed.
TEST_F(WindowRuntime, MessageBoxBlocksItsThreadUntilAnswered) {
    ScriptedRun run = user.start([] { return fixture::runTestWindow(); });
    run.press("?Preguntar");
    auto box = run.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "¿Seguro?|Segunda línea");
    EXPECT_EQ(box->caption, "Pregunta");
    EXPECT_EQ(box->icon, MessageIcon::Question);
    EXPECT_EQ(box->defaultButton, MessageButton::No);

    // While the box is open the window takes nothing, and the box takes only its own buttons.
    run.press("?Cancel");
    run.answer(MessageButton::Retry);
    // One refusal is for the window's button behind the box, the other for Retry, since the box
    // offers Yes and No. The box is still open after both.
    EXPECT_EQ(run.takeRefusals().size(), 2u);
    ASSERT_TRUE(run.messageBox());

    run.answer(MessageButton::Yes);
    EXPECT_FALSE(run.messageBox());
    EXPECT_EQ(status(run), "respuesta sí");

    run.press("?Preguntar");
    run.answerDefault();
    EXPECT_EQ(status(run), "respuesta no");

    // The handler posts its event first and shows the box second. The event stays queued while the
    // box waits, so the status still names "?Diferir".
    run.press("?Diferir");
    EXPECT_EQ(status(run), "aceptado ?Diferir") << "the posted event waits for the answer";
    run.answerDefault();
    // A user's press on this disabled button is refused in another test; the event the program
    // posts itself is accepted.
    EXPECT_EQ(status(run), "aceptado ?Deshabilitado") << "the program may accept what the user may not";
    run.press("?Cancel");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_F(WindowRuntime, AlertedKeysReachTakeWindowEvent) {
    ScriptedRun run = user.start([] { return fixture::runTestWindow(); });
    // TestWindow's init alerted this key. AltF11 was not alerted and is refused elsewhere.
    EXPECT_TRUE(run.top().alerts.contains(KeyCode::AltF12));
    run.pressKey(KeyCode::AltF12);
    // The handler reports the numeric code of the key, and 1147 is that of AltF12.
    EXPECT_EQ(status(run), "tecla 1147");
    run.close();
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

// Both windows come from the same definition and differ in the thread they run on. With one shared
// record, the first window would show "BBBB" too, as that was typed last.
TEST_F(WindowRuntime, TwoThreadsNeverShareTheirRecords) {
    ScriptedRun first = user.start([] { return fixture::runTestWindow(); });
    ScriptedRun second = user.start([] { return fixture::runTestWindow(); });
    first.type("?TST:CODIGO", "AAAA");
    second.type("?TST:CODIGO", "BBBB");
    // Choosing a tab redisplays every control from its field: each window reads its own thread's record.
    first.chooseTab("?TAB2");
    second.chooseTab("?TAB2");
    EXPECT_EQ(first.top().control("?TST:CODIGO").value, "AAAA");
    EXPECT_EQ(second.top().control("?TST:CODIGO").value, "BBBB");
    // Both windows are told to close before the test waits for either thread.
    first.close();
    second.close();
    first.finish();
    second.finish();
}

} // namespace

namespace {

// A frame with a translator, as the module's frame is set up.
class TestFrame : public WindowManager {
public:
    // The translator is registered before init opens the window. It is passed by reference and
    // belongs to the test, which keeps it until the frame has finished.
    TestFrame(Window& window, const TranslatorClass& translator) : WindowManager(window) {
        addItem(translator);
    }
    // Opens the window without calling the base class's init, as the frame has no entries or
    // update file to prepare.
    Level init() override {
        (void)open();
        return Level::Benign;
    }
    // "Abrir registro" starts the test window on a thread of its own and returns at once.
    Level takeAccepted() override {
        // The menu item is handled here before the base class sees it. Other items, such as
        // "?EXIT", fall through to their standard handling.
        if (window().control(accepted())->name == "?ABRIR") {
            auto started = ScreenThread::start([] { fixture::runTestWindow(); });
            EXPECT_TRUE(started);
            // Detached because the frame does not wait for the screen, which may end before or
            // after it.
            started->detach();
        }
        return WindowManager::takeAccepted();
    }
};

TEST_F(WindowRuntime, FrameMenuTranslatedAndItsStandardItems) {
    TranslatorClass translator;
    translator.Init();
    translator.addTranslation("&Archivo", "&File");
    translator.addTranslation("Marco de Prueba", "Test Frame");
    // The key must match the definition's text byte for byte, so the ó is written as its
    // Windows-1252 byte.
    translator.addTranslation("Salir de la aplicaci\xf3n", "Exit this application");
    ScriptedRun run = user.start([&] {
        // No binder is passed: the frame's controls are menu items and have no fields.
        auto window = Window::open(testResources().window("TEST$TEST001", "P1$APPFRAME").value(), {});
        TestFrame frame(*window.value(), translator);
        return frame.run();
    });
    EXPECT_EQ(run.top().caption, "Test Frame");
    EXPECT_EQ(run.top().control("?FILEMENU").text, "&File");
    EXPECT_EQ(run.top().control("?AYUDA").text, "&Ayuda") << "no translation, no change";
    EXPECT_EQ(run.top().control("?EXIT").message, "Exit this application")
        << "status texts are translated too";

    run.press("?HELPINDEX");
    // The help index is passed on to the display as a standard action, and the frame stays open.
    // "?EXIT" below ends it.
    EXPECT_EQ(user.takeStandardActions(), std::vector<StandardAction>{StandardAction::HelpIndex});
    ASSERT_TRUE(run.hasWindow());
    run.press("?FILEMENU");
    EXPECT_THAT(run.takeRefusals(), ElementsAre(HasSubstr("no admite entradas"))) << "a menu is not an item";
    run.press("?EXIT");
    EXPECT_EQ(run.finish(), Response::Cancelled);
}

TEST_F(WindowRuntime, AScreenStartedFromTheFrameRunsOnItsOwnThreadOnTheSameDisplay) {
    // This translator has no entries, so the frame keeps its own caption, "Marco de Prueba".
    TranslatorClass translator;
    ScriptedRun frame = user.start([&] {
        auto window = Window::open(testResources().window("TEST$TEST001", "P1$APPFRAME").value(), {});
        TestFrame manager(*window.value(), translator);
        return manager.run();
    });
    frame.press("?ABRIR");
    // The new screen has its own thread and does not show up in the frame's run. It is found by
    // its caption, after a wait because it opens in its own time, and then followed as a run of
    // its own.
    auto shown = user.waitForWindow("Registro de Prueba");
    ASSERT_TRUE(shown);
    ScriptedRun screen = user.follow(*shown);
    EXPECT_EQ(frame.top().caption, "Marco de Prueba") << "the frame's thread still shows the frame";

    screen.type("?TST:CODIGO", "X1");
    EXPECT_EQ(screen.top().control("?TST:CODIGO").value, "X1");
    screen.press("?Cancel");
    // The screen has to end by itself while the frame is still open; neither thread holds up the
    // other.
    EXPECT_TRUE(screen.finished());
    EXPECT_TRUE(frame.hasWindow()) << "the frame does not wait for the screens it starts";
    frame.press("?EXIT");
    EXPECT_EQ(frame.finish(), Response::Cancelled);
}

} // namespace
