#pragma once

#include "platform/data/Connection.h"
#include "platform/data/LinkedRows.h"
#include "platform/data/TableDef.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The text of the statements prepared over the dictionary's tables (by the FileManager, the
// ViewManager and the callers that name rows by key), built in one place from the dictionary (never
// from input). Building is pure: the same shape and engine give the same text, so the text is
// tested as text. Each statement comes with the order of its parameters; the managers bind in that
// order and only prepare, bind and step.
namespace platform::data::sql {

// What a statement's parameter takes.
struct Parameter {
    enum class Kind : std::uint8_t {
        Field,       // the value of field `index` of the record
        Range,       // the limit of range `index`
        Bound,       // the limit of bound `index`
        LinkedBound, // the limit of bound `bound` of linked rows `index`
        KeyValue,    // the value of the order's key component `index`
        RowId,       // the row's identity
        Version,     // the row's version as it was read
        Limit,       // how many rows to read at most
        Offset,      // how many rows of the order to pass over first
    };
    Kind kind = Kind::Field;
    std::size_t index = 0; // for Field, Range, Bound, LinkedBound and KeyValue
    std::size_t bound = 0; // for LinkedBound

    friend bool operator==(const Parameter&, const Parameter&) = default;
};

// A statement's text and what its parameters take: parameter n (from 1) is parameters[n - 1].
struct StatementText {
    std::string text;
    std::vector<Parameter> parameters;
};

// Parameter n (from 1) in the engine's SQL: ?n in SQLite, $n in PostgreSQL.
std::string placeholder(Engine engine, std::size_t n);

// The fields of the table, then its row id and row version, each as alias."name" ("name" without
// an alias). Readers of a whole record take the columns in this order.
std::string recordColumns(const TableDef& table, std::string_view alias);

// The record statements of one table.
StatementText insertRecord(const TableDef& table, Engine engine); // every field; returns the row id
StatementText updateRecord(const TableDef& table, Engine engine); // every field, checked against the
                                                                  // version read; returns the new one
StatementText deleteRecord(const TableDef& table, Engine engine); // checked against the version read
StatementText rowVersion(const TableDef& table, Engine engine);   // the stored version of a row
StatementText storedRecord(const TableDef& table, Engine engine); // the row as it was read, if unchanged
StatementText recordByKey(const TableDef& table, const KeyDef& key, Engine engine); // first in key order

// The statements of callers that name a table's rows by the values of a key rather than read them
// into a record buffer. Their parameters take the key's components in order (KeyValue 0, 1, ...) or
// every field in order (Field 0, 1, ...).
//
// Fields `columns` of the rows whose first `components` key components equal the parameters, in
// the order of the key's other components (and the row id, unless the key is unique).
StatementText rowsByKey(const TableDef& table, const KeyDef& key, std::size_t components,
                        const std::vector<std::size_t>& columns, Engine engine);
// Inserts a record, every field; where a row has the record's values of the unique key already,
// writes the record's other fields over that row's instead and counts a new version of it.
StatementText upsertRecord(const TableDef& table, const KeyDef& key, Engine engine);
// Deletes the row whose components of the unique key equal the parameters; returns its row id, so
// a row read back tells that there was one.
StatementText deleteByKey(const TableDef& table, const KeyDef& key, Engine engine);

// Whether the parent row has children through the relation. For a change, only children the change
// would leave behind: those of a parent whose linking fields move away from their stored values.
StatementText childrenOf(const RelationDef& relation, bool forChange, Engine engine);

// What a view reads: a primary table ("t") with outer joins ("j1", "j2", ...), its columns, the
// primary fields its ranges hold equal, its bounds, what it counts, sums or filters over linked
// rows, and the key it is ordered by (none: by row id alone).
struct ViewShape {
    static constexpr std::size_t noLinked = static_cast<std::size_t>(-1);
    enum class LinkedUse : std::uint8_t { Count, Sum, Last, Filter };

    struct Join {
        const TableDef* table = nullptr;
        const KeyDef* key = nullptr;          // a unique key of the joined table
        std::vector<std::size_t> childFields; // the primary's fields, one per key component
    };
    struct Column {
        std::size_t table = 0; // 0: the primary table, else a join's number (from 1)
        std::size_t field = 0;
        std::size_t linked = noLinked; // else a count, sum or last value over linked[linked]
    };
    // Field `field` of table `table` (as in Column) compares so with a limit.
    struct Bound {
        std::size_t table = 0;
        std::size_t field = 0;
        Comparison comparison = Comparison::AtLeast;
    };
    // Rows another table links to each row: counted or summed in a column, the value of the last of
    // them in the order of the linked table's key `lastBy`, or a filter that keeps the rows having
    // at least (or at most) `count` of them.
    struct Linked {
        const LinkedRows* rows = nullptr;
        LinkedUse use = LinkedUse::Count;
        LinkedRows::FieldOf sum; // the field summed, or shown from the last row
        const KeyDef* lastBy = nullptr;
        Comparison comparison = Comparison::AtLeast;
        std::int64_t count = 0;
    };
    const TableDef* table = nullptr;
    std::vector<Join> joins;
    std::vector<Column> columns;
    std::vector<std::size_t> ranges;
    std::vector<Bound> bounds;
    std::vector<Linked> linked;
    const KeyDef* order = nullptr;

    // The order's fields, and whether the row id follows them to make the order total.
    std::vector<const FieldDef*> orderFields() const;
    bool orderHasRowId() const;
};

enum class PageKind {
    First,  // from the start
    Last,   // from the end, read backward
    After,  // after a row's key values
    Before, // before a row's key values, read backward
    At,     // at or after a row's key values
    Locate, // at or after values of the order's leading components
    Offset, // from the start, past a number of rows
};

// One page of the view: its columns, the row id and the order's key values, at most Limit rows in the
// order (reversed for a backward page). Locate compares `components` leading components. The
// parameters are those of the columns' subqueries, then those of the conditions (ranges, bounds,
// filters), then the keyset's, then the row limit.
StatementText viewPage(const ViewShape& view, PageKind kind, std::size_t components, Engine engine);

// One row of the view by its row id: every column of the primary table and of each join, in the
// order of recordColumns.
StatementText viewRow(const ViewShape& view, Engine engine);

// How many rows the view holds within its ranges, bounds and filters.
StatementText viewCount(const ViewShape& view, Engine engine);

// How many rows stand after (or before) a row's key values, counting no further than a limit: a
// read of at most that many index entries, however many rows the view holds. The parameters are
// those of the conditions, then the keyset's, then the limit.
StatementText viewCountBeside(const ViewShape& view, bool after, Engine engine);

// A row's id and the order's key values, by its row id.
StatementText orderValues(const ViewShape& view, Engine engine);

} // namespace platform::data::sql
