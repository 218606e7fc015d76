/*
 * Checks a view that reads a table one page at a time in the order of a key, on small tables whose
 * rows are listed in the tests. A test adds rows, sets up the view's columns, order and
 * conditions, reads pages with calls such as firstPage, pageAfter or locate, and compares the
 * texts in the page the view holds. A Position taken from a page is the handle for going on: it
 * feeds pageAfter, pageBefore, countBeside and fetchPosition. Limits and typed values are not
 * passed by value but read from buffers that the test and the view share, so changing a buffer
 * changes what the next read returns.
 */
#include "Fixture.h"
#include "platform/data/ViewManager.h"

#include <algorithm>
#include <cstring>

using namespace platform;
using namespace platform::data;
using namespace fixture;

namespace {

class ViewManagerTest : public DataTest {
protected:
    // The texts of column `column` over the page.
    static std::vector<std::string> texts(const ViewPage& page, std::size_t column = 0) {
        // The page's texts are converted to UTF-8 so they can be compared with the literals here,
        // which matters for values such as "Ñ". A page without rows gives an empty list, which
        // tests compare with {}.
        std::vector<std::string> out;
        for (std::size_t row = 0; row < page.size(); ++row)
            out.push_back(utf8(page.text(row, column)));
        return out;
    }
    using Texts = std::vector<std::string>;
};

TEST_P(ViewManagerTest, OrderAndLocateAreCaseSensitive) {
    for (const char* code : {"b", "B", "a", "A", "ab", "C", "Ñ"})
        tables->addPar(code);
    ViewManager view(tables->parFile);
    view.addField(0, ParCode);
    view.setOrder(PAR.key(ParByCode));

    // Ten is more than the seven rows added, so the whole order shows in one page and more() has
    // to be false.
    ASSERT_TRUE(view.firstPage(10).ok());
    // The order goes by character code, not by alphabet: capitals come before small letters, and
    // "Ñ" comes after "b" because its code lies beyond ASCII.
    EXPECT_EQ(texts(view.page()), (Texts{"A", "B", "C", "a", "ab", "b", "Ñ"}));
    EXPECT_FALSE(view.page().more());

    struct Case {
        const char* typed;
        Texts expected;
    } const cases[] = {
        {"a", {"a", "ab"}}, {"Ab", {"B", "C"}}, {"b", {"b", "Ñ"}}, {"B", {"B", "C"}}, {"c", {"Ñ"}}, {"Ö", {}},
    };
    // The value to look for is typed into the record's own buffer, and locate reads it from there.
    // The page starts at the first row not below that value: "Ab" is not in the table, sorts after
    // "A" and before "B", and so gives B and C. "Ö" sorts past "Ñ", the last row, and gives an
    // empty page that still counts as a successful read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setText(tables->par.CODE, c.typed);
        ASSERT_TRUE(view.locate(1, 2).ok());
        EXPECT_EQ(texts(view.page()), c.expected);
    }
}

// A page read backward is turned round, positions and all: each row's position is the one a page
// read forward gives the same row, byte for byte, however long the key values before it were.
TEST_P(ViewManagerTest, APageReadBackwardKeepsEachRowsPosition) {
    // The codes differ in length from one row to the next, so a position whose bytes were put at
    // the wrong offset when the page is turned round would not match.
    for (const char* code : {"A", "BBBBBBBB", "CC", "DDDDDDD", "E", "FFFFFF", "GGG"})
        tables->addPar(code);
    ViewManager view(tables->parFile);
    view.addField(0, ParCode);
    view.setOrder(PAR.key(ParByCode));

    ASSERT_TRUE(view.firstPage(7).ok());
    ASSERT_EQ(view.page().size(), 7U);
    // The positions are copied out of the page, since the reads below replace what the page holds.
    std::vector<Position> forward;
    for (std::size_t row = 0; row < view.page().size(); ++row)
        forward.push_back(view.page().position(row));
    // Backward over the same page storage, and again after a page of other lengths.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Seven rows again, so row n of this page is the same record as row n of the forward page
        // and the two can be compared by index.
        ASSERT_TRUE(view.lastPage(7).ok());
        ASSERT_EQ(texts(view.page()), (Texts{"A", "BBBBBBBB", "CC", "DDDDDDD", "E", "FFFFFF", "GGG"}));
        for (std::size_t row = 0; row < forward.size(); ++row)
            EXPECT_TRUE(view.page().position(row).bytes == forward[row].bytes) << row;
        // The three rows before GGG come back in ascending order, not in the order they were met
        // going backward. This shorter page also leaves other lengths in the storage for the
        // second round.
        ASSERT_TRUE(view.pageBefore(forward[6], 3).ok());
        EXPECT_EQ(texts(view.page()), (Texts{"DDDDDDD", "E", "FFFFFF"}));
    }
}

TEST_P(ViewManagerTest, PagesForwardAndBackwardAcrossDuplicatesOfTheLeadingComponent) {
    // 22 rows whose names repeat in runs of three (the last of two), read in pages of 4, so page
    // boundaries fall inside runs of equal names. Equal names keep the order they were added in.
    Texts expected;
    for (int i = 0; i < 22; ++i) {
        std::string const code = "C" + std::to_string(100 + i);
        // The names fall as the codes rise: C100 to C102 get N7, C118 to C120 get N1, and C121
        // alone gets N0. Order by name therefore differs from the order of adding.
        tables->addPar(code, "N" + std::to_string(7 - i / 3));
    }
    // Goes through the names upward and, within a name, through the rows as they were added, which
    // gives C121, C118, C119, C120, C115 and so on.
    for (int run = 0; run <= 7; ++run) {
        for (int i = 0; i < 22; ++i) {
            if (7 - i / 3 == run)
                expected.push_back("C" + std::to_string(100 + i));
        }
    }
    ViewManager view(tables->parFile);
    view.addField(0, ParCode);
    view.addField(0, ParName);
    view.setOrder(PAR.key(ParByName));

    Texts forward;
    ASSERT_TRUE(view.firstPage(4).ok());
    // The second page is C115, C116, C117, C112 and ends inside the run of N3. The next one has to
    // begin with C113, so going on by name alone would repeat rows or skip them.
    while (true) {
        Texts const page = texts(view.page());
        forward.insert(forward.end(), page.begin(), page.end());
        if (!view.page().more())
            break;
        // Going forward, the next page follows on from the last row held. Since more() was true
        // the page has at least one row, so size() - 1 cannot wrap round.
        Position const last = view.page().position(view.page().size() - 1);
        ASSERT_TRUE(view.pageAfter(last, 4).ok());
    }
    EXPECT_EQ(forward, expected);

    Texts backward;
    ASSERT_TRUE(view.lastPage(4).ok());
    while (true) {
        Texts const page = texts(view.page());
        // Each page is itself in ascending order, so whole pages are put in front of what was
        // gathered before. The first is C105, C100, C101, C102.
        backward.insert(backward.begin(), page.begin(), page.end());
        // After a backward read more() tells whether rows remain before the page, not after it.
        if (!view.page().more())
            break;
        // Going backward, the page's first row is the one to continue from.
        Position const first = view.page().position(0);
        ASSERT_TRUE(view.pageBefore(first, 4).ok());
    }
    EXPECT_EQ(backward, expected);

    // A position taken under one order still pages on under another.
    ASSERT_TRUE(view.firstPage(2).ok());
    ASSERT_EQ(texts(view.page()), (Texts{"C121", "C118"}));
    // This is C118, second by name. By code the rows after it are C119 and C120, so the position
    // must identify the row's place under the new order and not just hold the name it was taken
    // with.
    Position const fromNameOrder = view.page().position(1);
    view.setOrder(PAR.key(ParByCode));
    ASSERT_TRUE(view.pageAfter(fromNameOrder, 2).ok());
    EXPECT_EQ(texts(view.page()), (Texts{"C119", "C120"}));

    // A page can start at a given row, even in the middle of a run of equal names.
    view.setOrder(PAR.key(ParByName));
    setText(tables->par.CODE, "C119");
    // Fetching by code makes C119 the current record, which supplies the id for pageAt and is also
    // the record that remove() deletes further down.
    ASSERT_EQ(tables->parFile.fetch(PAR.key(ParByCode)), Level::Benign);
    std::int64_t const id = tables->parFile.identity().id;
    // C119 is the second of the three rows named N1, so the page holds it, then C120, and then
    // C115, the first row of N2.
    ASSERT_TRUE(view.pageAt(id, 3).ok());
    EXPECT_EQ(texts(view.page()), (Texts{"C119", "C120", "C115"}));
    ASSERT_EQ(tables->parFile.remove(), Level::Benign);
    // For an id that no longer exists the answer is a NotFound error, not an empty page or a page
    // starting at the nearest row.
    auto gone = view.pageAt(id, 3);
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error().category, ErrorCategory::NotFound);
}

TEST_P(ViewManagerTest, CountsTheRowsBesideARowNoFurtherThanAskedAndPagesFromAnOffset) {
    // 14 rows whose names repeat in runs of three, so the order needs the row id to be total.
    for (int i = 0; i < 14; ++i)
        tables->addPar("C" + std::to_string(100 + i), "N" + std::to_string(i / 3));
    ViewManager view(tables->parFile);
    view.addField(0, ParCode);
    view.setOrder(PAR.key(ParByName));
    ASSERT_TRUE(view.firstPage(20).ok());
    std::vector<Position> positions;
    for (std::size_t row = 0; row < view.page().size(); ++row)
        positions.push_back(view.page().position(row));
    Texts const all = texts(view.page());
    ASSERT_EQ(all.size(), 14u);
    for (std::size_t row = 0; row < positions.size(); ++row) {
        SCOPED_TRACE(all[row]);
        // The limits cover a count cut short at once, one cut short for some rows, and one never
        // reached, as no row has more than 13 others beside it.
        for (std::size_t most : {std::size_t{1}, std::size_t{5}, std::size_t{100}}) {
            // The flag picks the side: false counts the rows before the position, true those after
            // it. For row 9 and a limit of 5, nine rows come before and the answer is 5, while
            // four come after and the answer is 4.
            auto before = view.countBeside(positions[row], false, most);
            auto after = view.countBeside(positions[row], true, most);
            ASSERT_TRUE(before.ok() && after.ok());
            EXPECT_EQ(before.value(), std::min(row, most)) << most;
            EXPECT_EQ(after.value(), std::min(13 - row, most)) << most;
        }
    }
    struct Case {
        std::size_t offset;
        Texts rows;
        bool more;
    } const cases[] = {
        {0, {all[0], all[1], all[2], all[3]}, true},
        {5, {all[5], all[6], all[7], all[8]}, true},
        {11, {all[11], all[12], all[13]}, false},
        {14, {}, false},
    };
    // The offset counts rows from the start of the order. Offset 11 leaves three of the 14 rows,
    // fewer than the four asked for, and offset 14 lies just past the end, which gives an empty
    // page and no error.
    for (const Case& c : cases) {
        ASSERT_TRUE(view.pageFrom(c.offset, 4).ok());
        EXPECT_EQ(texts(view.page()), c.rows) << c.offset;
        EXPECT_EQ(view.page().more(), c.more) << c.offset;
    }
}

TEST_P(ViewManagerTest, RangesKeepOneValueAndFollowTheParentsCurrentRecord) {
    auto& t = *tables;
    t.addPar("P1");
    t.addPar("P2");
    t.addPar("P3");
    // The lines are added out of order, so the sorted result has to come from the key.
    for (const char* line : {"L3", "L1", "L2"})
        t.addChi("P1", line);
    for (const char* line : {"L2", "L1"})
        t.addChi("P2", line);

    ViewManager children(t.chiFile);
    children.addField(0, ChiCode);
    children.addField(0, ChiLine);
    children.setOrder(CHI.key(ChiByCodeLine));
    // This range takes its value from the parent's side of the relation, so no value is given here
    // and fetching another parent moves the range.
    children.addRange(ChiCode, t.chiRelate, t.parRelate);

    struct Case {
        const char* parent;
        Texts lines;
    } const cases[] = {{"P1", {"L1", "L2", "L3"}}, {"P2", {"L1", "L2"}}, {"P3", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        setText(t.par.CODE, c.parent);
        ASSERT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
        // A fetch of the parent does not read the children again; it only makes rangeChanged()
        // true until the next page is read. On the first pass the view has read nothing yet, and
        // the answer is true as well.
        EXPECT_TRUE(children.rangeChanged());
        ASSERT_TRUE(children.firstPage(10).ok());
        EXPECT_FALSE(children.rangeChanged());
        EXPECT_EQ(texts(children.page(), 1), c.lines);
    }

    // Within a range, locating on the component after the range field stays in the range.
    setText(t.par.CODE, "P1");
    ASSERT_EQ(t.parFile.fetch(PAR.key(ParByCode)), Level::Benign);
    setText(t.chi.LINE, "L2");
    // The 2 counts leading key components: the code, which the range holds to P1, and the line
    // typed into the buffer.
    ASSERT_TRUE(children.locate(2, 10).ok());
    EXPECT_EQ(texts(children.page(), 1), (Texts{"L2", "L3"}));
    setText(t.chi.LINE, "L4");
    // P1 has no line from L4 on. In key order P2's L1 would come next, but it lies outside the
    // range, so the page stays empty.
    ASSERT_TRUE(children.locate(2, 10).ok());
    EXPECT_TRUE(children.page().empty());

    // A single-value range reads its limit each time.
    char limit[9] = "P2";
    ViewManager one(t.chiFile);
    one.addField(0, ChiLine);
    one.setOrder(CHI.key(ChiByCodeLine));
    // The view keeps a reference to this buffer, not a copy of "P2", so the buffer must live as
    // long as the view is read. The strcpy further down moves the range without another call to
    // addRange.
    one.addRange(ChiCode, FieldRef{FieldType::Text, limit, sizeof limit});
    ASSERT_TRUE(one.lastPage(1).ok());
    EXPECT_EQ(texts(one.page()), (Texts{"L2"}));
    // P2 has two lines and the page took the last one, so L1 still lies before it.
    EXPECT_TRUE(one.page().more());
    std::strcpy(limit, "P1");
    EXPECT_TRUE(one.rangeChanged());
    ASSERT_TRUE(one.firstPage(10).ok());
    EXPECT_EQ(texts(one.page()), (Texts{"L1", "L2", "L3"}));
}

TEST_P(ViewManagerTest, OuterJoinListsRowsWhoseJoinedRecordIsMissing) {
    auto& t = *tables;
    t.addRef("R1", "Uno");
    t.addChi("P1", "L1", "R1", "primera");
    // No REF row R9 is added, so this line has nothing to join to.
    t.addChi("P1", "L2", "R9", "huérfana");

    ViewManager view(t.chiFile);
    // The number returned stands for the joined table in addField, where 0 is the view's own
    // table. The join looks up the key of REF with the value of the child's REF field.
    std::size_t const joined = view.addJoin(t.refFile, REF.key(0), {ChiRef});
    view.addField(0, ChiLine);
    std::size_t const label = view.addField(joined, RefLabel);
    view.setOrder(CHI.key(ChiByCodeLine));
    ASSERT_TRUE(view.firstPage(10).ok());
    ASSERT_EQ(view.page().size(), 2u);
    EXPECT_EQ(texts(view.page()), (Texts{"L1", "L2"}));
    EXPECT_FALSE(view.page().isNull(0, label));
    EXPECT_EQ(view.page().text(0, label), "Uno");
    // The missing record shows up as null, which tells it apart from a label that is merely empty;
    // text() gives "" in both cases.
    EXPECT_TRUE(view.page().isNull(1, label));
    EXPECT_EQ(view.page().text(1, label), "");

    // Loading a row fills both buffers; a missing joined record leaves its buffer blank.
    ASSERT_EQ(view.loadRow(0), Level::Benign);
    EXPECT_STREQ(t.ref.LABEL, "Uno");
    // Row 0 was loaded first on purpose: the REF buffer holds "Uno" at this point, and it has to
    // be blanked or the second child would seem to have the first one's label.
    ASSERT_EQ(view.loadRow(1), Level::Benign);
    EXPECT_EQ(utf8(t.chi.TEXTO), "huérfana");
    EXPECT_STREQ(t.ref.REF, "");
    EXPECT_STREQ(t.ref.LABEL, "");

    // The loaded record is the one a change then writes.
    setText(t.chi.TEXTO, "cambiada");
    ASSERT_EQ(t.chiFile.update(), Level::Benign);
    // The page was read before the update, yet its position still finds the row, because the
    // change touched TEXTO and not the key.
    Position const second = view.page().position(1);
    (void)t.chiFile.primeRecord();
    // The buffer was reset just above, so "cambiada" can only come from the stored row.
    ASSERT_EQ(view.fetchPosition(second), Level::Benign);
    EXPECT_STREQ(t.chi.TEXTO, "cambiada");

    // Once the row is gone its position finds nothing, and nothing is reported.
    ASSERT_EQ(t.chiFile.remove(), Level::Benign);
    EXPECT_EQ(view.fetchPosition(second), Level::Notify);
    EXPECT_TRUE(t.reporter.errors().empty());
}

TEST_P(ViewManagerTest, PageValuesAreTypedAndALongTextComesWhole) {
    auto& t = *tables;
    t.addPar("P1", "Año", {29, 2, 2024}, 99.75);
    // Long enough to show a text that is cut at some fixed buffer size, since the comparison below
    // is with the full string.
    std::string const text(9000, 'z');
    t.addChi("P1", "L1", "", text);

    ViewManager parents(t.parFile);
    parents.addField(0, ParName);
    parents.addField(0, ParFecha);
    parents.addField(0, ParImporte);
    ASSERT_TRUE(parents.firstPage(5).ok());
    ASSERT_EQ(parents.page().size(), 1u);
    EXPECT_EQ(parents.page().type(1), FieldType::Date);
    EXPECT_EQ(utf8(parents.page().text(0, 0)), "Año");
    EXPECT_EQ(parents.page().date(0, 1), (StoredDate{29, 2, 2024}));
    // 99.75 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(parents.page().real(0, 2), 99.75);

    ViewManager children(t.chiFile);
    children.addField(0, ChiTexto);
    ASSERT_TRUE(children.firstPage(5).ok());
    EXPECT_EQ(children.page().text(0, 0), text);
}

// A text that Windows-1252 cannot hold (written by another program) fails the page that meets it,
// which then holds no rows, wherever in the page it comes; the page reads again once it is gone.
TEST_P(ViewManagerTest, ARowWhoseTextWindows1252CannotHoldFailsItsPage) {
    auto& t = *tables;
    for (const char* code : {"A", "B", "D"})
        t.addPar(code, "Bien");
    auto connection = database->connection();
    ASSERT_TRUE(connection.ok());
    // Runs SQL directly on the connection, past the table classes, to store a text their
    // Windows-1252 fields could not carry. An ASSERT inside a lambda leaves only the lambda, which
    // therefore has to return nothing.
    auto run = [&](const std::string& sql) {
        auto statement = connection.value()->prepare(sql);
        ASSERT_TRUE(statement.ok()) << statement.error().text;
        auto done = statement.value()->step();
        ASSERT_TRUE(done.ok()) << done.error().text;
    };
    run(R"(INSERT INTO "PAR" ("CODE", "NAME", "IMPORTE") VALUES ('C', '漢字', 0))");

    ViewManager view(t.parFile);
    view.addField(0, ParCode);
    view.addField(0, ParName);
    view.setOrder(PAR.key(ParByCode));
    auto refused = [&](const Result<void>& read) {
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().text.find("no existe en Windows-1252"), std::string::npos)
            << read.error().text;
        EXPECT_EQ(view.page().size(), 0U);
    };
    // As the page's third row, and as the first row of the page after two good ones.
    refused(view.firstPage(10));
    // The bad row C comes right after these two, but a page fails only for rows it would hold
    // itself.
    ASSERT_TRUE(view.firstPage(2).ok());
    ASSERT_EQ(texts(view.page()), (Texts{"A", "B"}));
    refused(view.pageAfter(view.page().position(1), 2));
    run(R"(DELETE FROM "PAR" WHERE "CODE" = 'C')");
    ASSERT_TRUE(view.firstPage(10).ok());
    EXPECT_EQ(texts(view.page()), (Texts{"A", "B", "D"}));
}

TEST_P(ViewManagerTest, BoundsKeepAFieldWithinLimitsThatMoveAndCountWhatTheyKeep) {
    auto& t = *tables;
    t.addPar("P1", "", {10, 1, 2024});
    t.addPar("P2", "", {10, 2, 2024});
    t.addPar("P3", "", {10, 3, 2024});
    t.addPar("P4", "", {10, 4, 2024});
    StoredDate low{1, 2, 2024};
    StoredDate high{31, 3, 2024};
    ViewManager view(t.parFile);
    view.addField(0, ParCode);
    view.setOrder(PAR.key(ParByFecha));
    // The bounds point at low and high, so both must outlive the view, and assigning to them later
    // moves the limits.
    view.addBound(0, ParFecha, Comparison::AtLeast, {FieldType::Date, &low, sizeof low});
    view.addBound(0, ParFecha, Comparison::AtMost, {FieldType::Date, &high, sizeof high});
    view.addRange(ParCode, {FieldType::Text, t.par.CODE, sizeof t.par.CODE});
    view.clearRanges(); // the order's ranges go, the view's bounds stay

    ASSERT_TRUE(view.firstPage(1).ok());
    EXPECT_EQ(texts(view.page()), (Texts{"P2"})) << "both limits are inclusive";
    // The bounds apply to following pages too: five rows are asked for, but P4 of 10 April lies
    // past the limit of 31 March.
    ASSERT_TRUE(view.pageAfter(view.page().position(0), 5).ok());
    EXPECT_EQ(texts(view.page()), (Texts{"P3"}));
    ASSERT_TRUE(view.lastPage(5).ok());
    EXPECT_EQ(texts(view.page()), (Texts{"P2", "P3"}));
    EXPECT_EQ(view.count().value(), 2);

    EXPECT_FALSE(view.rangeChanged());
    // P3 is dated 10 March, one day past the new limit, which leaves only P2.
    high = {9, 3, 2024};
    EXPECT_TRUE(view.rangeChanged()) << "a moved limit calls for a new read";
    EXPECT_EQ(view.count().value(), 1);
    EXPECT_TRUE(view.rangeChanged()) << "counting reads no page";
    ASSERT_TRUE(view.firstPage(5).ok());
    EXPECT_EQ(texts(view.page()), (Texts{"P2"}));
    // The lower limit now lies after the upper one. That is no error; it simply keeps no rows.
    low = {1, 5, 2024};
    EXPECT_EQ(view.count().value(), 0);
}

TEST_P(ViewManagerTest, LinkedRowsAreCountedSummedAndFilterTheRows) {
    auto& t = *tables;
    t.addPar("P1", "", {}, 10);
    t.addPar("P2", "", {}, 20);
    t.addPar("P3", "", {}, 30);
    t.addRef("R1", "A");
    t.addRef("R2", "M");
    t.addChi("P1", "L1", "R1");
    t.addChi("P1", "L2", "R2");
    t.addChi("P1", "L3", "R9"); // its REF is missing
    t.addChi("P3", "L1", "R1");
    using Side = LinkedRows::Side;
    auto children = [&t] {
        // Describes the CHI rows whose code equals that of the parent row at hand. It is built
        // anew on each call, so the variant below can add to its own copy.
        return LinkedRows{.table = &t.chiFile, .links = {{{Side::Linked, ChiCode}, ParCode}}};
    };
    char labelLimit[21] = "L";
    auto childrenWithLabel = [&] {
        // Adds a second step: from each child to the REF row its REF field names, with a limit on
        // that row's label. A child without such a row, like the one naming R9, is not counted.
        LinkedRows rows = children();
        rows.through = &t.refFile;
        rows.throughKey = &REF.key(0);
        rows.throughFields = {ChiRef};
        rows.bounds = {{{Side::Through, RefLabel}, Comparison::AtMost, {FieldType::Text, labelLimit, 21}}};
        return rows;
    };

    ViewManager parents(t.parFile);
    parents.addField(0, ParCode);
    std::size_t const all = parents.addCount(children());
    std::size_t const labelled = parents.addCount(childrenWithLabel());
    parents.setOrder(PAR.key(ParByCode));
    ASSERT_TRUE(parents.firstPage(5).ok());
    const ViewPage& page = parents.page();
    ASSERT_EQ(texts(page), (Texts{"P1", "P2", "P3"}));
    EXPECT_EQ(page.type(all), FieldType::Long);
    EXPECT_EQ((std::vector<std::int64_t>{page.integer(0, all), page.integer(1, all), page.integer(2, all)}),
              (std::vector<std::int64_t>{3, 0, 1}));
    EXPECT_EQ(page.integer(0, labelled), 1) << "R2 lies past the limit and R9 is missing";
    // With the limit at "Z" the label "M" of R2 passes too, so P1 goes from 1 to 2; the child
    // naming R9 still has no label to compare.
    std::strcpy(labelLimit, "Z");
    EXPECT_TRUE(parents.rangeChanged());
    ASSERT_TRUE(parents.firstPage(5).ok());
    EXPECT_EQ(parents.page().integer(0, labelled), 2);
    // A count binds its conditions' values only, though the columns take values of their own.
    char onlyCode[9] = "P1";
    parents.addRange(ParCode, {FieldType::Text, onlyCode, sizeof onlyCode});
    EXPECT_EQ(parents.count().value(), 1);

    struct Case {
        const char* name;
        Comparison comparison;
        std::int64_t count;
        Texts kept;
    } const cases[] = {
        {"none", Comparison::AtMost, 0, {"P2"}},
        {"one at least", Comparison::AtLeast, 1, {"P1", "P3"}},
        {"two at least", Comparison::AtLeast, 2, {"P1"}},
        {"one at most", Comparison::AtMost, 1, {"P2", "P3"}},
    };
    // The children number 3, 0 and 1 for P1, P2 and P3. A parent without children counts as 0 and
    // is not dropped, which is why P2 passes both "at most" cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewManager filtered(t.parFile);
        filtered.addField(0, ParCode);
        filtered.addFilter(children(), c.comparison, c.count);
        filtered.setOrder(PAR.key(ParByCode));
        ASSERT_TRUE(filtered.firstPage(1).ok());
        Texts kept = texts(filtered.page());
        while (filtered.page().more()) {
            // A page of one row makes position(0) the last row as well, so each step goes on from
            // the row just read and the filter has to hold across page boundaries.
            ASSERT_TRUE(filtered.pageAfter(filtered.page().position(0), 1).ok());
            Texts const next = texts(filtered.page());
            kept.insert(kept.end(), next.begin(), next.end());
        }
        EXPECT_EQ(kept, c.kept) << "paged one row at a time";
        EXPECT_EQ(filtered.count().value(), static_cast<std::int64_t>(c.kept.size()));
    }

    // Children that share their REF with another child, the child itself left out.
    ViewManager sharing(t.chiFile);
    sharing.addField(0, ChiCode);
    sharing.addField(0, ChiLine);
    // R1 is named by P1/L1 and P3/L1, while R2 and R9 are each named once. Without otherThanOwnRow
    // each child would match itself and all four would be kept.
    sharing.addFilter(
        {.table = &t.chiFile, .links = {{{Side::Linked, ChiRef}, ChiRef}}, .otherThanOwnRow = true},
        Comparison::AtLeast, 1);
    sharing.setOrder(CHI.key(ChiByCodeLine));
    ASSERT_TRUE(sharing.firstPage(5).ok());
    EXPECT_EQ(texts(sharing.page()), (Texts{"P1", "P3"}));
    EXPECT_EQ(texts(sharing.page(), 1), (Texts{"L1", "L1"}));

    // The parents' amounts summed per REF through the children that name it; none sums to 0.
    ViewManager amounts(t.refFile);
    amounts.addField(0, RefRef);
    // Goes from a REF row to the children naming it, then to each child's parent, and adds up the
    // parents' IMPORTE. R1 is named under P1 and P3, so it gets 10 + 30 = 40; R2 is named under P1
    // alone and gets 10.
    std::size_t const sum = amounts.addSum({.table = &t.chiFile,
                                            .links = {{{Side::Linked, ChiRef}, RefRef}},
                                            .through = &t.parFile,
                                            .throughKey = &PAR.key(ParByCode),
                                            .throughFields = {ChiCode}},
                                           {Side::Through, ParImporte});
    // Added after the column was set up but before the page is read. No child names R3, so its sum
    // is 0.
    t.addRef("R3", "Z");
    amounts.setOrder(REF.key(0));
    ASSERT_TRUE(amounts.firstPage(5).ok());
    ASSERT_EQ(texts(amounts.page()), (Texts{"R1", "R2", "R3"}));
    EXPECT_EQ(amounts.page().type(sum), FieldType::Real);
    EXPECT_EQ(amounts.page().real(0, sum), 40);
    EXPECT_EQ(amounts.page().real(1, sum), 10);
    EXPECT_EQ(amounts.page().real(2, sum), 0);
}

ZEMO_ENGINES(ViewManagerTest);

} // namespace
