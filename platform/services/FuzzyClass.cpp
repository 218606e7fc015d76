/*
 * Scores from 0 to 100 how closely a query resembles a text, by counting edits. Init sets the two
 * flags that steer match: whether both sides are put in upper case first, and whether the query is
 * compared word by word or with the closest stretch of the text. Characters are single
 * Windows-1252 bytes, so one edit is one byte.
 */
#include "platform/services/FuzzyClass.h"

#include "platform/core/FixedText.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace platform {

namespace {

// Letters and digits of Windows-1252 make up words; everything else separates them.
bool isWordByte(char c) {
    // Where char is signed, accented letters are negative and would fail the range tests below.
    auto const byte = static_cast<unsigned char>(c);
    bool const ascii =
        (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented
    // letters.
    bool const latin = byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
    return ascii || latin || byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x9A || byte == 0x9C ||
           byte == 0x9E || byte == 0x9F;
}

// The words are views into the text, which has to outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && !isWordByte(text[pos]))
            ++pos;
        std::size_t const start = pos;
        while (pos < text.size() && isWordByte(text[pos]))
            ++pos;
        // Separators at the end of the text leave pos equal to start, so no empty word is added.
        if (pos > start)
            found.push_back(text.substr(start, pos - start));
    }
    return found;
}

// Edits (insertions, deletions, substitutions) that turn `a` into `b`; when `anywhere` is set, into
// the closest part of `b` instead, which costs nothing for the text before and after it.
std::size_t editDistance(std::string_view a, std::string_view b, bool anywhere) {
    // Two rows of the edit table are enough: previous[j] is the cost of turning the part of `a`
    // handled so far into the first j bytes of `b`.
    std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
    // A first row of zeros lets the match start at any place in `b`. "gato" against "el gato
    // negro" costs 0 this way, and 9 when the whole text counts.
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = anywhere ? 0 : j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t const substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    // After the last swap the final row is in previous. Its minimum lets the match end at any
    // place, so the text behind it is free.
    return anywhere ? *std::min_element(previous.begin(), previous.end()) : previous[b.size()];
}

// One edit in a length of 4 gives 75. The distance is capped at the length, so the score does not
// fall below 0.
int percent(std::size_t distance, std::size_t length) {
    if (length == 0)
        return 100;
    double const alike = 1.0 - static_cast<double>(std::min(distance, length)) / static_cast<double>(length);
    return static_cast<int>(std::lround(100.0 * alike));
}

} // namespace

void FuzzyClass::Init(int ignoreCase, int wholeWords) {
    m_ignoreCase = ignoreCase != 0;
    m_wholeWords = wholeWords != 0;
}

void FuzzyClass::Kill() {
    m_ignoreCase = false;
    m_wholeWords = false;
}

int FuzzyClass::match(std::string_view query, std::string_view text) const {
    if (m_ignoreCase) {
        // These copies stay alive through the call, as matchWords takes views into them.
        std::string const upperQuery = upperCp1252(query);
        std::string const upperText = upperCp1252(text);
        return m_wholeWords ? matchWords(upperQuery, upperText) : matchAnywhere(upperQuery, upperText);
    }
    return m_wholeWords ? matchWords(query, text) : matchAnywhere(query, text);
}

int FuzzyClass::matchAnywhere(std::string_view query, std::string_view text) const {
    // Measured against the query's length alone: "gato" in "un pato" needs one edit and scores 75,
    // however long the text is.
    return percent(editDistance(query, text, true), query.size());
}

// Each query word takes its best score among the text's words, and the scores are averaged. Order
// and extra words in the text do not matter: "casa roja" against "roja cama" gives 75 and 100, so
// 88. A query without words scores 100; a text without words gives 0 to any other query.
int FuzzyClass::matchWords(std::string_view query, std::string_view text) const {
    auto const queryWords = words(query);
    if (queryWords.empty())
        return 100;
    auto const textWords = words(text);
    int total = 0;
    for (auto const queryWord : queryWords) {
        int best = 0;
        for (auto const textWord : textWords) {
            // Dividing by the longer word makes extra letters count: "sol" against "soldado" needs
            // 4 edits out of 7 and scores 43.
            std::size_t const longer = std::max(queryWord.size(), textWord.size());
            best = std::max(best, percent(editDistance(queryWord, textWord, false), longer));
        }
        total += best;
    }
    return static_cast<int>(std::lround(static_cast<double>(total) / static_cast<double>(queryWords.size())));
}

} // namespace platform
