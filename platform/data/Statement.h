#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <string_view>

namespace platform::data {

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

    // Ends the current execution (keeping the bindings' slots) so the statement can run again.
    virtual void reset() = 0;
};

} // namespace platform::data
