/*
 * Compares the SQL text and parameter list built by the sql functions with exact expected values,
 * without opening a database or running a statement. Small view shapes over the fixture's tables
 * go into the builders, and each result becomes one row of a case table that a shared helper
 * checks. SQLite cases number their placeholders ?1, ?2 and PostgreSQL cases $1, $2, and the
 * parameter list follows that numbering, so text and list have to change together. A different
 * space or column order in a builder fails the test even when the SQL means the same.
 */
#include "Fixture.h"
#include "platform/data/StatementText.h"

#include <gtest/gtest.h>

using namespace platform::data;
using namespace fixture;
using sql::PageKind;
using sql::Parameter;
using Kind = Parameter::Kind;

namespace {

// The builder runs while the case table is being initialized, so all the statements of a test
// exist before the first comparison.
struct Case {
    const char* name;
    sql::StatementText built;
    std::string text;
    // In placeholder order: the element at index 0 says what is bound to ?1 or $1, the next what
    // is bound to ?2 or $2. A value's number counts within its own kind, so {Kind::KeyValue, 0}
    // may well be the second placeholder.
    std::vector<Parameter> parameters;
};

// Uses EXPECT rather than ASSERT, so one wrong statement does not hide the others, and text and
// parameters are reported separately under the case's name.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(c.built.text, c.text) << c.name;
        EXPECT_EQ(c.built.parameters, c.parameters) << c.name;
    }
}

// The children by their reference (a key that needs the row id), each with its reference's label
// through an outer join, limited to one parent's code.
sql::ViewShape childrenWithLabels() {
    sql::ViewShape view;
    view.table = &CHI;
    // The first join gets the alias j1. It matches the reference's key 0 to the child's own REF
    // column.
    view.joins.push_back({&REF, &REF.key(0), {ChiRef}});
    // The first number of each pair picks the table: 0 is the view's own (alias t), 1 the first
    // join (alias j1).
    view.columns = {{0, ChiCode}, {1, RefLabel}};
    // A range column becomes an equality in the WHERE clause, with its value bound as Kind::Range.
    view.ranges = {ChiCode};
    view.order = &CHI.key(ChiByRef);
    return view;
}

// The parents by their unique code: the code alone makes the order total.
sql::ViewShape parentsByCode() {
    sql::ViewShape view;
    view.table = &PAR;
    // CODE is left out on purpose for the expected texts: a page has to add the order's column to
    // its select list by itself.
    view.columns = {{0, ParName}};
    view.order = &PAR.key(ParByCode);
    return view;
}

} // namespace

// After and Before compare the whole order tuple. With REF alone, a page ending at ('R1', 7) would
// skip ('R1', 8); comparing (REF, row_id) finds it. Last and Before sort descending so that LIMIT
// keeps the rows nearest the end or the seek position, which means their rows arrive in reverse of
// the view's order.
TEST(StatementTextTest, PagesSeekByKeysetAfterTheirRanges) {
    sql::ViewShape const children = childrenWithLabels();
    sql::ViewShape const parents = parentsByCode();
    sql::ViewShape unordered = parentsByCode();
    // Without a key the row id is the whole order, so the statement selects, compares and sorts by
    // nothing else.
    unordered.order = nullptr;
    // After the view's own columns come the row id and then the order's components, the values a
    // later After or Before has to bind.
    std::string const childColumns =
        "SELECT t.\"CODE\", j1.\"LABEL\", t.\"row_id\", t.\"REF\" FROM \"CHI\" t "
        "LEFT JOIN \"REF\" j1 ON j1.\"REF\" = t.\"REF\"";
    std::string const parentColumns = "SELECT t.\"NAME\", t.\"row_id\", t.\"CODE\" FROM \"PAR\" t";
    // Ranges take the first placeholders, then the seek values, then the limit and last the
    // offset. In "after" that gives ?1 for the range, ?2 and ?3 for the seek and ?4 for the limit;
    // the parents have no range, so their key value is ?1.
    expectCases({
        {"first",
         sql::viewPage(children, PageKind::First, 0, Engine::Sqlite),
         childColumns + " WHERE t.\"CODE\" = ?1 ORDER BY t.\"REF\", t.\"row_id\" LIMIT ?2",
         {{Kind::Range, 0}, {Kind::Limit}}},
        {"last",
         sql::viewPage(children, PageKind::Last, 0, Engine::Postgres),
         childColumns + " WHERE t.\"CODE\" = $1 ORDER BY t.\"REF\" DESC, t.\"row_id\" DESC LIMIT $2",
         {{Kind::Range, 0}, {Kind::Limit}}},
        {"after",
         sql::viewPage(children, PageKind::After, 0, Engine::Sqlite),
         childColumns + " WHERE t.\"CODE\" = ?1 AND (t.\"REF\", t.\"row_id\") > (?2, ?3) ORDER BY t.\"REF\", "
                        "t.\"row_id\" LIMIT ?4",
         {{Kind::Range, 0}, {Kind::KeyValue, 0}, {Kind::RowId}, {Kind::Limit}}},
        {"before",
         sql::viewPage(children, PageKind::Before, 0, Engine::Postgres),
         childColumns + " WHERE t.\"CODE\" = $1 AND (t.\"REF\", t.\"row_id\") < ($2, $3) ORDER BY t.\"REF\" "
                        "DESC, t.\"row_id\" DESC LIMIT $4",
         {{Kind::Range, 0}, {Kind::KeyValue, 0}, {Kind::RowId}, {Kind::Limit}}},
        {"at, unique order",
         sql::viewPage(parents, PageKind::At, 0, Engine::Sqlite),
         parentColumns + " WHERE (t.\"CODE\") >= (?1) ORDER BY t.\"CODE\" LIMIT ?2",
         {{Kind::KeyValue, 0}, {Kind::Limit}}},
        {"locate never compares the row id",
         sql::viewPage(children, PageKind::Locate, 5, Engine::Sqlite),
         childColumns +
             " WHERE t.\"CODE\" = ?1 AND (t.\"REF\") >= (?2) ORDER BY t.\"REF\", t.\"row_id\" LIMIT ?3",
         {{Kind::Range, 0}, {Kind::KeyValue, 0}, {Kind::Limit}}},
        {"past a number of rows",
         sql::viewPage(children, PageKind::Offset, 0, Engine::Postgres),
         childColumns + " WHERE t.\"CODE\" = $1 ORDER BY t.\"REF\", t.\"row_id\" LIMIT $2 OFFSET $3",
         {{Kind::Range, 0}, {Kind::Limit}, {Kind::Offset}}},
        {"no order: by row id alone",
         sql::viewPage(unordered, PageKind::Before, 0, Engine::Sqlite),
         "SELECT t.\"NAME\", t.\"row_id\" FROM \"PAR\" t WHERE (t.\"row_id\") < (?1) ORDER BY t.\"row_id\" "
         "DESC "
         "LIMIT ?2",
         {{Kind::RowId}, {Kind::Limit}}},
    });
}

// The limit sits inside the subquery because COUNT(*) answers a single row, and a limit outside it
// would cap nothing. With a limit of 3 and ten rows beyond the position, the answer is 3.
TEST(StatementTextTest, RowsBesideARowAreCountedNoFurtherThanTheLimit) {
    sql::ViewShape const children = childrenWithLabels();
    std::string const from = " FROM \"CHI\" t LEFT JOIN \"REF\" j1 ON j1.\"REF\" = t.\"REF\"";
    // The flag chooses the side: true counts the rows after the position, false those before it,
    // with the comparison and the sort both turned round.
    expectCases({
        {"after",
         sql::viewCountBeside(children, true, Engine::Postgres),
         "SELECT COUNT(*) FROM (SELECT 1" + from +
             " WHERE t.\"CODE\" = $1 AND (t.\"REF\", t.\"row_id\") > ($2, $3) ORDER BY t.\"REF\", "
             "t.\"row_id\" LIMIT $4) counted",
         {{Kind::Range, 0}, {Kind::KeyValue, 0}, {Kind::RowId}, {Kind::Limit}}},
        {"before, read backward",
         sql::viewCountBeside(parentsByCode(), false, Engine::Sqlite),
         "SELECT COUNT(*) FROM (SELECT 1 FROM \"PAR\" t WHERE (t.\"CODE\") < (?1) ORDER BY t.\"CODE\" DESC "
         "LIMIT ?2) counted",
         {{Kind::KeyValue, 0}, {Kind::Limit}}},
    });
}

// Each table's columns are followed by its row id and version, first for the view's table and then
// for the join. The row id alone selects the row: the view's range is not applied, so no range
// value is bound. A child without a matching reference still answers, with nulls in the j1
// columns.
TEST(StatementTextTest, AViewRowReadsEveryRecordOfItsTables) {
    sql::ViewShape const children = childrenWithLabels();
    expectCases({
        {"row",
         sql::viewRow(children, Engine::Postgres),
         "SELECT t.\"CODE\", t.\"LINE\", t.\"TEXTO\", t.\"REF\", t.\"row_id\", t.\"row_version\", "
         "j1.\"REF\", "
         "j1.\"LABEL\", j1.\"row_id\", j1.\"row_version\" FROM \"CHI\" t LEFT JOIN \"REF\" j1 ON j1.\"REF\" "
         "= "
         "t.\"REF\" WHERE t.\"row_id\" = $1",
         {{Kind::RowId}}},
        {"order values",
         sql::orderValues(children, Engine::Sqlite),
         "SELECT t.\"row_id\", t.\"REF\" FROM \"CHI\" t WHERE t.\"row_id\" = ?1",
         {{Kind::RowId}}},
    });
}

// For a LINE of 'AB12', the codes 'AB12' and 'AB120001' lie within the bounds and 'AB13' does not.
// The bounds narrow the search, and the substr comparison decides whether a code really starts
// with the text.
TEST(StatementTextTest, AJoinOnATextWiderThanTheChildsTakesTheFirstRowStartingWithIt) {
    // A child's LINE keeps 4 characters of the parent's 8-character CODE: the parent is the first
    // by code whose code starts with those 4, bounded so that the key index is read over them alone.
    sql::ViewShape view;
    // No order is set, so the page below sorts by row id.
    view.table = &CHI;
    view.joins.push_back({&PAR, &PAR.key(ParByCode), {ChiLine}});
    view.columns = {{0, ChiLine}, {1, ParName}};
    // Only the function that makes the upper bound's last character differs by engine: char on
    // SQLite, chr on PostgreSQL. Its argument, 1114111, is the highest Unicode code point.
    auto join = [](std::string_view greatest) {
        // Joining on the row id of a one-row subquery keeps each child to a single row. A plain
        // prefix join would repeat a child for every parent that matched, and the count would grow
        // with it. When no parent matches, the subquery is null and the outer join still keeps the
        // child.
        return " FROM \"CHI\" t LEFT JOIN \"PAR\" j1 ON j1.\"row_id\" = (SELECT s.\"row_id\" FROM \"PAR\" s "
               "WHERE s.\"CODE\" >= t.\"LINE\" AND s.\"CODE\" < (t.\"LINE\" || " +
               std::string(greatest) +
               ") AND substr(s.\"CODE\", 1, 4) = t.\"LINE\" ORDER BY s.\"CODE\" LIMIT 1)";
    };
    sql::ViewShape equalWidths = childrenWithLabels();
    expectCases({
        {"sqlite",
         sql::viewPage(view, PageKind::First, 0, Engine::Sqlite),
         "SELECT t.\"LINE\", j1.\"NAME\", t.\"row_id\"" + join("char(1114111)") +
             " ORDER BY t.\"row_id\" LIMIT ?1",
         {{Kind::Limit}}},
        {"postgres", sql::viewCount(view, Engine::Postgres), "SELECT COUNT(*)" + join("chr(1114111)"), {}},
        {"equal widths keep the plain join",
         sql::viewCount(equalWidths, Engine::Postgres),
         "SELECT COUNT(*) FROM \"CHI\" t LEFT JOIN \"REF\" j1 ON j1.\"REF\" = t.\"REF\" WHERE t.\"CODE\" = "
         "$1",
         {{Kind::Range, 0}}},
    });
}

// An update or delete matches only while the stored version is the one bound. A record read at
// version 3 is updated and answers 4; had another write already made it 4, no row would match and
// RETURNING would answer none, which is how a caller can tell the two apart.
TEST(StatementTextTest, RecordWritesCheckTheVersionTheyRead) {
    std::vector<Parameter> const fields{{Kind::Field, 0}, {Kind::Field, 1}};
    std::vector<Parameter> const identity{{Kind::RowId}, {Kind::Version}};
    // An update's SET comes before its WHERE, so the field values take $1 and $2 and the identity
    // $3 and $4. A delete has no fields, and its identity starts at ?1.
    std::vector<Parameter> fieldsThenIdentity = fields;
    fieldsThenIdentity.insert(fieldsThenIdentity.end(), identity.begin(), identity.end());
    // The insert lists neither row_id nor row_version, so the table supplies both. Of several
    // parents with the same name, the lookup by name takes the one with the lowest row id.
    expectCases({
        {"insert", sql::insertRecord(REF, Engine::Sqlite),
         "INSERT INTO \"REF\" (\"REF\", \"LABEL\") VALUES (?1, ?2) RETURNING \"row_id\"", fields},
        {"update", sql::updateRecord(REF, Engine::Postgres),
         "UPDATE \"REF\" SET \"REF\" = $1, \"LABEL\" = $2, \"row_version\" = \"row_version\" + 1 WHERE "
         "\"row_id\" = $3 AND \"row_version\" = $4 RETURNING \"row_version\"",
         fieldsThenIdentity},
        {"delete", sql::deleteRecord(REF, Engine::Sqlite),
         "DELETE FROM \"REF\" WHERE \"row_id\" = ?1 AND \"row_version\" = ?2 RETURNING \"row_id\"", identity},
        {"version",
         sql::rowVersion(REF, Engine::Postgres),
         "SELECT \"row_version\" FROM \"REF\" WHERE \"row_id\" = $1",
         {{Kind::RowId}}},
        {"stored", sql::storedRecord(REF, Engine::Sqlite),
         "SELECT \"REF\", \"LABEL\", \"row_id\", \"row_version\" FROM \"REF\" WHERE \"row_id\" = ?1 AND "
         "\"row_version\" = ?2",
         identity},
        {"by a key of two components",
         sql::recordByKey(CHI, CHI.key(ChiByCodeLine), Engine::Postgres),
         "SELECT \"CODE\", \"LINE\", \"TEXTO\", \"REF\", \"row_id\", \"row_version\" FROM \"CHI\" WHERE "
         "\"CODE\" = "
         "$1 AND \"LINE\" = $2 ORDER BY \"CODE\", \"LINE\" LIMIT 1",
         {{Kind::KeyValue, 0}, {Kind::KeyValue, 1}}},
        {"by a key that needs the row id",
         sql::recordByKey(PAR, PAR.key(ParByName), Engine::Sqlite),
         "SELECT \"CODE\", \"NAME\", \"FECHA\", \"IMPORTE\", \"row_id\", \"row_version\" FROM \"PAR\" WHERE "
         "\"NAME\" = ?1 ORDER BY \"NAME\", \"row_id\" LIMIT 1",
         {{Kind::KeyValue, 0}}},
    });
}

// The children are found through the parent's stored code, reached by its row id. On a change, a
// new code equal to the stored one makes the NOT condition false, so no child is reported; going
// from 'A' to 'B' reports one if any child has 'A'.
TEST(StatementTextTest, AChildCheckOnChangeLooksOnlyAtChildrenTheNewKeyWouldLeave) {
    std::string const children =
        "SELECT 1 FROM \"PAR\" p JOIN \"CHI\" c ON c.\"CODE\" = p.\"CODE\" WHERE p.\"row_id\" = ";
    expectCases({
        {"delete", sql::childrenOf(ParChi, false, Engine::Sqlite), children + "?1 LIMIT 1", {{Kind::RowId}}},
        {"change",
         sql::childrenOf(ParChi, true, Engine::Postgres),
         children + "$1 AND NOT (p.\"CODE\" = $2) LIMIT 1",
         {{Kind::RowId}, {Kind::Field, ParCode}}},
    });
}

TEST(StatementTextTest, BoundsFollowTheRangesAndACountNumbersItsOwnValues) {
    sql::ViewShape view = parentsByCode();
    view.order = &PAR.key(ParByFecha);
    view.ranges = {ParName};
    // Both bounds are on the same column, so a bound's value is known by its position in this
    // list, 0 or 1, and not by its column.
    view.bounds = {{0, ParFecha, platform::data::Comparison::AtLeast},
                   {0, ParFecha, platform::data::Comparison::AtMost}};
    std::string const conditions = " WHERE t.\"NAME\" = $1 AND t.\"FECHA\" >= $2 AND t.\"FECHA\" <= $3";
    std::vector<Parameter> const limits{{Kind::Range, 0}, {Kind::Bound, 0}, {Kind::Bound, 1}};
    // The page binds the same three limits first and goes on from $4 with its seek values and
    // limit, while the count stops at $3. FECHA therefore appears twice in the page, once in the
    // bounds and once in the seek.
    std::vector<Parameter> page = limits;
    page.insert(page.end(), {{Kind::KeyValue, 0}, {Kind::RowId}, {Kind::Limit}});
    expectCases({
        {"page", sql::viewPage(view, PageKind::After, 0, Engine::Postgres),
         "SELECT t.\"NAME\", t.\"row_id\", t.\"FECHA\" FROM \"PAR\" t" + conditions +
             " AND (t.\"FECHA\", t.\"row_id\") > ($4, $5) ORDER BY t.\"FECHA\", t.\"row_id\" LIMIT $6",
         page},
        {"count", sql::viewCount(view, Engine::Postgres), "SELECT COUNT(*) FROM \"PAR\" t" + conditions,
         limits},
    });
}

// The number passed to rowsByKey says how many leading key components are bound. Those left over
// give the order; with none left, a unique key needs no order and any other falls back to the row
// id. With 0 there is no WHERE at all.
TEST(StatementTextTest, StatementsByKeyNameRowsByTheValuesOfTheirKey) {
    std::vector<Parameter> const everyField{
        {Kind::Field, 0}, {Kind::Field, 1}, {Kind::Field, 2}, {Kind::Field, 3}};
    // A key value's number is the component's position within the key, whereas a field's number is
    // the column's position in the table.
    std::vector<Parameter> const wholeKey{{Kind::KeyValue, 0}, {Kind::KeyValue, 1}};
    const KeyDef& codeLine = CHI.key(ChiByCodeLine);
    // An upsert leaves the key columns out of its SET and reuses the inserted values through
    // excluded, so each field is bound once. It raises the version of a row it overwrites, so a
    // later versioned write based on the older version matches nothing. The upsert and the delete
    // by key check no version themselves.
    expectCases({
        {"rows of a leading component, by the others",
         sql::rowsByKey(CHI, codeLine, 1, {ChiLine, ChiTexto}, Engine::Sqlite),
         "SELECT \"LINE\", \"TEXTO\" FROM \"CHI\" WHERE \"CODE\" = ?1 ORDER BY \"LINE\"",
         {{Kind::KeyValue, 0}}},
        {"the row of a whole unique key needs no order",
         sql::rowsByKey(CHI, codeLine, 2, {ChiTexto}, Engine::Postgres),
         "SELECT \"TEXTO\" FROM \"CHI\" WHERE \"CODE\" = $1 AND \"LINE\" = $2", wholeKey},
        {"rows of a key that is not unique, by row id",
         sql::rowsByKey(PAR, PAR.key(ParByName), 1, {ParCode}, Engine::Sqlite),
         "SELECT \"CODE\" FROM \"PAR\" WHERE \"NAME\" = ?1 ORDER BY \"row_id\"",
         {{Kind::KeyValue, 0}}},
        {"every row, in key order",
         sql::rowsByKey(CHI, codeLine, 0, {ChiCode}, Engine::Postgres),
         "SELECT \"CODE\" FROM \"CHI\" ORDER BY \"CODE\", \"LINE\"",
         {}},
        {"upsert over a key of two components", sql::upsertRecord(CHI, codeLine, Engine::Postgres),
         "INSERT INTO \"CHI\" (\"CODE\", \"LINE\", \"TEXTO\", \"REF\") VALUES ($1, $2, $3, $4) ON CONFLICT "
         "(\"CODE\", \"LINE\") DO UPDATE SET \"TEXTO\" = excluded.\"TEXTO\", \"REF\" = excluded.\"REF\", "
         "\"row_version\" = \"CHI\".\"row_version\" + 1",
         everyField},
        {"upsert over a key of one component",
         sql::upsertRecord(REF, REF.key(0), Engine::Sqlite),
         "INSERT INTO \"REF\" (\"REF\", \"LABEL\") VALUES (?1, ?2) ON CONFLICT (\"REF\") DO UPDATE SET "
         "\"LABEL\" = excluded.\"LABEL\", \"row_version\" = \"REF\".\"row_version\" + 1",
         {{Kind::Field, 0}, {Kind::Field, 1}}},
        {"delete by a whole key", sql::deleteByKey(CHI, codeLine, Engine::Sqlite),
         "DELETE FROM \"CHI\" WHERE \"CODE\" = ?1 AND \"LINE\" = ?2 RETURNING \"row_id\"", wholeKey},
    });
}
