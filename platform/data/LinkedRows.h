#pragma once

#include "platform/core/FieldRef.h"
#include "platform/data/TableDef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::data {

class FileManager;

// How a field compares with a limit: at least (>=) or at most (<=) the limit's value.
enum class Comparison : std::uint8_t {
    AtLeast,
    AtMost,
};

// The rows of another table that belong to one row of a view: the rows of `table` whose linking
// fields equal fields of the view's primary row, optionally only those whose record in a second
// table (`through`, found by its unique key) exists and whose fields lie within bounds. A view
// counts them, sums one of their fields, or keeps only the rows that have so many of them. Each is
// one correlated subquery over the linked table's index on its linking fields, so its cost follows
// the rows linked to one view row, never the size of either table.
struct LinkedRows {
    // Which of the two tables a field belongs to.
    enum class Side : std::uint8_t {
        Linked,
        Through,
    };
    struct FieldOf {
        Side side = Side::Linked;
        std::size_t field = 0;
    };
    // The linked rows' `field` equals the view's primary field `viewField`.
    struct Link {
        FieldOf field;
        std::size_t viewField = 0;
    };
    // The linked rows' `field` compares so with the value at `limit`, read at every page.
    struct Bound {
        FieldOf field;
        Comparison comparison = Comparison::AtLeast;
        FieldRef limit;
    };

    FileManager* table = nullptr;
    std::vector<Link> links = {};
    // The record of `through` whose unique key `throughKey` equals the linked fields `throughFields`
    // (one per key component); a linked row without it is left out.
    FileManager* through = nullptr;
    const KeyDef* throughKey = nullptr;
    std::vector<std::size_t> throughFields = {};
    std::vector<Bound> bounds = {};
    // When the linked table is the view's own: leave out the view's row itself.
    bool otherThanOwnRow = false;
};

} // namespace platform::data
