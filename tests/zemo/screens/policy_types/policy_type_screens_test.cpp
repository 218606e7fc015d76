// The policy type list and its form: the road of a type through insert, change and delete, view
// mode, choosing a type for a caller, the rights on the list and the form's action message, which it
// shows in its status bar rather than in its caption.

#include "libs/tarv/Access.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "moduleResources.h"
#include "platform/ui/KeyCode.h"
#include "tests/support/ScreenTest.h"
#include "zemo/data/PolicyTypeListViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/windows/PolicyTypeBrowse.h"
#include "zemo/windows/PolicyTypeForm.h"

using namespace platform;
using namespace platform::ui;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace screens {

namespace {

// ListAction values are bits in the list's listActions mask, so this one can be tested with a
// bitwise and.
constexpr std::uint8_t changeOffered = static_cast<std::uint8_t>(ListAction::Change);

// The form's action message: the second section of its status bar.
std::string actionMessage(const WindowView& form) {
    // A bar with fewer than two sections reads as an empty message instead of an access past the
    // end.
    return form.statusBar.size() >= 2 ? form.statusBar[1] : std::string();
}

// Drives the type list and its form together or the form alone. The list calls runTypeForm on its
// own thread, so the form finds the highlighted type in the current TPZ record and its task in
// GlobalRequest.
class PolicyTypeScreens : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // List and form are checked under separate names, so a test can take the rights from one
        // and leave them to the other. The first three values are insert, change and delete, as
        // the test of missing rights shows.
        grant("qel015", {1, 1, 1, 0});
        grant("qel015f", {1, 1, 1, 0});
    }

    void runTypeForm() {
        ZEMO::enterProcedure<ZEMO::PolicyTypeForm>({"QEL015F", &moduleResources(), "ZEMO$ZEMO005"},
                                                   ZEMO::tableField, context);
    }
    void runTypeBrowse() {
        ZEMO::enterBrowse<ZEMO::PolicyTypeBrowse>(
            {"QEL015", &moduleResources(), "ZEMO$ZEMO006", "P1$QUICKWINDOW", 1}, ZEMO::tableField, typeViews,
            context, [this] { runTypeForm(); });
    }
    ScriptedRun startTypes(Request request = Request::None) {
        // The request is set inside the closure, on the thread that runs the list, and the
        // response is read there for the same reason.
        return user.start([this, request] {
            GlobalRequest = request;
            runTypeBrowse();
            return GlobalResponse;
        });
    }
    // The form on a thread whose current TPZ record is `code`, as the list leaves it for a change,
    // a delete or a view.
    ScriptedRun startFormOn(const std::string& code, Request request) {
        return user.start([this, code, request] {
            (void)Access::TPZ->primeRecord();
            test_support::setText(TPZ.TIPO_POLIZA, code);
            // Non-fatal, because the closure has to return a Response. The fetch comes before the
            // form is run, since the form works on whatever TPZ record is current.
            EXPECT_EQ(Access::TPZ->fetch(Keys::TPZ::TPZLLAVE), platform::Level::Benign)
                << "the record to work on is stored";
            GlobalRequest = request;
            runTypeForm();
            return GlobalResponse;
        });
    }

    void addTypes(const std::vector<std::pair<std::string, std::string>>& types) {
        for (const auto& [code, description] : types) {
            (void)Access::TPZ->primeRecord();
            test_support::setText(TPZ.TIPO_POLIZA, code);
            test_support::setText(TPZ.DESCRIPCION, description);
            ASSERT_EQ(Access::TPZ->insert(), Level::Benign) << code;
        }
    }
    // Sets just the number and the type; the reference to the type is all that the check for types
    // in use needs.
    void addPolicy(const std::string& number, const std::string& type) {
        (void)Access::POL->primeRecord();
        test_support::setText(POL.NRO_POLIZA, number);
        test_support::setText(POL.TIPO_POLIZA, type);
        ASSERT_EQ(Access::POL->insert(), Level::Benign) << number;
    }
    // Every type as "code|description", in code order, read from the table on this thread.
    static std::vector<std::string> storedTypes() {
        // Goes to the table and not to a window, so it shows what was really written, whichever
        // form or list is open.
        return storedRows(Access::TPZ, Keys::TPZ::TPZLLAVE,
                          {Fields::TPZ::TIPO_POLIZA, Fields::TPZ::DESCRIPCION});
    }

    // Lives as long as the fixture, since the list uses it on another thread after startTypes has
    // returned.
    ZEMO::BrowseViews<data::ViewManager> typeViews{ZEMO::policyTypeListViews};
};

TEST_P(PolicyTypeScreens, InsertChangeAndDeleteATypeThroughItsForm) {
    // The new code INC sorts between these two, so it must appear in row 2 and not at an end of
    // the list.
    addTypes({{"AUTO", "Vehículos"}, {"RC", "Responsabilidad civil"}});
    ScriptedRun run = startTypes();
    WindowView browse = run.top();
    EXPECT_EQ(browse.caption, "Tipos de Polizas");
    EXPECT_FALSE(browse.control("?Select:2").visible) << "not selecting";
    // The numbers have gaps, so each control's number has to be kept as it is designed and cannot
    // be taken from its position in this list.
    for (auto [control, number] : {std::pair{"?BROWSE:1", 1},
                                   {"?Select:2", 2},
                                   {"?TPZ:TIPO_POLIZA", 5},
                                   {"?Insert", 6},
                                   {"?Delete", 8},
                                   {"?Close", 10},
                                   {"?Help", 11}})
        EXPECT_EQ(browse.control(control).number, number) << control;
    // Used only up to the next assignment to `browse`, which replaces the snapshot that it was
    // taken from.
    const auto& shown = browse.control("?BROWSE:1");
    EXPECT_EQ(shown.column(0), (std::vector<std::string>{"AUTO", "RC"}));
    EXPECT_EQ(shown.rows.at(0).at(1), "Vehículos");

    run.press("?Insert");
    WindowView form = run.top();
    ASSERT_NE(form.id, browse.id);
    EXPECT_EQ(form.caption, "Registro de Tipos de Polizas") << "the caption stays";
    EXPECT_EQ(actionMessage(form), "Record Will Be Added");
    EXPECT_EQ(form.focusName(), "?TPZ:TIPO_POLIZA:PROMPT");
    EXPECT_EQ(form.control("?TPZ:TIPO_POLIZA").value, "") << "a new record";
    run.type("?TPZ:TIPO_POLIZA", "INC");
    run.type("?TPZ:DESCRIPCION", "Incendio");
    run.press("?OK");
    // A snapshot does not follow the window, so it is taken again after the form closes; the old
    // one would still show two types.
    browse = run.top();
    ASSERT_EQ(browse.caption, "Tipos de Polizas");
    EXPECT_EQ(browse.control("?BROWSE:1").column(0), (std::vector<std::string>{"AUTO", "INC", "RC"}));
    EXPECT_EQ(browse.control("?BROWSE:1").selected, 2) << "the inserted type is highlighted";

    run.press("?Change");
    form = run.top();
    EXPECT_EQ(form.caption, "Registro de Tipos de Polizas");
    EXPECT_EQ(actionMessage(form), "Record Will Be Changed");
    EXPECT_EQ(form.control("?TPZ:DESCRIPCION").value, "Incendio");
    run.type("?TPZ:DESCRIPCION", "Incendio y explosión");
    run.press("?OK");
    // Row index 1 and selected row 2 are the same line: rows count from 0, the selection from 1.
    EXPECT_EQ(run.top().control("?BROWSE:1").rows.at(1).at(1), "Incendio y explosión");
    EXPECT_EQ(run.top().control("?BROWSE:1").selected, 2) << "the changed type stays highlighted";

    run.press("?Delete");
    form = run.top();
    EXPECT_EQ(form.caption, "Registro de Tipos de Polizas");
    // The form shows its message for insert, change and view; for a delete the section stays
    // empty, and the warning comes as a message box on OK.
    EXPECT_EQ(actionMessage(form), "") << "no action message for a delete";
    run.press("?OK");
    ASSERT_TRUE(run.messageBox()) << "a delete asks first";
    run.answer(MessageButton::Yes);
    EXPECT_EQ(run.top().control("?BROWSE:1").column(0), (std::vector<std::string>{"AUTO", "RC"}));
    // The list has been checked above; this reads the table to show that INC is gone there too and
    // that the other two types kept their descriptions.
    EXPECT_EQ(storedTypes(), (std::vector<std::string>{"AUTO|Vehículos", "RC|Responsabilidad civil"}));

    run.press("?Close");
    EXPECT_EQ(run.finish(), Response::Cancelled);
    EXPECT_EQ(errors.procedureName(), "") << "the name is cleared on closing";
}

TEST_P(PolicyTypeScreens, WithoutRightsTheFormOpensForViewAndChangesNothing) {
    addTypes({{"AUTO", "Vehículos"}});
    // Only the list loses its rights; those for "qel015f" stay as SetUp gave them. The form
    // turning read-only therefore comes from the View request the list hands over.
    grant("qel015", {0, 0, 0, 0});
    ScriptedRun run = startTypes();
    WindowView browse = run.top();
    for (const char* button : {"?Insert", "?Change", "?Delete"})
        EXPECT_TRUE(browse.control(button).visible) << button << ": no rights, the design state";
    EXPECT_TRUE(browse.control("?BROWSE:1").popup.empty()) << "no context menu without rights";

    run.press("?Change");
    WindowView form = run.top();
    EXPECT_EQ(form.caption, "Registro de Tipos de Polizas");
    EXPECT_EQ(actionMessage(form), "View Record") << "the form is handed the view request";
    // The message alone would not prevent typing, so the entry itself is checked as well.
    EXPECT_TRUE(form.control("?TPZ:DESCRIPCION").readOnly);
    run.press("?OK");
    EXPECT_EQ(run.top().id, browse.id) << "OK closes the view form";
    EXPECT_EQ(storedTypes(), (std::vector<std::string>{"AUTO|Vehículos"}));
    run.press("?Close");
    run.finish();
}

TEST_P(PolicyTypeScreens, CancellingLeavesTheTableUnchanged) {
    addTypes({{"AUTO", "Vehículos"}});
    for (Request request : {Request::Insert, Request::Change}) {
        ScriptedRun run = startFormOn("AUTO", request);
        // Both the code and the description are changed, so a write would show either way: as a
        // second row after an insert or as an altered row after a change.
        run.type("?TPZ:TIPO_POLIZA", "VIDA");
        run.type("?TPZ:DESCRIPCION", "Otra");
        run.press("?Cancel");
        EXPECT_EQ(run.finish(), Response::Cancelled);
        EXPECT_EQ(storedTypes(), (std::vector<std::string>{"AUTO|Vehículos"})) << static_cast<int>(request);
    }
}

TEST_P(PolicyTypeScreens, ATypeInUseByAPolicyIsNeitherDeletedNorRecoded) {
    addTypes({{"AUTO", "Vehículos"}});
    addPolicy("P-1", "AUTO");
    // Both requests must be refused: deleting AUTO or giving it another code would leave P-1
    // pointing at a type that does not exist.
    for (Request request : {Request::Delete, Request::Change}) {
        ScriptedRun run = startFormOn("AUTO", request);
        if (request == Request::Change)
            run.type("?TPZ:TIPO_POLIZA", "COCH");
        run.press("?OK");
        // A delete shows two boxes in turn, first the question and then the refusal, while a
        // change shows the refusal alone. Without answering the question, the check below would
        // find the wrong box.
        if (request == Request::Delete) {
            ASSERT_TRUE(run.messageBox());
            run.answer(MessageButton::Yes);
        }
        ASSERT_TRUE(run.messageBox()) << static_cast<int>(request) << ": the refusal is reported";
        run.answerDefault();
        // After a refusal the user can still correct or cancel, so the form must not have closed;
        // the run ends with Cancelled because nothing was written.
        ASSERT_TRUE(run.hasWindow()) << "the form stays open";
        run.press("?Cancel");
        EXPECT_EQ(run.finish(), Response::Cancelled);
        EXPECT_EQ(storedTypes(), (std::vector<std::string>{"AUTO|Vehículos"})) << static_cast<int>(request);
    }
}

TEST_P(PolicyTypeScreens, ACallerSelectingGetsTheChosenTypeCurrent) {
    addTypes({{"AUTO", "Vehículos"}, {"INC", "Incendio"}, {"RC", "Responsabilidad civil"}});
    enum class Choice { Button, DoubleClick, Close };
    struct Case {
        Choice choice;
        Response response;
        std::string current;
    };
    // With the types in code order AUTO, INC, RC, the button is pressed on row 2 and the
    // double-click goes to row 3, so the two ways of choosing leave different codes.
    const Case cases[] = {
        {Choice::Button, Response::Completed, "INC"},
        {Choice::DoubleClick, Response::Completed, "RC"},
        {Choice::Close, Response::Cancelled, ""},
    };
    for (const Case& c : cases) {
        std::string current;
        // The closure refers to locals of this loop pass, so finish() has to return before
        // `current` is read or the pass ends.
        ScriptedRun run = user.start([&] {
            (void)Access::TPZ->primeRecord();
            GlobalRequest = Request::Select;
            runTypeBrowse();
            // Read straight after the list returns and on its caller's thread, which is where the
            // chosen record is left current.
            current = test_support::utf8(TPZ.TIPO_POLIZA);
            return GlobalResponse;
        });
        ASSERT_TRUE(run.top().control("?Select:2").visible) << "selecting";
        switch (c.choice) {
        case Choice::Button:
            run.highlight("?BROWSE:1", 2);
            run.press("?Select:2");
            break;
        case Choice::DoubleClick:
            run.doubleClick("?BROWSE:1", 3);
            break;
        case Choice::Close:
            run.press("?Close");
            break;
        }
        EXPECT_EQ(run.finish(), c.response) << c.current;
        // After ?Close the response alone counts; what the TPZ record then holds is not part of
        // the check.
        if (c.response == Response::Completed) {
            EXPECT_EQ(current, c.current) << "the chosen type is current on the caller's thread";
        }
    }
    EXPECT_EQ(storedTypes().size(), 3u) << "choosing changes nothing";
}

TEST_P(PolicyTypeScreens, MissingRightsHideTheirButtonAndWithdrawTheirAction) {
    addTypes({{"AUTO", "Vehículos"}});
    struct Case {
        GAX40::Rights rights;
        const char* hidden;
        ListAction withdrawn;
    };
    // Each case clears one of the first three rights: {0, 1, 1, 0} lacks insert, so ?Insert is
    // hidden and ListAction::Insert is withdrawn while the other two stay.
    const Case cases[] = {
        {{0, 1, 1, 0}, "?Insert", ListAction::Insert},
        {{1, 0, 1, 0}, "?Change", ListAction::Change},
        {{1, 1, 0, 0}, "?Delete", ListAction::Delete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        grant("qel015", c.rights);
        ScriptedRun run = startTypes();
        const WindowView browse = run.top();
        // Wrapped in string_view so that the names are compared by their characters; two const
        // char pointers would be compared by address.
        for (const char* button : {"?Insert", "?Change", "?Delete"})
            EXPECT_EQ(browse.control(button).visible, std::string_view(button) != c.hidden) << button;
        const auto& list = browse.control("?BROWSE:1");
        EXPECT_EQ(list.listActions & static_cast<std::uint8_t>(c.withdrawn), 0) << "not offered";
        EXPECT_TRUE(list.popup.empty());
        // The action is sent through the list itself, as a key or menu could send it, so a hidden
        // button alone would not be enough to stop it.
        run.listAction("?BROWSE:1", c.withdrawn);
        EXPECT_EQ(run.top().id, browse.id) << "no form opened";
        // Exactly one refusal: the action was turned down where it was sent and did not simply get
        // lost.
        EXPECT_EQ(run.takeRefusals().size(), 1u);
        // Change serves as the example of an action that stays, so it cannot be tested in the case
        // where it is itself the one withdrawn.
        if (c.withdrawn != ListAction::Change) {
            EXPECT_NE(list.listActions & changeOffered, 0) << "the other actions stay";
        }
        run.press("?Close");
        run.finish();
    }
}

TEST_P(PolicyTypeScreens, TheLocatorComparesCaseSensitively) {
    // The two codes differ only in case. Capitals sort before small letters, so "auto" comes last,
    // after B1, and the two are not neighbours in the list.
    addTypes({{"AUTO", "Mayusculas"}, {"B1", "Otra"}, {"auto", "Minusculas"}});
    ScriptedRun run = startTypes();
    EXPECT_EQ(run.top().control("?BROWSE:1").column(0), (std::vector<std::string>{"AUTO", "B1", "auto"}));
    // "a" must skip AUTO and B1 and reach auto, and "A" must go back to AUTO; a locator that
    // ignored case would find the same row for both.
    for (auto [typed, found] : {std::pair{"a", "auto"}, {"B", "B1"}, {"A", "AUTO"}}) {
        run.type("?TPZ:TIPO_POLIZA", typed);
        EXPECT_EQ(run.top().control("?BROWSE:1").highlighted(0), found) << typed;
    }
    run.press("?Close");
    run.finish();
}

TEST_P(PolicyTypeScreens, BothWindowsKeepTheirPositionsUnderTheirOwnNames) {
    // Stored before the run, because each window takes its position when it opens. The two
    // positions differ in every value, so windows that shared one name could not pass.
    ASSERT_TRUE(settings.Update("qel015", WindowPosition{30, 40, 250, 200}).ok());
    ASSERT_TRUE(settings.Update("qel015f", WindowPosition{50, 60, 240, 100}).ok());
    ScriptedRun run = startTypes();
    EXPECT_EQ(run.top().geometry, (Geometry{30, 40, 250, 200}));
    run.press("?Insert");
    EXPECT_EQ(run.top().geometry, (Geometry{50, 60, 240, 100}));
    // Help is pressed once on the form and, after Cancel, once on the list, which gives the two
    // Help actions expected below.
    run.press("?Help");
    run.press("?Cancel");
    run.press("?Help");
    run.press("?Close");
    run.finish();
    EXPECT_EQ(user.takeStandardActions(),
              (std::vector<StandardAction>{StandardAction::Help, StandardAction::Help}));
    // Neither window was moved, so what is stored after closing must equal what was put in, each
    // under its own name.
    EXPECT_EQ(settings.Fetch("qel015"), (WindowPosition{30, 40, 250, 200}));
    EXPECT_EQ(settings.Fetch("qel015f"), (WindowPosition{50, 60, 240, 100}));
    // Argument 2 of O_VERIFI is the procedure, after user and application. The list opens first
    // and the form from it, which fixes the order of the two names.
    std::vector<std::string> checked;
    for (const auto& call : service.calls("O_VERIFI"))
        checked.push_back(call.arguments.at(2));
    EXPECT_EQ(checked, (std::vector<std::string>{"qel015", "qel015f"}))
        << "each checks access under its name";
}

} // namespace

ZEMO_ENGINES(PolicyTypeScreens);

} // namespace screens
