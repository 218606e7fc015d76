// The companies' totals in force that the data layer keeps beside POL and PMQ: after every kind of
// write, and after writes that fail or roll back, the totals read the way the report reads them
// (the last row at or before the date) equal those counted from the policies and links themselves.

#include "TarvTest.h"
#include "libs/tarv/Access.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/InForceTotals.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/Tables.h"
#include "platform/data/Connection.h"
#include "platform/data/Database.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FileManager.h"
#include "platform/data/Schema.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "tests/support/Lockstep.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::StoredDate;
using platform::data::Comparison;
using platform::data::LinkedRows;
using platform::data::ViewManager;
using tarvtest::setText;

struct Totals {
    std::int64_t policies = 0;
    std::int64_t machines = 0;
    double value = 0;
    // The values are compared exactly as doubles. That works because the amounts in these tests
    // are whole numbers, whose sums carry no rounding error.
    friend bool operator==(const Totals&, const Totals&) = default;
};

// Lets a failed comparison print the three totals in readable form.
std::ostream& operator<<(std::ostream& out, const Totals& totals) {
    return out << totals.policies << " policies, " << totals.machines << " machines, " << totals.value;
}

// The companies' own codes. Policies and kept totals name a company by its TERCERO instead, which
// the fixture sets to the code with 89 in front, so C1 is 89C1 there.
constexpr const char* companies[] = {"C1", "C2"};

// The dates around every start and expiry of the fixture, where a running total can go wrong.
const std::vector<StoredDate> dates{{31, 12, 2025}, {1, 1, 2026},  {2, 1, 2026}, {31, 5, 2026},  {1, 6, 2026},
                                    {15, 6, 2026},  {30, 6, 2026}, {1, 7, 2026}, {31, 12, 2026}, {1, 1, 2027},
                                    {31, 5, 2027},  {1, 6, 2027},  {1, 1, 1990}, {31, 12, 2099}};

// The totals each company of `codes` has on `on` by `statement`, which takes the company's code and
// the date and answers the three totals in a row; a company without a row has none.
std::vector<Totals> totalsOf(platform::data::Statement& statement, StoredDate on,
                             const std::vector<std::string>& codes) {
    std::vector<Totals> result;
    for (const std::string& code : codes) {
        statement.bindText(1, code);
        // Dates are stored as integers of the form 20260301, so the date is encoded the same way
        // before it is compared in SQL.
        statement.bindInteger(2, platform::data::codec::storedDate(on));
        auto row = statement.step();
        EXPECT_TRUE(row.ok());
        if (row.ok() && row.value()) {
            result.push_back({statement.integer(0), statement.integer(1), statement.real(2)});
            // After a row the statement is still in the middle of its result, so it is reset
            // before the next code is bound.
            statement.reset();
        } else {
            // An entry is added without a row too, so that result[i] belongs to codes[i].
            result.push_back({});
        }
    }
    return result;
}

// A user of another process: a database opened apart, hence a connection of its own, and files of
// POL and PMQ over records of its own. Each write answers the error's text, or nothing.
class OtherUser {
public:
    // A constructor has no result to return, so a failure to open is kept as text and the files
    // stay null. The caller has to check openError() before the first write.
    explicit OtherUser(const std::string& url) {
        auto opened = platform::data::Database::open(url, TARV::Tables::dictionary());
        if (!opened) {
            m_openError = opened.error().text;
            return;
        }
        m_database = std::move(opened.value());
        // The files get the addresses of this object's own records, so the object must not move
        // once it is built.
        m_policies = std::make_unique<platform::data::FileManager>(*m_database, TARV::Tables::POL, &m_policy);
        m_links = std::make_unique<platform::data::FileManager>(*m_database, TARV::Tables::PMQ, &m_link);
    }
    const std::string& openError() const { return m_openError; }

    // Fetching first fills the whole record, so the update changes the company and leaves the
    // dates as they were. The company is given as policies store it, such as 89C2.
    std::string movePolicy(std::string_view number, std::string_view company) {
        m_policy = {};
        setText(m_policy.NRO_POLIZA, number);
        if (m_policies->fetch(Keys::POL::POLLLAVE) != platform::Level::Benign)
            return "policy " + std::string(number) + " not read";
        setText(m_policy.CIA_SEGUROS, company);
        return failure(m_policies->tryUpdate());
    }
    // The policy number is part of the link's key. The link is therefore fetched under its old
    // number, and only then is the new one set, so that the update moves the existing row.
    std::string moveLink(std::string_view machine, std::string_view from, std::string_view to) {
        m_link = {};
        setText(m_link.NRO_POLIZA, from);
        setText(m_link.NRO_MAQUINA, machine);
        if (m_links->fetch(Keys::PMQ::PMQLLAVE) != platform::Level::Benign)
            return "link " + std::string(machine) + " of " + std::string(from) + " not read";
        setText(m_link.NRO_POLIZA, to);
        return failure(m_links->tryUpdate());
    }
    // Takes the company's code as stored, whereas the fixture's function of the same name puts 89
    // in front.
    std::string addPolicy(std::string_view number, std::string_view company, StoredDate from, StoredDate to) {
        m_policy = {};
        setText(m_policy.NRO_POLIZA, number);
        setText(m_policy.CIA_SEGUROS, company);
        m_policy.F_INICIO = from;
        m_policy.F_VENCE = to;
        return failure(m_policies->tryInsert());
    }

private:
    // An empty text stands for success, which is the form the steps of the lockstep run answer in.
    static std::string failure(const platform::Result<void>& written) {
        return written ? std::string() : written.error().text;
    }

    std::string m_openError;
    // Declared before the two files, which are built on it and are therefore destroyed first.
    std::unique_ptr<platform::data::Database> m_database;
    TARV::POLRecord m_policy{};
    TARV::PMQRecord m_link{};
    std::unique_ptr<platform::data::FileManager> m_policies;
    std::unique_ptr<platform::data::FileManager> m_links;
};

class InForceTotals : public tarvtest::TarvTest {
protected:
    void SetUp() override {
        TarvTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each company gets a code and a different TERCERO, so a mix-up of the two in the totals
        // finds no rows.
        for (const char* company : companies) {
            CSG = {};
            setText(CSG.CIA_SEGUROS, company);
            setText(CSG.TERCERO, std::string("89") + company);
            ASSERT_TRUE(Access::CSG->tryInsert().ok());
        }
        // Column 0 is the company's code and the three totals follow as columns 1 to 3. The order
        // by CSGLLAVE lines the rows up with the list of companies.
        view = std::make_unique<ViewManager>(Access::CSG.get());
        view->setOrder(Keys::CSG::CSGLLAVE);
        view->addField(0, Fields::CSG::CIA_SEGUROS);
        // Selects, for each company, the rows of the totals file that carry its TERCERO and start
        // on or before the date. The bound holds the address of the member date, so a test changes
        // the day by assigning that member, without opening the view again.
        LinkedRows const totals{
            .table = &TARV::inForceTotalsFile(),
            .links = {{{LinkedRows::Side::Linked, Fields::CSGVIG::CIA_SEGUROS}, Fields::CSG::TERCERO}},
            .bounds = {{{LinkedRows::Side::Linked, Fields::CSGVIG::DESDE},
                        Comparison::AtMost,
                        {platform::FieldType::Date, &date, sizeof date}}}};
        // Of the selected rows, the last in key order gives the value. With rows starting on 1
        // January and 1 June, 15 June reads the second and 31 May the first.
        for (std::size_t total : {Fields::CSGVIG::POLIZAS, Fields::CSGVIG::EQUIPOS, Fields::CSGVIG::VALOR})
            view->addLast(totals, {LinkedRows::Side::Linked, total}, Keys::CSGVIG::CSGVIGLLAVE);
        ASSERT_EQ(view->open(), platform::Level::Benign);
    }

    // The connection of POL's file. A transaction begun on it also covers the writes the tests
    // make through Access.
    platform::data::Connection& connection() {
        auto connection = Access::POL->connection();
        EXPECT_TRUE(connection.ok());
        return *connection.value();
    }

    // Every company's totals on `on`, as kept.
    std::vector<Totals> kept(StoredDate on) {
        // The open view reads this member through its bound, so it has to be set before the page
        // is read.
        date = on;
        // Ten rows are room enough for the two companies of the fixture.
        auto read = view->firstPage(10);
        EXPECT_TRUE(read.ok()) << read.error().text;
        std::vector<Totals> result;
        for (std::size_t row = 0; row < view->page().size(); ++row)
            result.push_back(
                {view->page().integer(row, 1), view->page().integer(row, 2), view->page().real(row, 3)});
        return result;
    }

    // The totals of the companies `codes` on `on`, read from the stored rows as the report reads them.
    std::vector<Totals> stored(StoredDate on, const std::vector<std::string>& codes) {
        platform::data::Connection& db = connection();
        // The descending order with a limit of one picks the latest row that starts on or before
        // the date, as the view does.
        auto statement = db.prepare("SELECT \"POLIZAS\", \"EQUIPOS\", \"VALOR\" FROM \"CSGVIG\" WHERE "
                                    "\"CIA_SEGUROS\" = " +
                                    db.placeholder(1) + " AND \"DESDE\" <= " + db.placeholder(2) +
                                    " ORDER BY \"DESDE\" DESC LIMIT 1");
        EXPECT_TRUE(statement.ok());
        return totalsOf(*statement.value(), on, codes);
    }

    // Every company's totals on `on`, counted from the policies and links themselves.
    std::vector<Totals> counted(StoredDate on) {
        std::vector<std::string> codes;
        for (const char* company : companies)
            codes.push_back(std::string("89") + company);
        return counted(on, codes);
    }
    // The totals of the companies `codes` on `on`, counted likewise.
    std::vector<Totals> counted(StoredDate on, const std::vector<std::string>& codes) {
        platform::data::Connection& db = connection();
        // The placeholder's text comes from the connection, as its form can differ between
        // engines. Numbers 1 and 2 each occur several times in the statement but are bound once.
        auto p = [&db](int n) { return db.placeholder(n); };
        // A policy counts on both its first and its last day, and an empty start passes as earlier
        // than any of the dates used. The inner join drops links whose policy is not on file, and
        // COALESCE turns the sum over no links into 0 instead of null.
        auto statement = db.prepare(
            "SELECT (SELECT COUNT(*) FROM \"POL\" WHERE \"CIA_SEGUROS\" = " + p(1) +
            " AND \"F_INICIO\" <= " + p(2) + " AND \"F_VENCE\" >= " + p(2) +
            "), (SELECT COUNT(*) FROM \"PMQ\" l JOIN \"POL\" r ON r.\"NRO_POLIZA\" = l.\"NRO_POLIZA\" "
            "WHERE r.\"CIA_SEGUROS\" = " +
            p(1) + " AND r.\"F_INICIO\" <= " + p(2) + " AND r.\"F_VENCE\" >= " + p(2) +
            "), (SELECT COALESCE(SUM(l.\"VALOR\"), 0) FROM \"PMQ\" l JOIN \"POL\" r ON r.\"NRO_POLIZA\" = "
            "l.\"NRO_POLIZA\" WHERE r.\"CIA_SEGUROS\" = " +
            p(1) + " AND r.\"F_INICIO\" <= " + p(2) + " AND r.\"F_VENCE\" >= " + p(2) + ")");
        EXPECT_TRUE(statement.ok());
        return totalsOf(*statement.value(), on, codes);
    }

    // Compares at every listed date, because a write can leave the totals right on one day and
    // wrong from the next start or expiry on. The two traces name the write and the day that
    // failed.
    void expectKeptAsCounted(const std::string& after) {
        SCOPED_TRACE(after);
        for (StoredDate on : dates) {
            SCOPED_TRACE(std::to_string(on.day) + "." + std::to_string(on.month) + "." +
                         std::to_string(on.year));
            EXPECT_EQ(kept(on), counted(on));
        }
    }

    // Takes the short code, such as C1, and stores 89C1. The record is cleared first, so that
    // nothing of the policy read before, such as its broker, gets into the new one.
    void addPolicy(std::string_view number, std::string_view company, StoredDate from, StoredDate to) {
        POL = {};
        setText(POL.NRO_POLIZA, number);
        setText(POL.CIA_SEGUROS, std::string("89") + std::string(company));
        POL.F_INICIO = from;
        POL.F_VENCE = to;
        auto inserted = Access::POL->tryInsert();
        ASSERT_TRUE(inserted.ok()) << inserted.error().text;
    }
    // A link may name a policy that is not on file; it is stored but adds to no company until that
    // policy arrives.
    void addLink(std::string_view machine, std::string_view policy, double value) {
        PMQ = {};
        setText(PMQ.NRO_MAQUINA, machine);
        setText(PMQ.NRO_POLIZA, policy);
        PMQ.VALOR = value;
        auto inserted = Access::PMQ->tryInsert();
        ASSERT_TRUE(inserted.ok()) << inserted.error().text;
    }
    // Leaves the policy in the shared record, where the caller changes single fields and then
    // updates or removes it. A failed ASSERT ends this function but not the test that called it.
    void readPolicy(std::string_view number) {
        POL = {};
        setText(POL.NRO_POLIZA, number);
        ASSERT_EQ(Access::POL->fetch(Keys::POL::POLLLAVE), platform::Level::Benign);
    }
    // The key has two components, so the same machine can have a link to several policies.
    void readLink(std::string_view policy, std::string_view machine) {
        PMQ = {};
        setText(PMQ.NRO_POLIZA, policy);
        setText(PMQ.NRO_MAQUINA, machine);
        ASSERT_EQ(Access::PMQ->fetch(Keys::PMQ::PMQLLAVE), platform::Level::Benign);
    }

    // The fixture: two policies of C1 that overlap in June 2026, one of C2 without a start, and a
    // link to a policy that is not on file yet.
    void addFixture() {
        addPolicy("A", "C1", {1, 1, 2026}, {31, 12, 2026});
        addPolicy("B", "C1", {1, 6, 2026}, {31, 5, 2027});
        addPolicy("C", "C2", {}, {30, 6, 2026});
        addLink("M1", "A", 100);
        addLink("M2", "A", 200);
        addLink("M3", "B", 50);
        // M1 is also on policy A, so this tests that links are told apart by policy. Its 1000
        // would stand out in any total that wrongly included it.
        addLink("M1", "X", 1000);
    }

    // Declared before the view, whose bound points at it, so that it outlives the view.
    StoredDate date{};
    std::unique_ptr<ViewManager> view;
};

TEST_P(InForceTotals, AFewPoliciesAddUpAsCountedByHand) {
    addFixture();
    // For C1, policies A and B are both in force, with the links M1, M2 and M3: 100 + 200 + 50 =
    // 350. C2 has policy C, which has no links.
    EXPECT_EQ(kept({15, 6, 2026}), (std::vector<Totals>{{2, 3, 350}, {1, 0, 0}}));
    // A still counts on its last day, while C expired on 30 June.
    EXPECT_EQ(kept({31, 12, 2026}), (std::vector<Totals>{{2, 3, 350}, {0, 0, 0}}));
    // One day later A is gone, which leaves B with the 50 of M3.
    EXPECT_EQ(kept({1, 1, 2027}), (std::vector<Totals>{{1, 1, 50}, {0, 0, 0}}));
    // Long before the other starts, C alone is in force, because it has no start date.
    EXPECT_EQ(kept({1, 1, 1990}), (std::vector<Totals>{{0, 0, 0}, {1, 0, 0}}));
    // B ended the day before, so nothing is left for either company.
    EXPECT_EQ(kept({1, 6, 2027}), (std::vector<Totals>{{0, 0, 0}, {0, 0, 0}}));
    expectKeptAsCounted("the fixture");
}

TEST_P(InForceTotals, EveryKindOfWriteKeepsThemRight) {
    addFixture();
    struct Step {
        const char* what;
        std::function<void()> write;
    };
    // The steps build on each other: each finds the policies and links as the earlier ones left
    // them, so their order matters.
    const std::vector<Step> steps{
        {"the policy a link was waiting for arrives",
         [&] {
             // The waiting link of M1 begins to count. On 15 June C2 goes from one policy without
             // machines to two policies, one machine and 1000.
             addPolicy("X", "C2", {1, 6, 2026}, {1, 7, 2026});
         }},
        {"a policy moves to another company",
         [&] {
             // A takes its two links along. On 15 June C1 falls to 1 policy, 1 machine and 50, and
             // C2 rises to 3 policies, 3 machines and 1300.
             readPolicy("A");
             setText(POL.CIA_SEGUROS, "89C2");
             ASSERT_TRUE(Access::POL->tryUpdate().ok());
         }},
        {"a policy's dates move",
         [&] {
             // Both ends move at once: B now counts from 2 January instead of 1 June and no longer
             // after 30 June, so days are gained on one side and lost on the other.
             readPolicy("B");
             POL.F_INICIO = {2, 1, 2026};
             POL.F_VENCE = {30, 6, 2026};
             ASSERT_TRUE(Access::POL->tryUpdate().ok());
         }},
        {"a change of the broker alone",
         [&] {
             // The broker plays no part in the totals, so this update has to leave them unchanged.
             readPolicy("C");
             setText(POL.CORREDOR, "8600001");
             ASSERT_TRUE(Access::POL->tryUpdate().ok());
         }},
        {"a link's value changes",
         [&] {
             // The key stays the same and the value goes from 200 to 250, so the sum changes by 50
             // and the number of machines does not.
             readLink("A", "M2");
             PMQ.VALOR = 250;
             ASSERT_TRUE(Access::PMQ->tryUpdate().ok());
         }},
        {"a link moves to another policy",
         [&] {
             // A now belongs to C2 and B to C1, so the 100 changes company as well. From 1 July it
             // counts nowhere, since B has expired by then.
             readLink("A", "M1");
             setText(PMQ.NRO_POLIZA, "B");
             ASSERT_TRUE(Access::PMQ->tryUpdate().ok());
         }},
        {"a link is deleted",
         [&] {
             // B keeps the link of M1, so on its days C1 goes from two machines and 150 to one
             // machine and 100.
             readLink("B", "M3");
             ASSERT_TRUE(Access::PMQ->tryRemove().ok());
         }},
        {"a policy without links is deleted",
         [&] {
             // C had no links, so the relation that guards policies lets it go. With it, C2 loses
             // the policy that counted even in 1990.
             readPolicy("C");
             ASSERT_TRUE(Access::POL->tryRemove().ok());
         }},
    };
    for (const Step& step : steps) {
        // Comparing after each step, not just at the end, shows which write went wrong before a
        // later one can cover it up.
        step.write();
        expectKeptAsCounted(step.what);
    }
}

TEST_P(InForceTotals, RefusedAndRolledBackWritesLeaveThemAsTheyWere) {
    addFixture();
    // The totals at dates[i] are kept as before[i], the pairing the comparison below relies on.
    std::vector<std::vector<Totals>> before;
    for (StoredDate on : dates)
        before.push_back(kept(on));
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const std::vector<Case> cases{
        {"a policy with a number already on file",
         [&] {
             // Another company is given on purpose: if the totals were changed although the insert
             // is refused, C2 would show one policy too many.
             POL = {};
             setText(POL.NRO_POLIZA, "A");
             setText(POL.CIA_SEGUROS, "89C2");
             POL.F_VENCE = {31, 12, 2026};
             EXPECT_FALSE(Access::POL->tryInsert().ok());
         }},
        {"deleting a policy that still has links",
         [&] {
             // A still has the links of M1 and M2, so the relation between policies and links
             // refuses the deletion.
             readPolicy("A");
             EXPECT_FALSE(Access::POL->tryRemove().ok());
         }},
        {"writes in a transaction that is rolled back",
         [&] {
             // The transaction is not committed, so it rolls back when this variable goes out of
             // scope at the end of the function. The comparison with the earlier totals comes
             // after that.
             auto outer = platform::data::Transaction::begin(connection());
             ASSERT_TRUE(outer.ok());
             addPolicy("D", "C1", {1, 1, 2026}, {31, 12, 2026});
             addLink("M4", "D", 75);
             readPolicy("B");
             setText(POL.CIA_SEGUROS, "89C2");
             ASSERT_TRUE(Access::POL->tryUpdate().ok());
             // Index 5 is 15 June 2026. C1 now has A and D with 100 + 200 + 75 = 375, and C2 has C
             // and B with 50. Without this check, writes that had no effect would pass as rolled
             // back.
             EXPECT_NE(kept({15, 6, 2026}), before[5]); // seen inside the transaction
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        for (std::size_t i = 0; i < dates.size(); ++i)
            EXPECT_EQ(kept(dates[i]), before[i]);
    }
}

TEST_P(InForceTotals, AMigrationComputesThemFromRowsWrittenBehindTheDataLayer) {
    addFixture();
    platform::data::Connection& db = connection();
    // Rows loaded in bulk, as a generator or a restore would, reach no FileManager.
    ASSERT_TRUE(db.execute("INSERT INTO \"POL\" (\"NRO_POLIZA\", \"F_INICIO\", \"F_VENCE\", \"CIA_SEGUROS\") "
                           "VALUES ('E', 20260301, 20260331, '89C1')")
                    .ok());
    // Takes away the 50 of M3 but leaves policy B, so the kept sums and the kept number of
    // machines are now out of date as well.
    ASSERT_TRUE(db.execute("DELETE FROM \"PMQ\" WHERE \"NRO_POLIZA\" = 'B'").ok());
    // Confirms that the totals are stale before the migration: on 15 March C1 really has A and E,
    // while the kept row knows only A. Otherwise a migration that does nothing could pass.
    ASSERT_NE(kept({15, 3, 2026}), counted({15, 3, 2026}));
    // The database now stands where one made before the totals were kept would: the next opening
    // migrates it.
    const platform::data::Dictionary& dictionary = TARV::Tables::dictionary();
    // Lowering the stored version by one makes createSchema treat the database as an older one and
    // run the last migration again.
    ASSERT_TRUE(db.execute("UPDATE \"" + std::string(dictionary.versionTable) +
                           "\" SET \"version\" = " + std::to_string(dictionary.version - 1))
                    .ok());
    auto migrated = platform::data::createSchema(db, dictionary);
    ASSERT_TRUE(migrated.ok()) << migrated.error().text;
    expectKeptAsCounted("the migration");
}

// Two users save at the same moment, over and over: each moves a link, then a policy, between the
// two companies in the direction opposite to the other's, then both add a policy to a company that
// has no totals yet, so that both make its rows at once. Saves that took the companies' rows in
// opposite orders could each wait for the other; none may fail, and the totals still add up.
TEST_P(InForceTotals, UsersMovingBetweenTwoCompaniesInOppositeDirectionsAllSave) {
    // PA and PB are the fixed policies between which the links M0 and M1 move, and Q0 and Q1 are
    // the policies that change company. M8 and M9 hang on those two, so moving a policy has to
    // carry a value with it.
    addPolicy("PA", "C1", {1, 1, 2026}, {31, 12, 2026});
    addPolicy("PB", "C2", {1, 6, 2026}, {31, 5, 2027});
    addPolicy("Q0", "C1", {}, {30, 6, 2026});
    addPolicy("Q1", "C2", {1, 1, 2026}, {1, 7, 2026});
    addLink("M0", "PA", 100);
    addLink("M1", "PB", 50);
    addLink("M8", "Q0", 7);
    addLink("M9", "Q1", 3);
    // Held by pointer, because each user's files hold the addresses of its records, which must
    // stay put when the vector grows.
    std::vector<std::unique_ptr<OtherUser>> users;
    for (int user = 0; user < 2; ++user) {
        users.push_back(std::make_unique<OtherUser>(url()));
        ASSERT_EQ(users.back()->openError(), "");
    }

    constexpr int stepsPerRound = 3;
    // Each user starts on the opposite side from the other, so their moves cross in each round. A
    // user reads and writes only its own element, so the two do not share any state here.
    bool linkOnA[] = {true, false};
    bool policyInC1[] = {true, false};
    auto const run = test_support::runInLockstep(
        2, 200 * stepsPerRound, std::chrono::seconds(20), [&](int user, int step) -> std::string {
            OtherUser& me = *users[static_cast<std::size_t>(user)];
            std::string const machine = "M" + std::to_string(user);
            std::string const policy = "Q" + std::to_string(user);
            // Step 7, for example, is in round 2 and has remainder 1, so it moves a policy.
            int const round = step / stepsPerRound;
            switch (step % stepsPerRound) {
            case 0: {
                // exchange() gives the side the link is on now and notes the new one. User 0 goes
                // from PA to PB in the first round and back in the second, while user 1 does the
                // reverse.
                bool const onA = std::exchange(linkOnA[user], !linkOnA[user]);
                return me.moveLink(machine, onA ? "PA" : "PB", onA ? "PB" : "PA");
            }
            case 1: {
                bool const inC1 = std::exchange(policyInC1[user], !policyInC1[user]);
                return me.movePolicy(policy, inC1 ? "89C2" : "89C1");
            }
            default:
                // The numbers differ by user, such as N5-0 and N5-1, so neither insert is a
                // duplicate. The company 9N5 and the dates are the same, so both need the same
                // rows of totals, which do not exist yet.
                return me.addPolicy("N" + std::to_string(round) + "-" + std::to_string(user),
                                    "9N" + std::to_string(round), {1, 6, 2026}, {30, 6, 2026});
            }
        });

    // Counts whole rounds only. With 7 steps done, the third round has not yet added its policies,
    // so rounds is 2 and the companies 9N0 and 9N1 are checked.
    int const rounds = run.steps / stepsPerRound;
    // Comparing with an empty list, instead of checking its size, prints the texts of the failed
    // saves.
    EXPECT_EQ(run.failures, std::vector<std::string>{});
    expectKeptAsCounted("after " + std::to_string(rounds) + " rounds");
    // These companies have no record in CSG, so the view does not show them; they are compared
    // through stored() instead. Each should have two policies from 1 to 30 June and no machines.
    std::vector<std::string> fresh;
    for (int round = 0; round < rounds; ++round)
        fresh.push_back("9N" + std::to_string(round));
    for (StoredDate on : dates)
        EXPECT_EQ(stored(on, fresh), counted(on, fresh));
}

TARV_ENGINES(InForceTotals);

} // namespace
