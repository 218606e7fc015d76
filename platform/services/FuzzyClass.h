#pragma once

#include <string_view>

namespace platform {

// Scores how well a query matches a text, from 0 (nothing alike) to 100 (the query is there as it
// is). Typing mistakes cost in proportion to the query's length, so "polisa" still finds "Poliza".
//
// Option 1 ignores case (Windows-1252 letters, accented ones included). Option 2 matches whole words
// only: each word of the query is compared with the most similar whole word of the text, so "pol"
// scores less against "poliza" than it would as part of it. Options are set before the matcher is
// shared; matching itself changes nothing and may run on any thread.
class FuzzyClass {
public:
    void Init(int ignoreCase, int wholeWords);
    void Kill();

    int match(std::string_view query, std::string_view text) const;

private:
    int matchAnywhere(std::string_view query, std::string_view text) const;
    int matchWords(std::string_view query, std::string_view text) const;

    bool m_ignoreCase = false;
    bool m_wholeWords = false;
};

} // namespace platform
