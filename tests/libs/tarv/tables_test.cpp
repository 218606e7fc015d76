/*
 * Runs the tarv tables through their access handles, relate handles and views, as parameterised
 * tests. Data passes through shared record buffers such as POL and PIN: a test fills the fields of
 * a buffer, and an access call then writes that record or looks one up by the key fields found
 * there. Views read pages of rows, and some of them take their range from a buffer too. Because a
 * buffer keeps its last contents, the tests clear it or set its key again before they rely on what
 * a fetch returned.
 */
#include "TarvTest.h"
#include "libs/tarv/Access.h"
#include "libs/tarv/Catalog.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using platform::ErrorCategory;
using platform::Level;
using platform::data::ViewManager;
using tarvtest::rows;
using tarvtest::setText;

// Helpers that each store one record. Each clears its buffer first, so fields it does not set hold
// their defaults, and leaves the new record in the buffer afterwards. An ASSERT that fails inside
// a helper ends the helper only: the test records the failure and goes on.
class Tables : public tarvtest::TarvTest {
protected:
    // The type and broker may be left out and are then stored blank. F_VENCE gets the same value
    // in every policy, so it cannot tell two of them apart.
    void addPolicy(std::string_view number, std::string_view type = "", std::string_view broker = "") {
        POL = {};
        setText(POL.NRO_POLIZA, number);
        setText(POL.TIPO_POLIZA, type);
        setText(POL.CORREDOR, broker);
        POL.F_VENCE = {1, 6, 2026};
        auto inserted = Access::POL->tryInsert();
        ASSERT_TRUE(inserted.ok()) << inserted.error().text;
    }
    void addMachine(std::string_view number, std::string_view description) {
        MAQ = {};
        setText(MAQ.NRO_MAQUINA, number);
        setText(MAQ.DESCRIPCION, description);
        auto inserted = Access::MAQ->tryInsert();
        ASSERT_TRUE(inserted.ok()) << inserted.error().text;
    }
    // Stores the link as a form does: the machine number cut to the 12 characters the link holds.
    void addLink(std::string_view machine, std::string_view policy, double value) {
        PMQ = {};
        // The array's size counts the terminating zero, hence the minus one. "EXC-CAT336-0001" is
        // stored as "EXC-CAT336-0", and a number of 12 characters or fewer goes in unchanged.
        setText(PMQ.NRO_MAQUINA, machine.substr(0, sizeof PMQ.NRO_MAQUINA - 1));
        setText(PMQ.NRO_POLIZA, policy);
        PMQ.VALOR = value;
        auto inserted = Access::PMQ->tryInsert();
        ASSERT_TRUE(inserted.ok()) << inserted.error().text;
    }
    void addEntry(std::string_view policy, std::string_view entryClass, std::string_view text) {
        PIN = {};
        setText(PIN.NRO_POLIZA, policy);
        setText(PIN.INDICE, entryClass);
        setText(PIN.TEXTO, text);
        auto inserted = Access::PIN->tryInsert();
        ASSERT_TRUE(inserted.ok()) << inserted.error().text;
    }
    void addType(std::string_view code) {
        TPZ = {};
        setText(TPZ.TIPO_POLIZA, code);
        auto inserted = Access::TPZ->tryInsert();
        ASSERT_TRUE(inserted.ok()) << inserted.error().text;
    }
    void addClass(std::string_view code) {
        IND = {};
        setText(IND.INDICE, code);
        auto inserted = Access::IND->tryInsert();
        ASSERT_TRUE(inserted.ok()) << inserted.error().text;
    }
};

// The equipment list of a policy: PMQ's 12 characters compared with MAQ's 16 as the first machine
// whose number starts with them, and a link whose machine or policy is missing listed with blank
// joined columns.
TEST_P(Tables, LinksJoinMachinesAndPoliciesOuterly) {
    addMachine("EQ-0001", "Excavadora");
    addMachine("EXC-CAT336-0001", "Excavadora larga"); // 15 characters: a link keeps 12
    addMachine("EXC-CAT336-0", "Otra máquina");        // the 12-character number that cut one finds
    addMachine("GRUA-50T-00001", "Grúa");              // 14 characters, no 12-character twin
    addMachine("GRUA-50T-00002", "Grúa segunda");      // shares the 12 characters: never a second row
    addPolicy("P-1");
    addLink("EQ-0001", "P-1", 100);
    addLink("EXC-CAT336-0001", "P-1", 200);
    addLink("GRUA-50T-00001", "P-1", 300);
    addLink("NO-EXISTE", "P-1", 500);
    addLink("EQ-0001", "P-MISSING", 400);

    ViewManager machines(Access::PMQ);
    // addJoin returns the index by which addField names the joined table; index 0 is the view's
    // own table, PMQ.
    const std::size_t maq = machines.addJoin(Access::MAQ, Keys::MAQ::MAQLLAVE, {Fields::PMQ::NRO_MAQUINA});
    (void)machines.addField(0, Fields::PMQ::NRO_MAQUINA);
    (void)machines.addField(maq, Fields::MAQ::DESCRIPCION);
    (void)machines.addField(0, Fields::PMQ::VALOR);
    // This key sorts by policy and then by machine, so the four links of P-1 come first and the
    // EQ-0001 link of P-MISSING comes last, although its machine number is the lowest.
    machines.setOrder(Keys::PMQ::PMQLLAVE);
    ASSERT_EQ(machines.open(), Level::Benign);
    ASSERT_TRUE(machines.firstPage(25).ok());
    // Five links must give five rows. "EXC-CAT336-0" meets the machine with exactly that number
    // before the longer one, and "GRUA-50T-000" matches two machines but shows only the first,
    // "Grúa".
    EXPECT_EQ(rows(machines.page()), (std::vector<std::string>{
                                         "EQ-0001|Excavadora|100",
                                         "EXC-CAT336-0|Otra máquina|200",
                                         "GRUA-50T-000|Grúa|300",
                                         "NO-EXISTE||500",
                                         "EQ-0001|Excavadora|400",
                                     }));
    // Row 3, counted from 0, is NO-EXISTE and column 1 is the description. The text comparison
    // above shows only a blank; this checks that the column is null because no machine joined.
    EXPECT_TRUE(machines.page().isNull(3, 1));

    ViewManager policies(Access::PMQ);
    const std::size_t pol = policies.addJoin(Access::POL, Keys::POL::POLLLAVE, {Fields::PMQ::NRO_POLIZA});
    (void)policies.addField(0, Fields::PMQ::NRO_POLIZA);
    (void)policies.addField(pol, Fields::POL::NRO_POLIZA);
    // The second key sorts by machine and then by policy, so the two EQ-0001 links come first, P-1
    // before P-MISSING. The missing policy leaves only the joined column blank, as the link's own
    // column still holds the number.
    policies.setOrder(Keys::PMQ::PMQLLAVE1);
    ASSERT_EQ(policies.open(), Level::Benign);
    ASSERT_TRUE(policies.firstPage(25).ok());
    EXPECT_EQ(rows(policies.page()),
              (std::vector<std::string>{"P-1|P-1", "P-MISSING|", "P-1|P-1", "P-1|P-1", "P-1|P-1"}));
}

TEST_P(Tables, LongEntryTextIsStoredWhole) {
    // Every tenth character is 0xF1, which takes two bytes in UTF-8. That makes 900 of them, so
    // the 9000 characters become 9900 bytes when passed as UTF-8, and a limit applied to the wrong
    // form would show.
    std::string record; // 9000 Windows-1252 characters, some of them two bytes in UTF-8
    for (std::size_t i = 0; i < 9000; ++i)
        record += i % 10 == 9 ? '\xF1' : static_cast<char>('a' + i % 10);
    addPolicy("P-1");
    addEntry("P-1", "A001", tarvtest::utf8(record));

    // addEntry left the whole text in the buffer. Clearing it makes sure that the text compared
    // below was read by the fetch.
    PIN = {};
    setText(PIN.NRO_POLIZA, "P-1");
    setText(PIN.INDICE, "A001");
    ASSERT_EQ(Access::PIN->fetch(Keys::PIN::PINLLAVE1), Level::Benign);
    EXPECT_EQ(std::string(PIN.TEXTO), record);

    // The view reads the text by a path of its own, so the full length is checked there as well as
    // in the record buffer.
    ViewManager entries(Access::PIN);
    (void)entries.addField(0, Fields::PIN::TEXTO);
    entries.setOrder(Keys::PIN::PINLLAVE1);
    ASSERT_EQ(entries.open(), Level::Benign);
    ASSERT_TRUE(entries.firstPage(10).ok());
    ASSERT_EQ(entries.page().size(), 1u);
    EXPECT_EQ(entries.page().text(0, 0), record);
}

TEST_P(Tables, KeysOrderAndLocateCaseSensitively) {
    // The numbers go in unsorted, so the order expected below can come only from the key. Capitals
    // sort before small letters, which puts "B-1" ahead of "a-1".
    for (const char* number : {"b-1", "A-2", "a-1", "B-1", "A-1"})
        addPolicy(number);
    ViewManager view(Access::POL);
    (void)view.addField(0, Fields::POL::NRO_POLIZA);
    view.setOrder(Keys::POL::POLLLAVE);
    ASSERT_EQ(view.open(), Level::Benign);
    ASSERT_TRUE(view.firstPage(10).ok());
    EXPECT_EQ(rows(view.page()), (std::vector<std::string>{"A-1", "A-2", "B-1", "a-1", "b-1"}));

    POL = {};
    // A partial key: no policy is numbered "a", so the page starts at the first number that sorts
    // after it, "a-1". A comparison that ignored case would have started among the capitals.
    setText(POL.NRO_POLIZA, "a");
    ASSERT_TRUE(view.locate(1, 2).ok());
    EXPECT_EQ(rows(view.page()), (std::vector<std::string>{"a-1", "b-1"}));

    setText(POL.NRO_POLIZA, "b-1");
    EXPECT_EQ(Access::POL->fetch(Keys::POL::POLLLAVE), Level::Benign);
    // Only "B-1" and "b-1" exist, so this fetch finds nothing. It answers Notify, and the reporter
    // must stay empty.
    setText(POL.NRO_POLIZA, "B-2");
    EXPECT_EQ(Access::POL->fetch(Keys::POL::POLLLAVE), Level::Notify);
    EXPECT_TRUE(reporter.errors().empty()) << "a missing record is not an error";
}

// The lower list of a policy follows the policy buffer: a new current policy makes it read again.
TEST_P(Tables, RelationshipRangeFollowsTheParentsCurrentRecord) {
    addPolicy("P-1");
    addPolicy("P-2");
    // The second entry is stored first, so that the order of the rows shows the key at work and
    // not the order of insertion.
    addEntry("P-1", "A002", "segunda");
    addEntry("P-1", "A001", "primera");
    addEntry("P-2", "A001", "otra");
    ASSERT_EQ(Relate::PIN->open(), Level::Benign);
    ViewManager entries(Access::PIN);
    (void)entries.addField(0, Fields::PIN::INDICE);
    (void)entries.addField(0, Fields::PIN::TEXTO);
    entries.setOrder(Keys::PIN::PINLLAVE1);
    // The range takes its value from the parent's buffer through the relationship. Setting
    // POL.NRO_POLIZA is enough to move it; the policy itself need not be fetched.
    entries.addRange(Fields::PIN::NRO_POLIZA, Relate::PIN, Relate::POL);
    ASSERT_EQ(entries.open(), Level::Benign);

    setText(POL.NRO_POLIZA, "P-1");
    ASSERT_TRUE(entries.firstPage(10).ok());
    EXPECT_EQ(rows(entries.page()), (std::vector<std::string>{"A001|primera", "A002|segunda"}));
    // The page has just been read with the value now in the buffer, so nothing has changed yet.
    EXPECT_FALSE(entries.rangeChanged());

    setText(POL.NRO_POLIZA, "P-2");
    // rangeChanged tells that the buffer no longer matches the page that was read. The new rows
    // come with the firstPage call that follows.
    EXPECT_TRUE(entries.rangeChanged());
    ASSERT_TRUE(entries.firstPage(10).ok());
    EXPECT_EQ(rows(entries.page()), (std::vector<std::string>{"A001|otra"}));
    (void)Relate::PIN->close();
}

// A form that opens what its browse holds open leaves it open when it closes.
TEST_P(Tables, OpenAndCloseAreCountedAcrossWindows) {
    // Two opens need two closes: after the first close one user is left and the table stays open,
    // and the second close really closes it.
    ASSERT_EQ(Relate::POL->open(), Level::Benign); // the browse
    ASSERT_EQ(Relate::POL->open(), Level::Benign); // its form
    EXPECT_EQ(Relate::POL->close(), Level::Benign);
    EXPECT_TRUE(Relate::POL->isOpen());
    EXPECT_EQ(Relate::POL->close(), Level::Benign);
    EXPECT_FALSE(Relate::POL->isOpen());
}

TEST_P(Tables, OpeningWithRelatedTablesOpensWhatTheWindowsRead) {
    // One table to open, and the tables that must open and close along with it. The list holds the
    // ones that are checked; it does not claim that no others open.
    struct Case {
        TARV::RelateHandle table;
        std::vector<TARV::RelateHandle> alsoOpen;
    };
    const std::vector<Case> cases{
        {Relate::PMQ, {Relate::POL, Relate::MAQ}},
        {Relate::MAQ, {Relate::PMQ, Relate::POL}},
        {Relate::PIN, {Relate::POL}},
        {Relate::IND, {Relate::PIN}},
        {Relate::POL, {Relate::PMQ, Relate::PIN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->file().table().prefix);
        // The setting has to be in place before open, which acts on it. It is turned off again
        // after the close, because the relate handles are shared and a later case opens the same
        // tables.
        c.table->setOpenRelated();
        ASSERT_EQ(c.table->open(), Level::Benign);
        for (const auto& other : c.alsoOpen)
            EXPECT_TRUE(other->isOpen()) << other->file().table().prefix;
        EXPECT_EQ(c.table->close(), Level::Benign);
        c.table->setOpenRelated(false);
        // The related tables were opened only on behalf of this one, so its close must release
        // them. A table left open here would also let a later case pass without having opened it.
        for (const auto& other : c.alsoOpen)
            EXPECT_FALSE(other->isOpen()) << other->file().table().prefix;
    }
}

TEST_P(Tables, DuplicateKeyIsRefusedAndNothingWritten) {
    addPolicy("P-1", "TRDM");
    POL = {};
    setText(POL.NRO_POLIZA, "P-1");
    setText(POL.TIPO_POLIZA, "RCEX");
    // insert returns a level and sends the error to the reporter, while the tryInsert of the
    // helpers hands the error back in its result. One refused insert must give exactly one report.
    EXPECT_EQ(Access::POL->insert(), Level::Notify);
    const auto errors = reporter.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].category, ErrorCategory::DuplicateKey);

    // The buffer still holds the refused "RCEX". It is cleared and read again, so that "TRDM" is
    // known to come from the stored record.
    POL = {};
    setText(POL.NRO_POLIZA, "P-1");
    ASSERT_EQ(Access::POL->fetch(Keys::POL::POLLLAVE), Level::Benign);
    EXPECT_STREQ(POL.TIPO_POLIZA, "TRDM");
}

// Parents keep their children; a machine, which belongs to the equipment register, may go.
TEST_P(Tables, DeletingAParentWithChildrenIsRefused) {
    // P-ENTRY has an entry and P-LINK has a link, so each is held by a different child table;
    // P-FREE has neither. The type TRDM is held by P-ENTRY, and the class A001 by that policy's
    // entry.
    addType("TRDM");
    addClass("A001");
    addPolicy("P-ENTRY", "TRDM");
    addPolicy("P-LINK");
    addPolicy("P-FREE");
    addEntry("P-ENTRY", "A001", "texto");
    addMachine("EQ-1", "Grúa");
    addLink("EQ-1", "P-LINK", 1);

    // select puts the key of one record into its buffer, and key is the key that finds it. The key
    // definition is held by reference, not copied.
    struct Case {
        TARV::AccessHandle file;
        std::function<void()> select;
        const platform::data::KeyDef& key;
        bool refused;
    };
    const std::vector<Case> cases{
        {Access::POL, [] { setText(POL.NRO_POLIZA, "P-ENTRY"); }, Keys::POL::POLLLAVE, true},
        {Access::POL, [] { setText(POL.NRO_POLIZA, "P-LINK"); }, Keys::POL::POLLLAVE, true},
        {Access::TPZ, [] { setText(TPZ.TIPO_POLIZA, "TRDM"); }, Keys::TPZ::TPZLLAVE, true},
        {Access::IND, [] { setText(IND.INDICE, "A001"); }, Keys::IND::INDLLAVE, true},
        {Access::POL, [] { setText(POL.NRO_POLIZA, "P-FREE"); }, Keys::POL::POLLLAVE, false},
        {Access::MAQ, [] { setText(MAQ.NRO_MAQUINA, "EQ-1"); }, Keys::MAQ::MAQLLAVE, false},
    };
    for (const Case& c : cases) {
        c.select();
        // The record is read before it is removed, so that the removal works on a stored record
        // and not on a buffer with just its key filled in.
        ASSERT_EQ(c.file->fetch(c.key), Level::Benign);
        auto removed = c.file->tryRemove();
        EXPECT_EQ(removed.ok(), !c.refused) << c.file->table().prefix;
        if (c.refused) {
            ASSERT_FALSE(removed.ok());
            EXPECT_EQ(removed.error().category, ErrorCategory::HasChildren);
        }
        // The key is set once more so that the lookup does not depend on what the removal left in
        // the buffer. A refused record must still be found, and a removed one must give Notify.
        c.select();
        EXPECT_EQ(c.file->fetch(c.key), c.refused ? Level::Benign : Level::Notify);
    }
    // The link stays when its machine goes.
    setText(PMQ.NRO_POLIZA, "P-LINK");
    // The last case removed machine EQ-1, yet its link is still found by policy and machine.
    setText(PMQ.NRO_MAQUINA, "EQ-1");
    EXPECT_EQ(Access::PMQ->fetch(Keys::PMQ::PMQLLAVE), Level::Benign);
}

// Another window changes the policy after this one read it: this change is refused, not lost. The
// other window runs on a thread started after initialisation, with tables of its own that report
// through the same reporter.
TEST_P(Tables, ChangeAfterAnotherUsersChangeIsRefused) {
    addPolicy("P-1", "TRDM");
    setText(POL.NRO_POLIZA, "P-1");
    // This read fixes the identity and version that the update at the end of the test is checked
    // against.
    ASSERT_EQ(Access::POL->fetch(Keys::POL::POLLLAVE), Level::Benign);

    // Inside the thread, POL and Access::POL are that thread's own buffer and table. Joining at
    // once makes its changes finish before this thread goes on, so the order of the updates and of
    // the reports is certain.
    std::thread([] {
        EXPECT_STREQ(POL.NRO_POLIZA, "") << "the other thread has its own buffer";
        setText(POL.NRO_POLIZA, "P-1");
        ASSERT_EQ(Access::POL->fetch(Keys::POL::POLLLAVE), Level::Benign);
        setText(POL.TIPO_POLIZA, "RCEX");
        // This update follows a fresh read and succeeds, which leaves the stored version newer
        // than the one the main thread holds.
        EXPECT_EQ(Access::POL->update(), Level::Benign);
        // Then it changes it again from a stale read, which must fail and be reported.
        Access::POL->setIdentity({Access::POL->identity().id, Access::POL->identity().version - 1});
        setText(POL.TIPO_POLIZA, "SUST");
        EXPECT_EQ(Access::POL->update(), Level::Notify);
    }).join();
    ASSERT_EQ(reporter.errors().size(), 1u)
        << "the thread started later reports through the reporter in force";

    // The main thread has not read the policy again, so its update still carries the old version.
    // Its error is the second one, after the stale update of the other thread.
    setText(POL.TIPO_POLIZA, "ROMQ");
    EXPECT_EQ(Access::POL->update(), Level::Notify);
    const auto errors = reporter.errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].category, ErrorCategory::ChangedByOther);

    // A fresh read shows "RCEX", the one change that was accepted; neither "SUST" nor "ROMQ" was
    // written.
    ASSERT_EQ(Access::POL->fetch(Keys::POL::POLLLAVE), Level::Benign);
    EXPECT_STREQ(POL.TIPO_POLIZA, "RCEX");
}

// The module hands its own reporter to every table of the dictionary; windows on threads started
// afterwards report through it too.
TEST_P(Tables, ReporterHandedToTheTablesReachesLaterThreads) {
    // This reporter is separate from the fixture's own, so finding its address in a table proves
    // that the table took the one handed over.
    tarvtest::RecordingReporter moduleReporter;
    for (const TARV::TableEntry& table : TARV::tables())
        table.setErrors(&moduleReporter);
    EXPECT_EQ(Access::PMQ->errors(), &moduleReporter);
    // The thread asks for its own access objects, which did not exist when setErrors was called,
    // and they must still carry the same reporter.
    std::thread([&] {
        for (const TARV::TableEntry& table : TARV::tables())
            EXPECT_EQ(table.access().errors(), &moduleReporter) << table.definition->prefix;
    }).join();
}

// Tests written with TEST_P run only once their suite is instantiated with parameters, so the
// suite needs this line.
ZEMO_ENGINES(Tables);

} // namespace
