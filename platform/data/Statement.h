#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace platform::data {

// How a column is read: as a whole number (integers and dates), a real or a text.
enum class ColumnKind : unsigned char { Integer, Real, Text };

// One column of the current row as readColumns reads it: null, or the value of its kind (the
// others stay zero). The text stays valid until the next step or reset.
struct ColumnValue {
    bool null = false;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

// Takes the rows Statement::readRows reads, each as soon as it is read, from the values it was given.
class RowSink {
public:
    virtual Result<void> keep() = 0;

protected:
    ~RowSink() = default;
};

// A prepared statement with bound parameters, reused for the life of its owner. Texts go in and
// come out as UTF-8; converting the record buffers' Windows-1252 is the caller's business.
//
// Use: bind every parameter, then step() until it returns false (or call reset()). Stepping to the
// end or resetting ends the statement's read, so no read lock outlives it.
class Statement {
public:
    virtual ~Statement() = default;

    virtual void bindNull(int index) = 0; // parameters count from 1
    virtual void bindInteger(int index, std::int64_t value) = 0;
    virtual void bindReal(int index, double value) = 0;
    virtual void bindText(int index, std::string_view utf8) = 0;

    // Runs the statement on the first call after binding and moves to the next row: true when a
    // row is there to read, false at the end.
    virtual Result<bool> step() = 0;

    // Columns of the current row, counted from 0. A text stays valid until the next step or reset.
    virtual bool isNull(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual std::string_view text(int column) const = 0;

    // Reads the columns from `first` on, one for each of `kinds`, into `values` (as many): what
    // isNull and then integer, real or text give. A page reads each of its rows this way, in one call,
    // which a driver can serve for less than a call for each value.
    virtual void readColumns(int first, std::span<const ColumnKind> kinds, ColumnValue* values) const;

    // Steps to up to `most` rows, reads each as readColumns(0, kinds, values) does and hands it to
    // `sink`, and answers how many it read: fewer at the end; none past a row the sink refuses,
    // whose error it answers, reset. A page reads its rows this way, and a connection that several
    // threads share takes its turn once for them all.
    virtual Result<std::size_t> readRows(std::size_t most, std::span<const ColumnKind> kinds,
                                         ColumnValue* values, RowSink& sink);

    // Ends the current execution (keeping the bindings' slots) so the statement can run again.
    virtual void reset() = 0;

    // True when running the statement cannot change the database; a driver that cannot tell says
    // false.
    virtual bool readOnly() const { return false; }
};

} // namespace platform::data
