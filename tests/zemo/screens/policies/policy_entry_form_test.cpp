// The policy AEAx entry form: its class code checked against the AEAx classes, the class browse it
// opens for a choice, its 9000-character text, and a form opened for view.

#include "PolicyScreenTest.h"
#include "libs/tarv/Records.h"

#include <cstring>

using namespace platform;
using test_support::ScriptedRun;
using test_support::WindowView;

namespace screens {

namespace {

using Strings = std::vector<std::string>;

// Starts each test with one policy and the classes A1 and B2. The class browse lists them in that
// order, so highlighting row 2 there means B2.
class PolicyEntryForm : public PolicyScreenTest {
protected:
    void SetUp() override {
        PolicyScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addPolicies({{"P-1", "2027-03-01", "BRK", "CIA", "T1"}});
        addClasses({{"A1", "Primera"}, {"B2", "Segunda"}});
    }
};

TEST_P(PolicyEntryForm, AKnownClassOpensNothingAndAnUnknownOneOpensTheClassBrowse) {
    ScriptedRun run = startEntryForm(Request::Insert, "P-1");
    WindowView form = run.top();
    EXPECT_EQ(form.caption, "Adding a PIN Record");
    EXPECT_EQ(form.focusName(), "?PIN:NRO_POLIZA:PROMPT");

    run.type("?PIN:INDICE", "B2");
    // A class browse would be a new top window with another id, so an equal id shows that none
    // opened.
    EXPECT_EQ(run.top().id, form.id) << "a class IND holds";

    run.type("?PIN:INDICE", "ZZ");
    WindowView browse = run.top();
    ASSERT_EQ(browse.caption, "Clases de AEAx") << "a class IND lacks";
    EXPECT_TRUE(browse.control("?Select:2").visible) << "opened to select";
    run.press("?Close");
    form = run.top();
    ASSERT_EQ(form.caption, "Adding a PIN Record");
    EXPECT_EQ(form.control("?PIN:INDICE").value, "ZZ") << "cancelled: the typed code stays";
    EXPECT_EQ(form.focusName(), "?PIN:INDICE");

    // Another unknown code opens the browse a second time, now to be left by a choice instead of a
    // cancel.
    run.type("?PIN:INDICE", "QQ");
    run.highlight("?BROWSE:1", 2);
    run.press("?Select:2");
    form = run.top();
    EXPECT_EQ(form.control("?PIN:INDICE").value, "B2") << "the chosen class replaces the code";
    run.press("?OK");
    EXPECT_EQ(run.finish(), Response::Completed);
    // No text was typed, so the stored row ends in an empty third part.
    EXPECT_EQ(storedEntries(), (Strings{"P-1|B2|"}));
}

TEST_P(PolicyEntryForm, TheLookupButtonOpensTheClassBrowseWhateverTheEntryHolds) {
    ScriptedRun run = startEntryForm(Request::Insert, "P-1");
    run.type("?PIN:INDICE", "A1");
    // A1 is a known class, so typing it opened nothing; the browse on top now comes from the
    // button alone.
    run.press("?CallLookup");
    ASSERT_EQ(run.top().caption, "Clases de AEAx");
    run.highlight("?BROWSE:1", 2);
    run.press("?Select:2");
    EXPECT_EQ(run.top().control("?PIN:INDICE").value, "B2");

    run.press("?CallLookup");
    ASSERT_EQ(run.top().caption, "Clases de AEAx");
    run.press("?Close");
    EXPECT_EQ(run.top().control("?PIN:INDICE").value, "B2") << "cancelled: the code stays";
    run.press("?Cancel");
    EXPECT_EQ(run.finish(), Response::Cancelled);
    EXPECT_TRUE(storedEntries().empty());
}

TEST_P(PolicyEntryForm, ATextOf9000CharactersIsStoredWhole) {
    ScriptedRun run = startEntryForm(Request::Insert, "P-1");
    run.type("?PIN:INDICE", "A1");
    run.type("?PIN:TEXTO", std::string(9001, 'y'));
    EXPECT_FALSE(run.takeRefusals().empty()) << "9001 characters";
    // Exactly 9000 characters, one fewer than the refused text. The different last character shows
    // that the end of the text is stored too.
    std::string const text = std::string(8999, 'x') + "z";
    run.type("?PIN:TEXTO", text);
    EXPECT_TRUE(run.takeRefusals().empty());
    run.press("?OK");
    EXPECT_EQ(run.finish(), Response::Completed);
    EXPECT_EQ(storedEntries(), (Strings{"P-1|A1|" + text}));
}

TEST_P(PolicyEntryForm, AnEntryWithoutAPolicyIsRefused) {
    // An empty policy number leaves the primed entry without its policy, a state the browse's
    // lower list would not hand over.
    ScriptedRun run = startEntryForm(Request::Insert, "");
    run.type("?PIN:INDICE", "A1");
    run.press("?OK");
    ASSERT_TRUE(run.messageBox()) << "the policy number is required";
    // The message has to be answered before the form can take the Cancel that follows.
    run.answerDefault();
    run.press("?Cancel");
    EXPECT_EQ(run.finish(), Response::Cancelled);
    EXPECT_TRUE(storedEntries().empty());
}

TEST_P(PolicyEntryForm, OpenedForViewItStartsNoClassBrowse) {
    // Stored before the start, because for a request other than Insert the entry is fetched by
    // policy and class.
    addEntry("P-1", "A1", "Primera");
    ScriptedRun run = startEntryForm(Request::View, "P-1", "A1");
    WindowView form = run.top();
    EXPECT_EQ(form.caption, "View Record");
    EXPECT_EQ(form.control("?PIN:TEXTO").value, "Primera");
    EXPECT_TRUE(form.control("?PIN:INDICE").readOnly);
    run.press("?CallLookup");
    EXPECT_EQ(run.top().id, form.id) << "run returns cancelled without calling the browse";
    run.press("?OK");
    run.finish();
    // Leaving a viewed form with OK must leave the stored entry as it was.
    EXPECT_EQ(storedEntries(), (Strings{"P-1|A1|Primera"}));
}

} // namespace

ZEMO_ENGINES(PolicyEntryForm);

} // namespace screens
