/*
 * Writes records through the FileManagers and reads the audit trail back to see which writes left
 * an entry and what it says. AuditTest gives the database a callback that names the current user,
 * so a test changes users by assigning a string between writes. Most checks go through entries(),
 * which wraps readAudit; countAudit and pruneAudit take the same kind of filter and are compared
 * with it. The date check at the end needs no database.
 */
#include "Fixture.h"
#include "platform/data/AuditTrail.h"
#include "platform/data/Connection.h"
#include "platform/data/Transaction.h"

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
using namespace platform::data;
using namespace fixture;

namespace {

class AuditTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The base SetUp may have skipped or failed, which leaves database null. The callback
        // reads user when it is called, so a later assignment counts for the writes after it.
        if (database)
            database->setAuditUser([this] { return user; });
    }

    // A limit of 0 means no limit: the long trail below comes back with all of its 1201 entries.
    // The count that readAudit returns must equal the number of entries handed to the callback.
    std::vector<AuditEntry> entries(AuditFilter filter = {}, AuditOrder order = AuditOrder::OldestFirst,
                                    std::size_t limit = 0) {
        std::vector<AuditEntry> read;
        auto handed =
            readAudit(*database, filter, order, limit, [&](const AuditEntry& e) { read.push_back(e); });
        EXPECT_TRUE(handed.ok()) << (handed.ok() ? "" : handed.error().text);
        if (handed.ok()) {
            EXPECT_EQ(handed.value(), read.size());
        }
        return read;
    }

    std::string user = "ana";
};

// Flattens each field to name:before>after, so one comparison covers names, values and order. An
// insert has nothing before, as in "CODE:>P1", and a delete nothing after, as in "CODE:P1>".
std::vector<std::string> fieldTexts(const AuditEntry& entry) {
    std::vector<std::string> texts;
    for (const AuditField& field : entry.fields)
        texts.push_back(field.name + ":" + field.before + ">" + field.after);
    return texts;
}

TEST_P(AuditTest, InsertChangeAndDeleteAreRecordedWithWhoAndWhatChanged) {
    auto& t = *tables;
    t.addPar("P1", "Señal €", {31, 12, 2025}, 1234.5);
    // Taken right after the insert; all three entries must carry this number, even the one for the
    // delete.
    std::int64_t const row = t.parFile.identity().id;

    user = "berta";
    setText(t.par.NAME, "Señal nueva");
    t.par.IMPORTE = -0.25;
    // Only NAME and IMPORTE differ from the stored record, so the entry for this change must leave
    // out CODE and FECHA.
    ASSERT_EQ(t.parFile.update(), Level::Benign);
    user = "carla";
    ASSERT_EQ(t.parFile.remove(), Level::Benign);

    auto const all = entries();
    ASSERT_EQ(all.size(), 3u);
    struct Expected {
        const char* operation;
        const char* user;
        std::vector<std::string> fields;
    } const expected[] = {
        {"alta", "ana", {"CODE:>P1", "NAME:>Señal €", "FECHA:>31.12.2025", "IMPORTE:>1234,5"}},
        {"cambio", "berta", {"NAME:Señal €>Señal nueva", "IMPORTE:1234,5>-0,25"}},
        {"baja", "carla", {"CODE:P1>", "NAME:Señal nueva>", "FECHA:31.12.2025>", "IMPORTE:-0,25>"}},
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(expected[i].operation);
        EXPECT_EQ(all[i].table, "PAR");
        EXPECT_EQ(all[i].record, row);
        EXPECT_EQ(all[i].key, "P1");
        EXPECT_EQ(all[i].operation, expected[i].operation);
        EXPECT_EQ(all[i].user, expected[i].user);
        EXPECT_EQ(fieldTexts(all[i]), expected[i].fields);
        EXPECT_EQ(all[i].at.size(), 19u) << all[i].at;
    }
    EXPECT_LT(all[0].id, all[1].id);

    // Newest first, and a limit takes the newest ones.
    auto const newest = entries({}, AuditOrder::NewestFirst, 2);
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0].operation, "baja");
    EXPECT_EQ(newest[1].operation, "cambio");
}

TEST_P(AuditTest, AKeyOfSeveralFieldsIsRecordedWithEachComponent) {
    tables->addPar("P1");
    tables->addChi("P1", "L2", "", "texto");
    auto const all = entries({.table = "CHI"});
    ASSERT_EQ(all.size(), 1u);
    // The components appear in key order, CODE and then LINE, joined by " / ".
    EXPECT_EQ(all[0].key, "P1 / L2");
}

TEST_P(AuditTest, RefusedFailedAndRolledBackWritesLeaveNoEntry) {
    auto& t = *tables;
    t.addPar("P1", "Original");
    t.addPar("P2", "Con hijos");
    t.addChi("P2", "L1");
    setText(t.par.CODE, "P1");
    ASSERT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
    // Kept for the cases below: once the other thread has updated P1, this identity stands for an
    // outdated version of the record.
    RowIdentity const readP1 = t.parFile.identity();
    std::thread other([this] {
        Tables mine(*database);
        setText(mine.par.CODE, "P1");
        ASSERT_EQ(mine.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
        setText(mine.par.NAME, "Del otro");
        EXPECT_EQ(mine.parFile.update(), Level::Benign);
    });
    other.join();
    // Four entries by now: three inserts and the other thread's update. Taking the count after the
    // join keeps that update out of the comparisons.
    std::size_t const before = entries().size();

    // Each write ends in Level::Notify and must leave the number of entries as it was. The cases
    // share one buffer and one manager, so each sets the fields or identity it depends on.
    struct Case {
        const char* what;
        std::function<Level()> write;
    } const cases[] = {
        {"duplicate key",
         [&] {
             (void)t.parFile.primeRecord();
             setText(t.par.CODE, "P1");
             return t.parFile.insert();
         }},
        {"change of a record changed by another user",
         [&] {
             setText(t.par.CODE, "P1");
             setText(t.par.NAME, "Mío");
             t.parFile.setIdentity(readP1);
             return t.parFile.update();
         }},
        {"delete of a record changed by another user",
         [&] {
             t.parFile.setIdentity(readP1);
             return t.parFile.remove();
         }},
        {"delete of a parent with children",
         [&] {
             setText(t.par.CODE, "P2");
             // A fresh read gives a current identity, so the child L1 is the reason for the
             // refusal and not an outdated version.
             EXPECT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
             return t.parFile.remove();
         }},
        {"text that does not fit its field",
         [&] {
             (void)t.parFile.primeRecord();
             setText(t.par.CODE, "P3");
             std::memset(t.par.NAME, 'x', sizeof t.par.NAME); // no room left for its end
             return t.parFile.insert();
         }},
        {"insert in a transaction rolled back",
         [&] {
             // The transaction has to be on the connection that parFile itself writes through, or
             // the insert would not be part of it. The insert succeeds, so the case returns Notify
             // by hand to fit the loop.
             auto connection = t.parFile.connection();
             EXPECT_TRUE(connection.ok());
             auto outer = Transaction::begin(*connection.value());
             EXPECT_TRUE(outer.ok());
             (void)t.parFile.primeRecord();
             setText(t.par.CODE, "P4");
             EXPECT_EQ(t.parFile.insert(), Level::Benign);
             return Level::Notify; // the outer transaction ends here without a commit
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.write(), Level::Notify);
        EXPECT_EQ(entries().size(), before);
    }

    // A change that changes nothing records nothing either, yet a real one after it does.
    setText(t.par.CODE, "P1");
    ASSERT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
    ASSERT_EQ(t.parFile.update(), Level::Benign);
    EXPECT_EQ(entries().size(), before);
    setText(t.par.NAME, "Otra vez");
    // Works from the same fetch as the empty update before it, which shows that an update without
    // changes leaves the identity usable.
    ASSERT_EQ(t.parFile.update(), Level::Benign);
    EXPECT_EQ(entries().size(), before + 1);
}

TEST_P(AuditTest, FiltersSelectAndPruneRemovesOnlyWhatTheyKeep) {
    tables->addPar("P1");
    user = "berta";
    tables->addPar("P2");
    tables->addRef("R1", "Ref");
    // Taken from the oldest entry and not from the clock. Even if midnight passes between the
    // inserts, all three entries lie on or after this day and none before it.
    std::string const today = entries().front().at.substr(0, 10);

    // The day in since is included and the day in before is not: with today's date the first keeps
    // all 3 entries and the second none. Filters given together must all match, so PAR with berta
    // leaves only P2.
    struct Case {
        const char* what;
        AuditFilter filter;
        std::size_t kept;
    } const cases[] = {
        {"all", {}, 3},
        {"table", {.table = "PAR"}, 2},
        {"user", {.user = "berta"}, 2},
        {"table and user", {.table = "PAR", .user = "berta"}, 1},
        {"since today", {.since = today}, 3},
        {"since tomorrow", {.since = "9999-12-31"}, 0},
        {"before today", {.before = today}, 0},
        {"before a later day", {.before = "9999-12-31"}, 3},
        {"unknown table", {.table = "XYZ"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(entries(c.filter).size(), c.kept);
        auto counted = countAudit(*database, c.filter);
        ASSERT_TRUE(counted.ok());
        EXPECT_EQ(counted.value(), static_cast<std::int64_t>(c.kept));
    }

    // P1 shares the table and R1 the user, but only P2 matches both, so exactly one entry goes.
    auto pruned = pruneAudit(*database, {.table = "PAR", .user = "berta"});
    ASSERT_TRUE(pruned.ok()) << pruned.error().text;
    EXPECT_EQ(pruned.value(), 1);
    auto const left = entries();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].key, "P1");
    EXPECT_EQ(left[1].key, "R1");
}

TEST_P(AuditTest, ALongTrailIsReadInPagesWithoutLosingOrRepeatingAnEntry) {
    auto& t = *tables;
    t.addPar("P1", "0");
    // NAME starts as "0" and gets a new number each round, because an update that changes nothing
    // would record nothing. One insert and 1200 updates make 1201 entries.
    for (int i = 1; i <= 1200; ++i) {
        setText(t.par.NAME, std::to_string(i));
        ASSERT_EQ(t.parFile.update(), Level::Benign);
    }
    auto const all = entries({.table = "PAR"}, AuditOrder::NewestFirst);
    ASSERT_EQ(all.size(), 1201u);
    // Strictly falling ids rule out a repeated entry, and together with the exact count a lost
    // one. Writing i + 1 < size() avoids the wraparound that size() - 1 would give on an empty
    // list.
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        ASSERT_GT(all[i].id, all[i + 1].id);
    EXPECT_EQ(fieldTexts(all.front()), (std::vector<std::string>{"NAME:1199>1200"}));
    EXPECT_EQ(all.back().operation, "alta");
}

// The rejected values include missing padding, another order or separator, month 13 or 00, day 32,
// a trailing character and a letter among the digits.
TEST(AuditDate, OnlyYearMonthDayIsAccepted) {
    for (const char* good : {"2026-01-31", "1999-12-01"})
        EXPECT_TRUE(validAuditDate(good)) << good;
    for (const char* bad : {"", "2026-1-31", "31.01.2026", "2026-13-01", "2026-00-10", "2026-01-32",
                            "2026-01-31x", "2026/01/31", "20a6-01-31"})
        EXPECT_FALSE(validAuditDate(bad)) << bad;
}

} // namespace

ZEMO_ENGINES(AuditTest);
