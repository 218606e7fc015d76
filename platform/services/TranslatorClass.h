#pragma once

#include <map>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Turns the texts a window shows (captions, prompts, buttons, status texts, list headers, popup
// items) into the user's language through a table of translations. A text with no entry, and every
// text while the table is empty, stays as it is. An entry whose text holds one "*" is a pattern:
// "Adding a * Record" translates "Adding a POL Record", the "*" of its translation taking what the
// text had there; an exact entry wins over a pattern. Lookups from many threads run side by side;
// adding an entry waits for them. Texts are Windows-1252.
class TranslatorClass {
public:
    // Starts with an empty table.
    void Init();
    // Forgets every translation.
    void Kill();

    void addTranslation(std::string_view text, std::string_view translation);
    std::string translate(std::string_view text) const;

private:
    struct Pattern {
        std::string before, after; // the text around its "*"
        std::string translation;   // with its own "*", or none
    };

    mutable std::shared_mutex m_mutex;
    std::map<std::string, std::string, std::less<>> m_table;
    std::vector<Pattern> m_patterns;
};

} // namespace platform
