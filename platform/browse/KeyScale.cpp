/*
 * Estimates how far along a list a key lies by turning keys into strings and strings into
 * fractions. The constructor spells the first and last keys, cuts their common start into m_prefix
 * and picks a digit set for each character it keeps after that. place() then runs a key through
 * spell() and fraction(), while keyAt() goes the other way, building a string digit by digit for
 * read(). Both directions rely on the same components, prefix and digits, which stay unchanged
 * after construction.
 */
#include "platform/browse/KeyScale.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::browse {

namespace {

constexpr std::size_t numberDigits = 20; // the decimal digits of a 64-bit number
constexpr std::uint64_t signBit = std::uint64_t{1} << 63;
// The fraction stops where a double no longer tells its digits apart.
constexpr double precision = 9007199254740992.0; // 2^53

// A number's bits as an unsigned number that sorts as the numbers do.
std::uint64_t ordered(FieldType type, const data::positions::KeyValue& value) {
    // Flipping the sign bit moves the negatives below the positives: -1 becomes 2^63 - 1 and 0
    // becomes 2^63.
    if (type != FieldType::Real)
        return static_cast<std::uint64_t>(value.integer) ^ signBit;
    auto const bits = std::bit_cast<std::uint64_t>(value.real);
    // The bits of a negative double grow as its value falls, so all are inverted; a positive one
    // only needs the top bit set to sort above the negatives.
    return (bits & signBit) != 0 ? ~bits : bits | signBit;
}

void unorder(FieldType type, std::uint64_t bits, data::positions::KeyValue& value) {
    if (type != FieldType::Real) {
        value.integer = static_cast<std::int64_t>(bits ^ signBit);
        return;
    }
    value.real = std::bit_cast<double>((bits & signBit) != 0 ? bits & ~signBit : ~bits);
    // Digits made up by keyAt() can form a bit pattern that is not a number and has no place in an
    // order, so it is read as 0.
    if (std::isnan(value.real))
        value.real = 0;
}

} // namespace

unsigned KeyScale::Digit::rank(unsigned char c) const {
    if (c == 0)
        return 0;
    // A character outside the set counts as the nearest end of it: among the digits 'A' ranks 9,
    // or 10 when "no character" takes rank 0.
    return std::clamp<unsigned>(c, low, low + size - 1) - low + (none ? 1 : 0);
}

unsigned char KeyScale::Digit::character(unsigned rank) const {
    if (none && rank == 0)
        return 0;
    return static_cast<unsigned char>(low + rank - (none ? 1 : 0));
}

KeyScale::KeyScale(std::vector<Component> components, const Key& first, const Key& last)
    : m_components(std::move(components)) {
    std::string const from = spell(first);
    std::string const to = spell(last);
    // spell() gives each component a fixed width, so both strings are equally long and one index
    // serves for both.
    std::size_t const shared = static_cast<std::size_t>(
        std::mismatch(from.begin(), from.end(), to.begin(), to.end()).first - from.begin());
    m_prefix = from.substr(0, shared);
    static constexpr Digit sets[] = {{'0', 10}, {'A', 26}, {'a', 26}, {1, 255}};
    double reach = 1;
    // Stops while another digit still fits the precision: fourteen digits of radix 10, or six of
    // radix 256.
    for (std::size_t at = shared; at < from.size() && reach * 256 <= precision; ++at) {
        auto const a = static_cast<unsigned char>(from[at]);
        auto const b = static_cast<unsigned char>(to[at]);
        auto const holds = [](const Digit& set, unsigned char c) {
            return c == 0 || (c >= set.low && c < set.low + set.size);
        };
        // The last set holds every byte but zero, and zero passes for any set, so the search
        // always finds one.
        Digit set = *std::find_if(std::begin(sets), std::end(sets),
                                  [&](const Digit& s) { return holds(s, a) && holds(s, b); });
        if (a == b && set.size == 255) // a separator both keys hold, or both texts have ended
            set = {a == 0 ? static_cast<unsigned char>(1) : a, 1};
        set.none = a == 0 || b == 0;
        m_digits.push_back(set);
        reach *= set.radix();
    }
    m_length = from.size();
    // fraction() reads m_prefix and m_digits, so the two ends can be measured only once both are
    // complete.
    m_first = fraction(from);
    m_last = fraction(to);
}

std::string KeyScale::spell(const Key& key) const {
    std::string spelled;
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        const Component& component = m_components[i];
        // A component the key lacks is spelled from a default value, which keeps the string at its
        // full length.
        data::positions::KeyValue const value = i < key.size() ? key[i] : data::positions::KeyValue{};
        if (component.type == FieldType::Text) {
            std::string text = value.text.substr(0, component.width);
            text.resize(component.width, '\0');
            spelled += text;
            continue;
        }
        std::string digits(numberDigits, '0');
        std::uint64_t bits = ordered(component.type, value);
        for (std::size_t d = numberDigits; d-- > 0 && bits != 0; bits /= 10)
            digits[d] = static_cast<char>('0' + bits % 10);
        spelled += digits;
    }
    return spelled;
}

KeyScale::Key KeyScale::read(const std::string& spelled) const {
    Key key(m_components.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        const Component& component = m_components[i];
        if (component.type == FieldType::Text) {
            std::string text = spelled.substr(at, component.width);
            // find() gives npos when the text fills its width, and min() turns that into the whole
            // length.
            text.resize(std::min(text.size(), text.find('\0')));
            key[i].text = std::move(text);
            at += component.width;
            continue;
        }
        // Twenty digits may spell more than 64 bits hold: such a number stands at the top.
        std::uint64_t bits = 0;
        for (std::size_t d = 0; d < numberDigits; ++d) {
            char const c = at + d < spelled.size() ? spelled[at + d] : '0';
            unsigned const digit = c >= '0' && c <= '9' ? static_cast<unsigned>(c - '0') : 0;
            // Tested before multiplying, which would wrap: after 1844674407370955161 a digit of 5
            // still fits, a 6 does not.
            if (bits > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
                bits = std::numeric_limits<std::uint64_t>::max();
                break;
            }
            bits = bits * 10 + digit;
        }
        unorder(component.type, bits, key[i]);
        at += numberDigits;
    }
    return key;
}

double KeyScale::fraction(const std::string& spelled) const {
    // A key without the shared prefix lies outside both ends; -1 and 2 are beyond any fraction, so
    // place() clamps them to 0 and 1.
    if (int const side = spelled.compare(0, m_prefix.size(), m_prefix); side != 0)
        return side < 0 ? -1 : 2;
    double value = 0;
    double scale = 1;
    for (std::size_t d = 0; d < m_digits.size(); ++d) {
        std::size_t const at = m_prefix.size() + d;
        // Each digit weighs one radix less than the one before: ranks 2 and 5 in radix 10 give 0.2
        // + 0.05 = 0.25.
        scale /= m_digits[d].radix();
        if (at < spelled.size())
            value += m_digits[d].rank(static_cast<unsigned char>(spelled[at])) * scale;
    }
    return value;
}

double KeyScale::place(const Key& key) const {
    // Identical ends would divide by zero and reversed ends leave no span, so every key then
    // stands at 0.
    if (m_last <= m_first)
        return 0;
    return std::clamp((fraction(spell(key)) - m_first) / (m_last - m_first), 0.0, 1.0);
}

KeyScale::Key KeyScale::keyAt(double place) const {
    double rest = m_first + std::clamp(place, 0.0, 1.0) * (m_last - m_first);
    std::string spelled = m_prefix;
    for (const Digit& digit : m_digits) {
        // Brings the next digit before the point: 0.25 in radix 10 gives 2, and the rest 0.5 then
        // gives 5. The clamp keeps a rest rounded up to 1 from naming a rank beyond the set.
        rest *= digit.radix();
        double const whole = std::clamp(std::floor(rest), 0.0, static_cast<double>(digit.radix() - 1));
        rest -= whole;
        spelled += static_cast<char>(digit.character(static_cast<unsigned>(whole)));
    }
    // The places after the last digit become zero bytes, which end a text and which read() takes
    // as '0' in a number.
    spelled.resize(m_length, '\0');
    return read(spelled);
}

} // namespace platform::browse
