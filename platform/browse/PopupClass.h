#pragma once

#include "platform/ui/ListAction.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::browse {

// A list's right-click menu: one item per action the list offers, its text translated by the
// translator it was given. Choosing an item reaches the list as a list-action event. Once killed
// the menu is gone for the rest of the window's life, and the list refuses list-action events.
class PopupClass {
public:
    // Anything that translates a screen text (TranslatorClass); it must outlive the popup.
    template <typename Translator>
    requires requires(const Translator& t, std::string_view text) {
        { t.translate(text) } -> std::convertible_to<std::string>;
    }
    void setTranslator(const Translator& translator) {
        m_translate = [&translator](std::string_view text) { return translator.translate(text); };
    }
    // Removes the menu; the list shows it gone at its next reset.
    void kill() { m_killed = true; }
    bool killed() const { return m_killed; }

    struct Item {
        ui::ListAction action;
        std::string text; // Windows-1252, translated
    };
    // The items for the actions in `offered` (ListAction bits), in menu order; none once killed.
    std::vector<Item> items(std::uint8_t offered) const;

private:
    std::function<std::string(std::string_view)> m_translate;
    bool m_killed = false;
};

} // namespace platform::browse
