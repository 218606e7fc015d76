#pragma once

#include "platform/core/FieldRef.h"
#include "platform/data/Connection.h"
#include "platform/data/LinkedRows.h"
#include "platform/data/TableDef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The parts of a view's statements that limit or add to its rows beyond the order and the joins:
// bounds on a field and the subqueries over linked rows. Used by the ViewManager only.
namespace platform::data::sql {

// A value a statement compares with, read from its address at every execution; `seen` keeps the
// bytes bound last, so the view can tell that a limit moved.
struct WatchedLimit {
    FieldRef value;
    std::string name; // "POL:F_VENCE", for messages
    std::vector<unsigned char> seen;

    bool changed() const;
    void remember();
};

// The parameters of one statement in the order their placeholders appear in its text.
class Parameters {
public:
    Parameters(const Connection& db, int before) : m_db(db), m_count(before) {}

    // The placeholder of `limit`, which becomes the next parameter.
    std::string add(WatchedLimit& limit);
    int count() const { return m_count; }
    std::vector<WatchedLimit*>& limits() { return m_limits; }

private:
    const Connection& m_db;
    int m_count;
    std::vector<WatchedLimit*> m_limits;
};

// "t"."F_VENCE" >= $1
std::string comparison(std::string_view column, Comparison comparison, std::string_view placeholder);

// The limits a set of linked rows compares with, one per bound, in the bounds' order.
std::vector<WatchedLimit> linkedLimits(const LinkedRows& rows);

// The FROM and WHERE of a subquery over `rows` that belong to the view row aliased `view` of table
// `viewTable`; its limits are `limits` (from linkedLimits), added to `parameters`.
std::string linkedRowsFrom(const LinkedRows& rows, const TableDef& viewTable, std::string_view view,
                           std::vector<WatchedLimit>& limits, Parameters& parameters);

} // namespace platform::data::sql
