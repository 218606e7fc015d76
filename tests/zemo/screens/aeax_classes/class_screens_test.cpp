// The AEAx class browse and form: the road of one request through both, what view mode, cancel and
// select do, and how rights and control rules shape the lists.

#include "libs/tarv/Access.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "moduleResources.h"
#include "platform/services/TranslationTables.h"
#include "platform/ui/KeyCode.h"
#include "tests/support/ScreenTest.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/windows/AEAxClassForm.h"

#include <functional>

using namespace platform;
using namespace platform::ui;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace screens {

namespace {

// Joins the actions into one mask that can be tested against a list's listActions in a single
// step. The cast is needed because | widens its operands to int.
constexpr std::uint8_t offered(std::initializer_list<ListAction> actions) {
    std::uint8_t bits = 0;
    for (ListAction action : actions)
        bits = static_cast<std::uint8_t>(bits | static_cast<std::uint8_t>(action));
    return bits;
}

class ClassScreens : public ScreenTest {
protected:
    // `form` on a new thread whose current class is `code`, as the browse leaves it for a change or
    // a delete, with `request` in GlobalRequest.
    ScriptedRun startOnClass(const char* code, Request request, std::function<void()> form) {
        // The body runs on another thread, so request and form are captured by value. Only the
        // pointer of code is copied: its text must outlive the run, as a string literal does.
        return user.start([code, request, form = std::move(form)] {
            (void)Access::IND->primeRecord();
            // The key field is filled first because the fetch looks the class up by it. Both
            // happen on the new thread, since the form works on the current record of its own
            // thread.
            test_support::setText(IND.INDICE, code);
            // An ASSERT would not compile here: it returns without a value, and this lambda
            // returns a Response.
            EXPECT_EQ(Access::IND->fetch(Keys::IND::INDLLAVE), platform::Level::Benign)
                << "the record to work on is stored";
            GlobalRequest = request;
            form();
            return GlobalResponse;
        });
    }
};

// A form with one lookup, started by its "?Help" button as forms start theirs, through
// Run(number, request) with the select request; the lookup notes the request it was handed.
class FormWithLookup final : public ZEMO::UpdateForm {
public:
    // The lookup captures the parameter and not m_handed, because the base class is built before
    // the members. The caller's vector must outlive the form.
    FormWithLookup(Window& window, ZEMO::ProcedureLocals& locals, const ZEMO::WindowContext& context,
                   std::vector<Request>& handed)
        : UpdateForm(window, locals, context, ZEMO::AEAxClassForm::setup, {[&handed] {
                         handed.push_back(GlobalRequest);
                         GlobalResponse = Response::Completed;
                     }}),
          m_handed(&handed) {}

    // The base class handles the event first, and its level is returned whatever the lookup does.
    // The outcome of run() is then noted as a request value: None for completed, View for anything
    // else. One press of "?Help" thus adds two entries when the lookup ran and one when it did
    // not.
    Level takeAccepted() override {
        Level const level = UpdateForm::takeAccepted();
        if (accepted() == number("?Help"))
            m_handed->push_back(run(1, Request::Select) == Response::Completed ? Request::None
                                                                               : Request::View);
        return level;
    }

private:
    std::vector<Request>* m_handed;
};

TEST_P(ClassScreens, InsertChangeAndDeleteAClassThroughItsForm) {
    addClasses({{"A1", "Primera"}, {"C3", "Tercera"}});
    ScriptedRun run = startBrowse();
    WindowView browse = run.top();
    EXPECT_EQ(browse.caption, "Clases de AEAx");
    EXPECT_FALSE(browse.control("?Select:2").visible) << "not selecting";
    EXPECT_EQ(browse.control("?BROWSE:1").column(0), (std::vector<std::string>{"A1", "C3"}));

    run.press("?Insert:3");
    WindowView form = run.top();
    // A different id shows that a new window came on top, so the checks that follow do not read
    // the browse by mistake.
    ASSERT_NE(form.id, browse.id);
    EXPECT_EQ(form.caption, "Adding a IND Record");
    EXPECT_EQ(form.focusName(), "?IND:INDICE:PROMPT");
    EXPECT_EQ(form.control("?IND:INDICE").value, "") << "a new record";
    run.type("?IND:INDICE", "B2");
    run.type("?IND:DESCRIPCION", "Segunda");
    run.press("?OK");
    browse = run.top();
    ASSERT_EQ(browse.caption, "Clases de AEAx");
    const auto& list = browse.control("?BROWSE:1");
    // B2 was typed last but stands between A1 and C3: the list is in code order, not in order of
    // entry.
    EXPECT_EQ(list.column(0), (std::vector<std::string>{"A1", "B2", "C3"}));
    EXPECT_EQ(list.selected, 2) << "the inserted class is highlighted";

    run.press("?Change:3");
    form = run.top();
    EXPECT_EQ(form.caption, "Changing a IND Record");
    EXPECT_EQ(form.control("?IND:DESCRIPCION").value, "Segunda");
    run.type("?IND:DESCRIPCION", "Segunda clase");
    run.press("?OK");
    // Rows and columns count from 0 while selected counts from 1, so rows.at(1) and selected 2
    // both mean B2; column 1 is the description.
    EXPECT_EQ(run.top().control("?BROWSE:1").rows.at(1).at(1), "Segunda clase");
    EXPECT_EQ(run.top().control("?BROWSE:1").selected, 2) << "the changed class stays highlighted";

    run.press("?Delete:3");
    EXPECT_EQ(run.top().caption, "") << "no action message for a delete";
    run.press("?OK");
    ASSERT_TRUE(run.messageBox()) << "a delete asks first";
    run.answer(MessageButton::No);
    EXPECT_EQ(storedClasses().size(), 3u) << "answered No: nothing deleted";
    // Answering No leaves the delete form open, so OK can be pressed again and asks again.
    run.press("?OK");
    ASSERT_TRUE(run.messageBox());
    run.answer(MessageButton::Yes);
    EXPECT_EQ(run.top().control("?BROWSE:1").column(0), (std::vector<std::string>{"A1", "C3"}));
    EXPECT_EQ(storedClasses(), (std::vector<std::string>{"A1|Primera", "C3|Tercera"}));

    run.press("?Close");
    // Closing the browse without selecting ends as Cancelled, even though records were inserted,
    // changed and deleted on the way.
    EXPECT_EQ(run.finish(), Response::Cancelled);
    EXPECT_EQ(errors.procedureName(), "") << "the name is cleared on closing";
}

TEST_P(ClassScreens, AFormOpenedForViewChangesNothingAndOkClosesIt) {
    addClasses({{"A1", "Primera"}});
    // A user whose rights summary is zero gets every form in view mode.
    grant("qel020", {0, 0, 0, 0});
    ScriptedRun browse = startBrowse();
    WindowView shown = browse.top();
    // With all rights zero the buttons stay visible, unlike the case of a single missing right,
    // where the button is hidden. Pressing one still opens the form, but with the view request.
    for (const char* button : {"?Insert:3", "?Change:3", "?Delete:3"})
        EXPECT_TRUE(shown.control(button).visible) << button << ": no rights, the design state";
    EXPECT_TRUE(shown.control("?BROWSE:1").popup.empty()) << "no context menu without rights";
    browse.press("?Change:3");
    WindowView form = browse.top();
    EXPECT_EQ(form.caption, "View Record") << "the form is handed the view request";
    EXPECT_TRUE(form.control("?IND:DESCRIPCION").readOnly);
    // Posts the Accepted event directly, with a value a user might have typed, to show that the
    // form itself refuses it and not just the read-only control. The lambda is there because the
    // value is set after the event is built.
    browse.post([&] {
        Event typed(EventKind::Accepted, form.id, form.control("?IND:DESCRIPCION").number);
        typed.value = "Cambiada";
        return typed;
    }());
    EXPECT_FALSE(browse.takeRefusals().empty()) << "a view form takes no typing";
    browse.press("?OK");
    EXPECT_EQ(browse.top().caption, "Clases de AEAx") << "OK closes the view form";
    EXPECT_EQ(storedClasses(), (std::vector<std::string>{"A1|Primera"}));
    browse.press("?Close");
    browse.finish();
}

TEST_P(ClassScreens, CancellingLeavesTheTableUnchanged) {
    addClasses({{"A1", "Primera"}});
    for (Request request : {Request::Insert, Request::Change}) {
        // The form works on the current record of its own thread, which its caller left there.
        ScriptedRun run = startOnClass("A1", request, [this] { runClassForm(); });
        // Both the code and the description are changed, so a write by either request would show:
        // an insert as a second row, a change as a different first row.
        run.type("?IND:INDICE", "Z9");
        run.type("?IND:DESCRIPCION", "Otra");
        run.press("?Cancel");
        EXPECT_EQ(run.finish(), Response::Cancelled);
        EXPECT_EQ(storedClasses(), (std::vector<std::string>{"A1|Primera"})) << static_cast<int>(request);
    }
}

TEST_P(ClassScreens, AFormMayShowItsActionInTheStatusBarInstead) {
    // Works on a copy, so the form's shared setup stays as it is for the other tests. Only the
    // status section differs; section 2 is read below as statusBar[1], because the vector counts
    // from 0.
    ZEMO::FormSetup inStatusBar = ZEMO::AEAxClassForm::setup;
    inStatusBar.messages.statusSection = 2;
    for (auto [request, message] :
         {std::pair{Request::Insert, "Adding a IND Record"}, {Request::Delete, ""}}) {
        addClasses({{"A1", "Primera"}});
        // Capturing by reference is sound only because finish() is called before this round's
        // variables go out of scope.
        ScriptedRun run = startOnClass("A1", request, [&] {
            ZEMO::enterProcedure<ZEMO::UpdateForm>({"QEL020F", &moduleResources(), "ZEMO$ZEMO001"},
                                                   ZEMO::tableField, context, inStatusBar);
        });
        const WindowView form = run.top();
        EXPECT_EQ(form.caption, "Registro de Clases de AEAx") << "the caption stays";
        ASSERT_GE(form.statusBar.size(), 2u);
        // The delete round expects an empty text here, just as a delete leaves the caption empty
        // when the message goes there.
        EXPECT_EQ(form.statusBar[1], message);
        run.press("?Cancel");
        run.finish();
        // Takes A1 out again so that the next round can add it; a second A1 would be a duplicate
        // code.
        EXPECT_EQ(Access::IND->remove(), platform::Level::Benign);
    }
}

TEST_P(ClassScreens, TheSpanishTableTranslatesThePlatformsTextsAndLeavesTheScreensOwn) {
    addClasses({{"A1", "Primera"}});
    // The table must be in the translator before the browse starts, since the texts are checked as
    // soon as the window is open.
    ASSERT_TRUE(platform::addTranslationTable(translator, "es"));
    ScriptedRun run = startBrowse();
    EXPECT_EQ(run.top().caption, "Clases de AEAx");
    EXPECT_EQ(run.top().control("?BROWSE:1").message, "Consultando registros");
    // The translation carries its own & for the shortcut letter, so the text is compared with it.
    EXPECT_EQ(run.top().control("?Insert:3").text, "&Insertar");
    struct Case {
        const char* button;
        const char* caption;
    };
    // The record name IND is kept and only the words around it are translated: "Adding a IND
    // Record" becomes "Agregando un registro de IND".
    for (const Case& c : {Case{"?Insert:3", "Agregando un registro de IND"},
                          Case{"?Change:3", "Cambiando un registro de IND"}}) {
        run.press(c.button);
        EXPECT_EQ(run.top().caption, c.caption) << c.button;
        // Returns to the browse, where the next round's button is.
        run.press("?Cancel");
    }
    run.press("?Close");
    run.finish();
}

TEST_P(ClassScreens, LookupsGetTheViewRequestWithoutRightsAndNothingFromAViewForm) {
    // What the lookup was handed, then None when the call completed or View when it was cancelled.
    struct Case {
        GAX40::Rights rights;
        Request form;
        std::vector<Request> handed;
    };
    // In the first row the lookup sees Select and completes, which gives Select, None. In the
    // second the form turns the request into View because there are no rights, and the lookup
    // still completes. In the third the form itself is in view mode: the lookup is never called,
    // and the lone View comes from takeAccepted() noting a run that did not complete.
    const Case cases[] = {
        {{1, 1, 1, 0}, Request::Insert, {Request::Select, Request::None}},
        {{0, 0, 0, 0}, Request::Insert, {Request::View, Request::None}},
        {{1, 1, 1, 0}, Request::View, {Request::View}},
    };
    for (const Case& c : cases) {
        grant("qel020f", c.rights);
        std::vector<Request> handed;
        // The request is copied into the lambda, while handed is written through a reference from
        // the screen's thread. It is compared only after finish().
        ScriptedRun run = user.start([&, form = c.form] {
            GlobalRequest = form;
            ZEMO::enterProcedure<FormWithLookup>({"QEL020F", &moduleResources(), "ZEMO$ZEMO001"},
                                                 ZEMO::tableField, context, handed);
            return GlobalResponse;
        });
        run.press("?Help");
        run.press("?Cancel");
        run.finish();
        EXPECT_EQ(handed, c.handed) << static_cast<int>(c.form);
    }
}

TEST_P(ClassScreens, AFailedWriteIsReportedAndTheFormStaysOpen) {
    addClasses({{"A1", "Primera"}});
    ScriptedRun run = startForm(Request::Insert);
    // A1 is already stored, so the insert fails on the duplicate code.
    run.type("?IND:INDICE", "A1");
    run.type("?IND:DESCRIPCION", "Repetida");
    run.press("?OK");
    ASSERT_TRUE(run.messageBox()) << "the duplicate code is reported";
    run.answerDefault();
    EXPECT_EQ(run.top().caption, "Adding a IND Record") << "the form is still open";
    // Only the code is typed again. The description entered before the failure is still in the
    // form, and so A2 is stored with "Repetida".
    run.type("?IND:INDICE", "A2");
    run.press("?OK");
    EXPECT_EQ(run.finish(), Response::Completed);
    EXPECT_EQ(storedClasses(), (std::vector<std::string>{"A1|Primera", "A2|Repetida"}));
}

TEST_P(ClassScreens, RightsAndRulesWithdrawListActionsHoweverAskedFor) {
    addClasses({{"A1", "Primera"}, {"B2", "Segunda"}});
    // Each case takes away one action, by a missing right or by a rule. hidden names its button
    // and withdrawn its list action; both must mean the same action.
    struct Case {
        const char* what;
        GAX40::Rights rights;
        std::string flag;
        std::map<std::string, std::string, std::less<>> rules;
        const char* hidden;
        ListAction withdrawn;
    };
    // The second case grants insert, change and delete, so only the rule can have hidden the
    // button.
    const Case cases[] = {
        {"no delete right", {1, 1, 0, 0}, "0", {}, "?Delete:3", ListAction::Delete},
        {"rule hiding insert", {1, 1, 1, 0}, "1", {{"?Insert:3", "1 "}}, "?Insert:3", ListAction::Insert},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grant("qel020", c.rights);
        service.flag = c.flag;
        service.rules = c.rules;
        ScriptedRun run = startBrowse();
        WindowView browse = run.top();
        EXPECT_FALSE(browse.control(c.hidden).visible);
        EXPECT_TRUE(browse.control("?BROWSE:1").popup.empty()) << "a hidden button removes the context menu";
        // Tests just the withdrawn action's bit; the other actions may still be offered.
        EXPECT_EQ(browse.control("?BROWSE:1").listActions & static_cast<std::uint8_t>(c.withdrawn), 0);

        // Asks for the action in three ways: from the list, by key and by button. Each must be
        // refused on its own, which gives the three refusals counted below. The list needs the
        // focus before it can get the key.
        run.listAction("?BROWSE:1", c.withdrawn);
        run.focus("?BROWSE:1");
        // Knows only Insert and Delete: a case that withdraws another action would need its own
        // key here.
        run.pressKey(c.withdrawn == ListAction::Insert ? KeyCode::Insert : KeyCode::Delete);
        run.press(c.hidden);
        EXPECT_EQ(run.top().id, browse.id) << "no form opened";
        EXPECT_EQ(run.takeRefusals().size(), 3u) << "menu, key and button are all refused";
        // A double-click stands for a change, so losing the delete right must not block it.
        if (c.withdrawn == ListAction::Delete) {
            run.doubleClick("?BROWSE:1", 1);
            EXPECT_EQ(run.top().caption, "Changing a IND Record") << "a double-click still changes";
            run.press("?Cancel");
        }
        run.press("?Close");
        run.finish();
    }
    // Two rows after both cases: neither the refused actions nor the cancelled form touched the
    // table.
    EXPECT_EQ(storedClasses().size(), 2u);
}

TEST_P(ClassScreens, ABrowseRunForViewOffersNothingAndCallsNothing) {
    addClasses({{"A1", "Primera"}});
    ScriptedRun run = startBrowse(Request::View);
    WindowView browse = run.top();
    // The mask leaves out the other list actions, so the check holds even if the list still offers
    // one of those.
    EXPECT_EQ(browse.control("?BROWSE:1").listActions &
                  offered({ListAction::Insert, ListAction::Change, ListAction::Delete}),
              0);
    run.press("?Insert:3");
    run.doubleClick("?BROWSE:1", 1);
    EXPECT_EQ(run.top().id, browse.id);
    // The one call belongs to the browse opening; a form that started would have added a second.
    EXPECT_TRUE(service.calls("O_VERIFI").size() == 1) << "the form was never started";
    run.press("?Close");
    run.finish();
}

TEST_P(ClassScreens, SelectingEndsCompletedWithTheChosenClassCurrent) {
    addClasses({{"A1", "Primera"}, {"B2", "Segunda"}});
    std::string chosen;
    ScriptedRun run = user.start([&] {
        GlobalRequest = Request::Select;
        runClassBrowse();
        // The class is copied on the screen's thread, where the browse left it as the current
        // record. The test reads the copy only after finish().
        chosen = test_support::utf8(IND.INDICE);
        return GlobalResponse;
    });
    EXPECT_TRUE(run.top().control("?Select:2").visible);
    // Highlights the second row, so a browse that merely returned its first row would give A1 and
    // fail.
    run.highlight("?BROWSE:1", 2);
    run.press("?Select:2");
    EXPECT_EQ(run.finish(), Response::Completed);
    EXPECT_EQ(chosen, "B2");
}

TEST_P(ClassScreens, TheLocatorComparesCaseSensitively) {
    addClasses({{"AB", "Mayusculas"}, {"B1", "Otra"}, {"ab", "Minusculas"}});
    ScriptedRun run = startBrowse();
    // Capitals sort before small letters, so "ab" comes after "B1" and not beside "AB".
    EXPECT_EQ(run.top().control("?BROWSE:1").column(0), (std::vector<std::string>{"AB", "B1", "ab"}));
    // Typing "a" must pass over "AB" and land on "ab", the last row; typing "A" must go back to
    // the first. A locator that ignored case would give the same row for both.
    for (auto [typed, found] : {std::pair{"a", "ab"}, {"B", "B1"}, {"A", "AB"}}) {
        run.type("?IND:INDICE", typed);
        EXPECT_EQ(run.top().control("?BROWSE:1").highlighted(0), found) << typed;
    }
    run.press("?Close");
    run.finish();
}

TEST_P(ClassScreens, PositionsAreKeptOnlyForWindowsThatOpened) {
    // Stored before the browse opens, with numbers of its own, so the geometry can only come from
    // the settings.
    ASSERT_TRUE(settings.Update("qel020", WindowPosition{30, 40, 250, 200}).ok());
    ScriptedRun run = startBrowse();
    EXPECT_EQ(run.top().geometry, (Geometry{30, 40, 250, 200})) << "restored when it opens";
    run.press("?Close");
    run.finish();
    // The window was not moved, so closing it writes back the same four numbers.
    EXPECT_EQ(settings.Fetch("qel020"), (WindowPosition{30, 40, 250, 200})) << "stored when it closes";

    ScriptedRun form = startForm(Request::Insert);
    // Nothing was stored for this form in the test, so it opens as designed, and closing it must
    // save exactly that.
    const Geometry designed = form.top().geometry;
    form.press("?Cancel");
    form.finish();
    EXPECT_EQ(settings.Fetch("qel020f"),
              (WindowPosition{designed.x, designed.y, designed.width, designed.height}));

    // Without its grant the form is refused before it opens. The position 1, 2, 3, 4 replaces the
    // one saved just above, so any save by the refused form would show.
    service.grants.erase("qel020f");
    ASSERT_TRUE(settings.Update("qel020f", WindowPosition{1, 2, 3, 4}).ok());
    ScriptedRun refused = startForm(Request::Insert);
    EXPECT_EQ(refused.finish(), Response::Cancelled);
    EXPECT_EQ(settings.Fetch("qel020f"), (WindowPosition{1, 2, 3, 4})) << "a refused form saves nothing";
}

TEST_P(ClassScreens, HelpOpensTheWindowsTopic) {
    ScriptedRun run = startBrowse();
    run.press("?Help");
    run.press("?Insert:3");
    run.press("?Help");
    // One action comes from the browse and one from the form opened over it; neither press closes
    // its window.
    EXPECT_EQ(user.takeStandardActions(),
              (std::vector<StandardAction>{StandardAction::Help, StandardAction::Help}));
    run.press("?Cancel");
    run.press("?Close");
    run.finish();
}

} // namespace

// Supplies the parameters for the suite. Tests written with TEST_P run only for a suite that has
// been given some.
ZEMO_ENGINES(ClassScreens);

} // namespace screens
