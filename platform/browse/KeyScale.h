#pragma once

#include "platform/core/FieldRef.h"
#include "platform/data/PositionCodec.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform::browse {

// A scale along a list's key order, from its first row's key (0) to its last row's (1): where a row
// stands is estimated from its key alone, so a list of a million rows shows its place without
// counting any. The inverse gives a key near a place, which a list locates to jump there.
//
// Each key is spelled as one string that sorts as the keys do: a text in its field's width, padded
// with zero bytes; a number or date (yyyymmdd) as twenty digits of its bits made unsigned and
// order-preserving. The characters the first and last keys share are left out, and each following
// character becomes a digit of a mixed-radix fraction whose base is the set of characters the two
// keys show there: ten where both hold digits, twenty-six for capitals or small letters, all 255
// bytes otherwise, with one more for "no character" where one of them is a shorter text. So "POL-2026-0500"
// sits half way between "POL-2025-0000" and "POL-2027-0000" as a reader expects, though digits fill one byte
// each. A character the two keys share past their first difference (the "-" above), or a place where both
// texts have ended, is a set of its own and weighs (nearly) nothing. The estimate is exact for keys spread
// evenly over those sets and rough where they crowd, as a scrollbar's thumb may be.
class KeyScale {
public:
    // One component of the key: its type and, for a text, the most characters it holds.
    struct Component {
        FieldType type = FieldType::Text;
        std::size_t width = 0;
    };
    using Key = std::vector<data::positions::KeyValue>;

    KeyScale(std::vector<Component> components, const Key& first, const Key& last);

    // Where `key` stands, from 0 (at or before the first key) to 1 (at or after the last).
    double place(const Key& key) const;
    // A key at `place` (0 to 1) along the scale: at or before the rows standing there.
    Key keyAt(double place) const;

private:
    // One character of the fraction: the lowest character of its set, the set's size, and whether
    // "no character" counts below them (where the first or last key's text ends before it).
    struct Digit {
        unsigned char low = 1;
        unsigned size = 255;
        bool none = true;
        unsigned radix() const { return size + (none ? 1 : 0); }
        unsigned rank(unsigned char c) const;
        unsigned char character(unsigned rank) const;
    };

    std::string spell(const Key& key) const;
    Key read(const std::string& spelled) const;
    double fraction(const std::string& spelled) const;

    std::vector<Component> m_components;
    std::size_t m_length = 0;    // the characters a key is spelled in
    std::string m_prefix;        // the characters the first and last keys share
    std::vector<Digit> m_digits; // those after it, as far as a double's precision reaches
    double m_first = 0;
    double m_last = 0;
};

} // namespace platform::browse
