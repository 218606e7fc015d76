/*
 * Exercises the FileManager on a real database: a test fills the record buffer, calls fetch,
 * insert, update or remove, and checks the returned level, the buffer and the errors collected by
 * the reporter. Conflicts between users are staged with a second thread that has its own Tables on
 * the same database. ViewManager is used beside it to show that reading pages follows the same
 * rules for text and lost connections. The last two tests deal with the database itself, its
 * schema version and its connection.
 */
#include "Fixture.h"
#include "platform/core/Cp1252.h"
#include "platform/data/Connection.h"
#include "platform/data/ViewManager.h"

#include <cstdlib>
#include <cstring>
#include <thread>

using namespace platform;
using namespace platform::data;
using namespace fixture;

namespace {

class FileManagerTest : public DataTest {};

TEST_P(FileManagerTest, FetchByKeyReadsTheRecordAndMissingReportsNothing) {
    tables->addPar("P1", "Señal €", {31, 12, 2025}, 1234.5);
    tables->addPar("P2", "Otro", {1, 1, 2026}, -0.25);

    auto& t = *tables;
    (void)t.parFile.primeRecord();
    setText(t.par.CODE, "P1");
    EXPECT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
    EXPECT_EQ(utf8(t.par.NAME), "Señal €");
    EXPECT_EQ(t.par.FECHA, (StoredDate{31, 12, 2025}));
    double const amount = t.par.IMPORTE; // copied out: the packed member is not aligned
    EXPECT_EQ(amount, 1234.5);

    // A non-unique key reads the first in its order: dates order by year first.
    (void)t.parFile.primeRecord();
    // This is the date of P2. Compared by day first it would sort before the 31.12.2025 of P1; by
    // year it comes after.
    t.par.FECHA = {1, 1, 2026};
    EXPECT_EQ(t.parFile.fetch(PAR.key(ParByFecha)), Level::Benign);
    EXPECT_STREQ(t.par.CODE, "P2");

    // Keys are case sensitive, so "p1" does not find P1. A miss is told by the level alone and
    // puts nothing in the reporter.
    setText(t.par.CODE, "p1");
    EXPECT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Notify);
    EXPECT_TRUE(t.reporter.errors().empty());
}

TEST_P(FileManagerTest, DuplicateKeyIsRefusedAndNothingWritten) {
    tables->addPar("P1", "Primero");
    auto& t = *tables;
    (void)t.parFile.primeRecord();
    setText(t.par.CODE, "P1");
    setText(t.par.NAME, "Segundo");
    EXPECT_EQ(t.parFile.insert(), Level::Notify);
    ASSERT_EQ(t.reporter.errors().size(), 1u);
    EXPECT_EQ(t.reporter.errors()[0].category, ErrorCategory::DuplicateKey);
    EXPECT_NE(t.reporter.errors()[0].text.find("Ya existe"), std::string::npos);
    EXPECT_FALSE(t.reporter.errors()[0].code.empty());

    (void)t.parFile.primeRecord();
    // No record may be found under the refused name, and P1 must still hold its first one;
    // together these show that the insert neither added nor overwrote anything.
    setText(t.par.NAME, "Segundo");
    EXPECT_EQ(t.parFile.fetch(PAR.key(ParByName)), Level::Notify);
    setText(t.par.CODE, "P1");
    ASSERT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
    EXPECT_EQ(utf8(t.par.NAME), "Primero");
}

TEST_P(FileManagerTest, ChangeOrDeleteAfterAnotherUserWroteIsRefused) {
    tables->addPar("P1", "Original");
    tables->addPar("P2", "Original");
    auto& t = *tables;

    // This thread reads both records; another thread, on its own connection, then changes P1 and
    // deletes P2.
    setText(t.par.CODE, "P1");
    ASSERT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
    // Copied out because the fetch of P2 gives the manager a new identity. Putting it back later
    // with setIdentity replays a write based on the old read.
    RowIdentity const readP1 = t.parFile.identity();
    setText(t.par.CODE, "P2");
    ASSERT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
    RowIdentity const readP2 = t.parFile.identity();

    std::thread other([this] {
        Tables mine(*database);
        setText(mine.par.CODE, "P1");
        ASSERT_EQ(mine.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
        setText(mine.par.NAME, "Del otro");
        EXPECT_EQ(mine.parFile.update(), Level::Benign);
        setText(mine.par.CODE, "P2");
        ASSERT_EQ(mine.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
        EXPECT_EQ(mine.parFile.remove(), Level::Benign);
        EXPECT_TRUE(mine.reporter.errors().empty());
    });
    // Joining here makes sure both of the other thread's writes are done before the outdated
    // identities are tried.
    other.join();

    // The message has to tell the two conflicts apart: P1 still exists in a newer version, so it
    // says "modificado", while P2 is gone and it says "borrado". Update and remove must agree on
    // this.
    struct Case {
        const char* code;
        RowIdentity identity;
        bool remove;
        const char* says;
    } const cases[] = {
        {"P1", readP1, false, "modificado"},
        {"P1", readP1, true, "modificado"},
        {"P2", readP2, false, "borrado"},
        {"P2", readP2, true, "borrado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.remove ? " remove" : " update"));
        // Cleared each round, so that the single error expected below belongs to this case.
        t.reporter.clear();
        // The code matches the record that the identity stands for, so the update is not also a
        // change of key.
        setText(t.par.CODE, c.code);
        setText(t.par.NAME, "Mío");
        t.parFile.setIdentity(c.identity);
        EXPECT_EQ(c.remove ? t.parFile.remove() : t.parFile.update(), Level::Notify);
        ASSERT_EQ(t.reporter.errors().size(), 1u);
        EXPECT_EQ(t.reporter.errors()[0].category, ErrorCategory::ChangedByOther);
        EXPECT_NE(t.reporter.errors()[0].text.find(c.says), std::string::npos) << t.reporter.errors()[0].text;
    }

    // The other user's change stands; reading again gives a version that may be changed.
    setText(t.par.CODE, "P1");
    ASSERT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
    EXPECT_EQ(utf8(t.par.NAME), "Del otro");
    setText(t.par.NAME, "Mío");
    EXPECT_EQ(t.parFile.update(), Level::Benign);
    EXPECT_EQ(t.parFile.update(), Level::Benign) << "a second change of one's own record is not a conflict";
}

TEST_P(FileManagerTest, ParentWithChildrenCannotBeDeletedNorLoseThemByAKeyChange) {
    tables->addPar("P1", "Padre");
    tables->addChi("P1", "L1");
    auto& t = *tables;

    setText(t.par.CODE, "P1");
    ASSERT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
    EXPECT_EQ(t.parFile.remove(), Level::Notify);
    // The child L1 points to its parent through CODE, so renaming P1 to P9 would leave it without
    // one. The refusal is the same HasChildren error as for the delete, and it names the child
    // table.
    setText(t.par.CODE, "P9");
    EXPECT_EQ(t.parFile.update(), Level::Notify);
    ASSERT_EQ(t.reporter.errors().size(), 2u);
    for (const Error& error : t.reporter.errors()) {
        EXPECT_EQ(error.category, ErrorCategory::HasChildren);
        EXPECT_NE(error.text.find("CHI"), std::string::npos);
    }

    // A change that keeps the linking field is fine.
    setText(t.par.CODE, "P1");
    setText(t.par.NAME, "Padre cambiado");
    EXPECT_EQ(t.parFile.update(), Level::Benign);

    setText(t.chi.CODE, "P1");
    setText(t.chi.LINE, "L1");
    ASSERT_EQ(t.chiFile.fetch(CHI.key(ChiByCodeLine)), Level::Benign);
    ASSERT_EQ(t.chiFile.remove(), Level::Benign);
    // Needs no new fetch: parFile still holds the identity from its own last update, which the
    // work on chiFile does not touch.
    EXPECT_EQ(t.parFile.remove(), Level::Benign);
    setText(t.par.CODE, "P1");
    EXPECT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Notify);
}

TEST_P(FileManagerTest, LongTextIsStoredWholeAndTooLongTextIsRefused) {
    auto& t = *tables;
    std::string text;
    // Every seventh character, from the first on, is one that takes two bytes in UTF-8. The 9000
    // characters would thus need 10286 bytes there, so a limit counted in UTF-8 bytes would
    // wrongly refuse a text that fits the field.
    for (int i = 0; text.size() < 9000; ++i)
        text += static_cast<char>(i % 7 == 0 ? '\xF1' : 'a' + i % 26); // ñ in Windows-1252
    text.resize(9000);
    (void)t.chiFile.primeRecord();
    setText(t.chi.CODE, "P1");
    setText(t.chi.LINE, "L1");
    // Copied raw because setText takes UTF-8 and these bytes are already Windows-1252. The text
    // fills 9000 of the 9001 bytes; the last one must remain zero to end it.
    std::memcpy(t.chi.TEXTO, text.data(), text.size());
    ASSERT_EQ(t.chiFile.insert(), Level::Benign);

    (void)t.chiFile.primeRecord();
    setText(t.chi.CODE, "P1");
    setText(t.chi.LINE, "L1");
    ASSERT_EQ(t.chiFile.fetch(CHI.key(ChiByCodeLine)), Level::Benign);
    EXPECT_EQ(std::string(t.chi.TEXTO), text);

    // A field whose bytes hold no terminator does not fit: refused, nothing written.
    (void)t.parFile.primeRecord();
    setText(t.par.CODE, "P1");
    std::memset(t.par.NAME, 'x', sizeof t.par.NAME);
    EXPECT_EQ(t.parFile.insert(), Level::Notify);
    ASSERT_EQ(t.reporter.errors().size(), 1u);
    EXPECT_EQ(t.reporter.errors()[0].category, ErrorCategory::InvalidValue);
    EXPECT_NE(t.reporter.errors()[0].text.find("PAR:NAME"), std::string::npos);
    // The same code was stored in CHI above, but PAR must have no P1, since its insert was
    // refused.
    setText(t.par.CODE, "P1");
    EXPECT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Notify);
}

TEST_P(FileManagerTest, EveryWindows1252CharacterRoundTripsAndAStoredCharacterItCannotHoldIsRefused) {
    auto& t = *tables;
    std::string all;
    // Starts at 1 because a zero byte would end the text. The range includes bytes such as 0x81,
    // to which Windows-1252 assigns no character; they must come back unchanged too.
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    (void)t.chiFile.primeRecord();
    // LINE stays as primeRecord leaves it, both here and before the fetch, so the two-part key
    // matches without being set.
    setText(t.chi.CODE, "P1");
    std::memcpy(t.chi.TEXTO, all.data(), all.size());
    ASSERT_EQ(t.chiFile.insert(), Level::Benign);
    (void)t.chiFile.primeRecord();
    setText(t.chi.CODE, "P1");
    ASSERT_EQ(t.chiFile.fetch(CHI.key(ChiByCodeLine)), Level::Benign);
    EXPECT_EQ(std::string(t.chi.TEXTO), all);
    // Reads the same column through a page instead of the record buffer; the page must give the
    // identical Windows-1252 bytes.
    ViewManager view(t.chiFile);
    view.addField(0, ChiTexto);
    ASSERT_TRUE(view.firstPage(1).ok());
    EXPECT_EQ(view.page().text(0, 0), all);

    // Text written by some other program, with a character outside Windows-1252, is refused rather
    // than changed on the way into the buffer.
    auto connection = t.chiFile.connection();
    ASSERT_TRUE(connection.ok());
    // Plain SQL goes round the conversion that the FileManager does on writing. No WHERE is
    // needed, as the table holds one row.
    ASSERT_TRUE(connection.value()->execute("UPDATE \"CHI\" SET \"TEXTO\" = 'x\u2603y'").ok());
    // The buffer still has the key from the last fetch, so this reads the row just altered. The
    // error must name the table and field, and the page read below has to fail as well.
    auto read = t.chiFile.tryFetch(CHI.key(ChiByCodeLine));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().category, ErrorCategory::InvalidValue);
    EXPECT_NE(read.error().text.find("CHI:TEXTO"), std::string::npos) << read.error().text;
    EXPECT_FALSE(view.firstPage(1).ok());
}

TEST_P(FileManagerTest, SchemaVersionIsKeptAndANewerOneRefused) {
    // SetUp has already opened the database at version 1. It is closed first, managers before
    // database, so that the next open starts from what is stored.
    tables.reset();
    database.reset();
    auto newer = openDatabase(2);
    ASSERT_TRUE(newer);
    EXPECT_EQ(newer->schemaVersion(), 2);
    newer.reset();
    // Opening with version 2 has raised the stored version, so the dictionary of version 1 is now
    // too old. The message must name the version found.
    auto older = Database::open(url(), dictionary(1));
    ASSERT_FALSE(older.ok());
    EXPECT_NE(older.error().text.find("versión 2"), std::string::npos) << older.error().text;
}

TEST_P(FileManagerTest, ALostServerConnectionIsReportedAndTheNextCallConnectsAgain) {
    if (schema().empty())
        GTEST_SKIP() << "only a server connection can be lost";
    tables->addPar("P1", "Uno");
    auto& t = *tables;
    // Created and used before the connection is cut, so that the same view can show below that it
    // recovers too.
    ViewManager view(t.parFile);
    view.addField(0, ParCode);
    ASSERT_TRUE(view.firstPage(5).ok());

    // A separate connection is needed to do the cutting: the query ends the sessions whose
    // application_name is this test's schema, which are the ones under test.
    auto admin = Connection::open(std::getenv("ZEMO_TEST_POSTGRES"));
    ASSERT_TRUE(admin.ok());
    ASSERT_TRUE(
        admin.value()
            ->execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" +
                      schema() + "'")
            .ok());

    setText(t.par.CODE, "P1");
    // The first call after the cut must return the error and not retry silently.
    auto lost = t.parFile.tryFetch(PAR.key(ParByCode));
    ASSERT_FALSE(lost.ok());
    EXPECT_EQ(lost.error().category, ErrorCategory::ConnectionLost);
    // The user learns that nothing was done and that trying again is the way on.
    EXPECT_EQ(lost.error().text, "Se perdió la conexión con el servidor de la base de datos; la operación no "
                                 "se hizo. Vuelva a intentarlo.");

    // The code in the buffer is still P1, so simply repeating the call is enough. The view reads
    // again as well, and finds the single record within its limit of 5.
    EXPECT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
    ASSERT_TRUE(view.firstPage(5).ok());
    EXPECT_EQ(view.page().size(), 1u);
}

ZEMO_ENGINES(FileManagerTest);

} // namespace
