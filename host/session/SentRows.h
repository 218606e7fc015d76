#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/WindowChanges.h"

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace host::session {

// The rows of one list that its browser holds: the visible page, the rows before and after it and
// the list's first and last pages, as last sent. A change sends a row the browser holds as its
// place among them instead of its texts, so a page move, whose new page was the rows after the old
// one and whose rows before are the old page, sends only the rows that came into view.
//
// A row is known by what it shows: two rows with the same texts look the same in the list, so
// either stands for the other.
class SentRows {
public:
    using Rows = std::vector<std::vector<std::string>>;

    // What opening the window sent of `list`.
    explicit SentRows(const platform::ui::Control& list);

    // The rows of one member as a change sends them: each row the browser held before the change
    // as its place among them, the others as their texts. It refers to the control's rows, so it is
    // written before the control changes again.
    struct Outgoing {
        static constexpr std::size_t texts = static_cast<std::size_t>(-1);
        const Rows* rows = nullptr;
        std::vector<std::size_t> places; // one for each row: its place, or `texts`
    };

    // Sets in `into` the members of `list` that hold rows and are among `changed`, each as a binary
    // value whose subtype is the index of its Outgoing, appended to `outgoing`; then holds the new
    // rows. A row's place counts from 0 through the visible rows, then the rows before, after,
    // first and last, in each member's order.
    void send(const platform::ui::Control& list,
              const platform::ui::PropertySet<platform::ui::ControlProperty>& changed, nlohmann::json& into,
              std::vector<Outgoing>& outgoing);
    // Appends the JSON of one member's rows: an array of places and arrays of texts in UTF-8.
    static void write(const Outgoing& rows, std::string& out);
    // Sets every member that holds rows in full, as a window sent again carries them.
    void setAll(nlohmann::json& into) const;

    static bool holdsRows(platform::ui::ControlProperty property);
    // Whether `member` is the name of one of the members that hold rows.
    static bool holdsRows(std::string_view member);

private:
    struct Member {
        platform::ui::ControlProperty property;
        const char* name;
        Rows platform::ui::Control::*rows;
    };
    static const std::array<Member, 5> members;

    std::array<Rows, 5> m_held;
};

} // namespace host::session
