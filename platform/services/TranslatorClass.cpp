/*
 * Stores exact texts in a map and one-star texts as prefix and suffix pairs, then answers a lookup
 * from the map first and from the patterns in the order they were added. Adding and clearing take
 * the lock exclusively, while lookups share it.
 */
#include "platform/services/TranslatorClass.h"

#include <algorithm>
#include <mutex>

namespace platform {

void TranslatorClass::Init() {
    std::unique_lock lock(m_mutex);
    m_table.clear();
    m_patterns.clear();
}

void TranslatorClass::Kill() {
    Init();
}

void TranslatorClass::addTranslation(std::string_view text, std::string_view translation) {
    std::unique_lock lock(m_mutex);
    auto star = text.find('*');
    // With no star, or with two or more, the text is an exact entry and its stars are ordinary
    // characters.
    if (star == std::string_view::npos || text.find('*', star + 1) != std::string_view::npos) {
        m_table.insert_or_assign(std::string(text), std::string(translation));
        return;
    }
    Pattern pattern{std::string(text.substr(0, star)), std::string(text.substr(star + 1)),
                    std::string(translation)};
    auto same = std::ranges::find_if(
        m_patterns, [&](const Pattern& p) { return p.before == pattern.before && p.after == pattern.after; });
    if (same != m_patterns.end())
        *same = std::move(pattern);
    else
        m_patterns.push_back(std::move(pattern));
}

std::string TranslatorClass::translate(std::string_view text) const {
    std::shared_lock lock(m_mutex);
    if (auto const found = m_table.find(text); found != m_table.end())
        return found->second;
    for (const Pattern& p : m_patterns) {
        // The star must stand for at least one character. "Adding a " and " Record" take 16, so
        // "Adding a POL Record" (19) leaves "POL", while "Adding a Record" (15) would match with
        // the two overlapping and make the length below wrap around.
        if (text.size() <= p.before.size() + p.after.size() || !text.starts_with(p.before) ||
            !text.ends_with(p.after))
            continue;
        std::string_view middle =
            text.substr(p.before.size(), text.size() - p.before.size() - p.after.size());
        std::string out = p.translation;
        if (auto star = out.find('*'); star != std::string::npos)
            out.replace(star, 1, middle);
        return out;
    }
    return std::string(text);
}

} // namespace platform
