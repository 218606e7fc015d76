/*
 * Keeps a copy of the rows last sent for one list and finds which rows of a change can go as
 * references into it. send indexes the copy by row content, describes each changed member as an
 * Outgoing with a binary marker in the JSON, and then updates the copy. write later turns an
 * Outgoing into text, and setAll gives the whole copy in full.
 */
#include "host/session/SentRows.h"

#include "host/session/MessageText.h"
#include "host/session/WindowJson.h"

#include <cstddef>
#include <functional>
#include <unordered_map>

namespace host::session {

using nlohmann::json;
using platform::ui::Control;
using platform::ui::ControlProperty;

namespace {

using Row = std::vector<std::string>;

// Hashes the cells behind the pointer, so rows serve as keys without being copied. Multiplying
// before each cell makes the order of the cells count.
struct RowHash {
    std::size_t operator()(const Row* row) const {
        std::size_t hash = row->size();
        for (const std::string& cell : *row)
            hash = hash * 1099511628211u ^ std::hash<std::string>{}(cell);
        return hash;
    }
};

// Compares contents to agree with RowHash; comparing the pointers would never match a control's
// row to a held one.
struct SameRow {
    bool operator()(const Row* a, const Row* b) const { return *a == *b; }
};

} // namespace

// The order here fixes both the indexes of m_held and the numbering of places, so changing it
// changes what a sent place means.
const std::array<SentRows::Member, 5> SentRows::members{{
    {ControlProperty::Rows, "rows", &Control::rows},
    {ControlProperty::RowsBefore, "before", &Control::rowsBefore},
    {ControlProperty::RowsAfter, "after", &Control::rowsAfter},
    {ControlProperty::FirstRows, "first", &Control::firstRows},
    {ControlProperty::LastRows, "last", &Control::lastRows},
}};

SentRows::SentRows(const Control& list) {
    for (std::size_t m = 0; m < members.size(); ++m)
        m_held[m] = list.*members[m].rows;
}

bool SentRows::holdsRows(ControlProperty property) {
    for (const Member& member : members) {
        if (member.property == property)
            return true;
    }
    return false;
}

bool SentRows::holdsRows(std::string_view name) {
    for (const Member& member : members) {
        if (name == member.name)
            return true;
    }
    return false;
}

void SentRows::send(const Control& list, const platform::ui::PropertySet<ControlProperty>& changed,
                    json& into, std::vector<Outgoing>& outgoing) {
    std::size_t held = 0;
    for (const Rows& rows : m_held)
        held += rows.size();
    // The first place of each row the browser holds; a row held twice is referred to by either.
    std::unordered_map<const Row*, std::size_t, RowHash, SameRow> places;
    // The keys point into m_held, which must stay unchanged while the index is in use.
    places.reserve(held);
    std::size_t place = 0;
    for (const Rows& rows : m_held) {
        // The count advances even when an equal row is already there: for A, B, A the places are
        // 0, 1 and 2, and A keeps 0.
        for (const Row& row : rows)
            places.emplace(&row, place++);
    }
    std::array<bool, 5> sent{};
    for (std::size_t m = 0; m < members.size(); ++m) {
        if (!changed.has(members[m].property))
            continue;
        Outgoing out{&(list.*members[m].rows), {}};
        out.places.reserve(out.rows->size());
        for (const Row& row : *out.rows) {
            auto found = places.find(&row);
            out.places.push_back(found != places.end() ? found->second : Outgoing::texts);
        }
        // The index is taken before the push below, and `outgoing` may already hold entries from
        // earlier calls.
        into[members[m].name] = json::binary({}, outgoing.size());
        outgoing.push_back(std::move(out));
        sent[m] = true;
    }
    // Held only now: every place above counts the rows the browser had before this change.
    for (std::size_t m = 0; m < members.size(); ++m) {
        // A member that was not sent keeps its old rows, because the browser still holds those.
        if (sent[m])
            m_held[m] = list.*members[m].rows;
    }
}

void SentRows::write(const Outgoing& rows, std::string& out) {
    out += '[';
    for (std::size_t r = 0; r < rows.places.size(); ++r) {
        if (r > 0)
            out += ',';
        // A number is a reference and an array is a new row. With A, B visible, none before and C,
        // D after, a move to C, D is written as [2,3].
        if (rows.places[r] != Outgoing::texts) {
            out += std::to_string(rows.places[r]);
            continue;
        }
        out += '[';
        const Row& row = (*rows.rows)[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += ',';
            MessageText::appendString(out, row[c]);
        }
        out += ']';
    }
    out += ']';
}

// Reads the held copy, not the control, so later places still refer to what the browser was given.
void SentRows::setAll(json& into) const {
    for (std::size_t m = 0; m < members.size(); ++m) {
        json rows = json::array();
        for (const Row& row : m_held[m])
            rows.push_back(WindowJson::rowTexts(row));
        into[members[m].name] = std::move(rows);
    }
}

} // namespace host::session
