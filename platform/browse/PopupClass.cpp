/*
 * Builds the menu by filtering a fixed table with the bits of the offered actions.
 */
#include "platform/browse/PopupClass.h"

#include <array>
#include <string_view>

namespace platform::browse {

std::vector<PopupClass::Item> PopupClass::items(std::uint8_t offered) const {
    struct Entry {
        ui::ListAction action;
        std::string_view text;
    };
    // The order here is the order of the menu, and an action without an entry here is not shown
    // even when its bit is offered.
    static constexpr std::array<Entry, 6> menu{{{ui::ListAction::Select, "&Seleccionar"},
                                                {ui::ListAction::Insert, "&Insertar"},
                                                {ui::ListAction::Change, "&Cambiar"},
                                                {ui::ListAction::Delete, "&Borrar"},
                                                {ui::ListAction::Export, "E&xportar"},
                                                {ui::ListAction::History, "&Historial"}}};
    std::vector<Item> items;
    if (m_killed)
        return items;
    for (const Entry& entry : menu) {
        if ((offered & static_cast<std::uint8_t>(entry.action)) == 0)
            continue;
        // Without a translator the table's own text is used, since calling an empty std::function
        // would throw.
        items.push_back({entry.action, m_translate ? m_translate(entry.text) : std::string(entry.text)});
    }
    return items;
}

} // namespace platform::browse
