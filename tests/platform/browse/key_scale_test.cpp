/*
 * Checks a scale that turns a key into its place between a first and a last key, from 0 to 1, and
 * a place back into a key. Small helpers build the keys and constants describe their components;
 * each scale is made from such a description and two end keys of the same shape. One test compares
 * single places with values worked out by hand, and the other checks order, even spread and the
 * way back over a generated set of keys.
 */
#include "platform/browse/KeyScale.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::FieldType;
using platform::browse::KeyScale;
using Key = KeyScale::Key;

namespace {

// Builds a key of one component and sets only the member its field type uses; the number and real
// helpers do the same for theirs.
Key text(std::string value) {
    Key key(1);
    key[0].text = std::move(value);
    return key;
}

// Serves dates as well as numbers: a date is passed as its year, month and day written as one
// integer, such as 20250701.
Key number(std::int64_t value) {
    Key key(1);
    key[0].integer = value;
    return key;
}

Key real(double value) {
    Key key(1);
    key[0].real = value;
    return key;
}

// A broker code and a policy number, as the policies by broker are ordered.
Key brokerPolicy(std::string broker, std::string policy) {
    // The parts stand in the order of the scale's components, broker first, since the broker
    // decides the order and the policy only divides keys of one broker.
    Key key(2);
    key[0].text = std::move(broker);
    key[1].text = std::move(policy);
    return key;
}

// A scale's description must fit the keys given to it: this one and byBroker take text parts,
// expiry an integer and amount a real.
const std::vector<KeyScale::Component> policyNumber{{FieldType::Text, 20}};
const std::vector<KeyScale::Component> expiry{{FieldType::Date, 0}};
const std::vector<KeyScale::Component> amount{{FieldType::Real, 0}};
const std::vector<KeyScale::Component> byBroker{{FieldType::Text, 10}, {FieldType::Text, 20}};

} // namespace

TEST(KeyScaleTest, PlacesAKeyWhereAReaderExpectsIt) {
    struct Case {
        const char* what;
        std::vector<KeyScale::Component> components;
        Key first, last, key;
        // From 0 to 1, or negative when only the order can be expected and not an exact place.
        double place;
    };
    // "POL-2025-5000" lies halfway through the first of two years, hence 0.25, and M is 12 letters
    // after A out of 25. Where a text may end, the end counts as a step before A, so from "B" to
    // "BZ" there are 26 steps and "BM" is the 13th. Dates are placed by their written number: 600
    // of 1130, about 0.531, while counting days would give about 0.497. Keys outside the range are
    // held at 0 or 1, and equal ends give 0, not a division by zero.
    const std::vector<Case> cases{
        {"the middle year", policyNumber, text("POL-2025-0000"), text("POL-2027-0000"), text("POL-2026-0000"),
         0.5},
        {"half a year in", policyNumber, text("POL-2025-0000"), text("POL-2027-0000"), text("POL-2025-5000"),
         0.25},
        {"the first key", policyNumber, text("POL-2025-0000"), text("POL-2027-0000"), text("POL-2025-0000"),
         0},
        {"the last key", policyNumber, text("POL-2025-0000"), text("POL-2027-0000"), text("POL-2027-0000"),
         1},
        {"before the first", policyNumber, text("POL-2025-0000"), text("POL-2027-0000"), text("ABC"), 0},
        {"after the last", policyNumber, text("POL-2025-0000"), text("POL-2027-0000"), text("POL-2030"), 1},
        {"letters", policyNumber, text("A"), text("Z"), text("M"), 12.0 / 25},
        {"a shorter text", policyNumber, text("B"), text("BZ"), text("BM"), 13.0 / 26},
        {"dates by their days of a year", expiry, number(20250101), number(20251231), number(20250701),
         (20250701.0 - 20250101) / (20251231 - 20250101)},
        {"negative numbers", expiry, number(-500), number(500), number(0), 0.5},
        {"reals", amount, real(-1.0), real(1.0), real(-0.5), -1},
        {"the same broker's policies", byBroker, brokerPolicy("C01", "POL-1000"),
         brokerPolicy("C03", "POL-1000"), brokerPolicy("C02", "POL-1000"), 0.5},
        {"one key only", policyNumber, text("X"), text("X"), text("X"), 0},
    };
    for (const Case& c : cases) {
        KeyScale const scale(c.components, c.first, c.last);
        double const place = scale.place(c.key);
        if (c.place < 0) { // only the order is known: strictly inside
            EXPECT_GT(place, 0) << c.what;
            EXPECT_LT(place, 0.5) << c.what;
        } else {
            // The tolerance leaves room for rounding but still tells a date placed by its number
            // from one placed by counted days.
            EXPECT_NEAR(place, c.place, 1e-3) << c.what;
        }
    }
}

TEST(KeyScaleTest, KeysInOrderHavePlacesInOrderAndAPlaceGivesAKeyThere) {
    // Policy numbers over three years under brokers of a letter and two digits, as the generated
    // data and the demo's look; the brokers' policies interleave.
    std::vector<Key> keys;
    for (int year = 2025; year <= 2027; ++year) {
        // Steps of 37 give 271 serials a year, 813 keys in all. As 37 and 40 share no factor, all
        // forty brokers from C00 to C39 occur, each with policies spread over the years.
        for (int serial = 0; serial < 10000; serial += 37) {
            // Adding 100 and dropping the first digit pads with zeros: 7 becomes 107 and then
            // "07". The serial below is padded to four digits in the same way.
            std::string const broker = "C" + std::to_string(100 + serial % 40).substr(1);
            keys.push_back(brokerPolicy(broker, "POL-" + std::to_string(year) + "-" +
                                                    std::to_string(10000 + serial).substr(1)));
        }
    }
    auto const order = [](const Key& a, const Key& b) {
        return a[0].text != b[0].text ? a[0].text < b[0].text : a[1].text < b[1].text;
    };
    // The keys were made in policy order, and the scale's ends and the rising places below both
    // need them sorted by broker first.
    std::sort(keys.begin(), keys.end(), order);
    KeyScale const scale(byBroker, keys.front(), keys.back());
    double previous = 0;
    for (const Key& key : keys) {
        double const place = scale.place(key);
        // Equal places are allowed, since two close keys may differ by less than a double can
        // hold, but a later key must never come before an earlier one.
        EXPECT_GE(place, previous) << key[0].text << " " << key[1].text;
        previous = place;
    }
    EXPECT_EQ(previous, 1);
    // Evenly spread keys: the place of a row is near its share of the rows before it (one broker's
    // band wide at most, as a broker's policies differ further on).
    auto const share = [](std::size_t i, std::size_t all) {
        return static_cast<double>(i) / static_cast<double>(all - 1);
    };
    // With 813 keys the step is 116, which samples both the first key and the last, index 812.
    for (std::size_t i = 0; i < keys.size(); i += keys.size() / 7)
        EXPECT_NEAR(scale.place(keys[i]), share(i, keys.size()), 1.0 / 40) << keys[i][0].text;
    std::vector<Key> numbers;
    // Takes the policy numbers alone, which must be sorted again because they were ordered by
    // broker. Without the brokers' bands the spread is more even, so a tighter tolerance holds.
    for (const Key& key : keys)
        numbers.push_back(text(key[1].text));
    std::sort(numbers.begin(), numbers.end(),
              [](const Key& a, const Key& b) { return a[0].text < b[0].text; });
    KeyScale const byNumber(policyNumber, numbers.front(), numbers.back());
    for (std::size_t i = 0; i < numbers.size(); i += numbers.size() / 7)
        EXPECT_NEAR(byNumber.place(numbers[i]), share(i, numbers.size()), 0.01) << numbers[i][0].text;
    // A key made for a place stands at that place, and between the first and last keys.
    for (double place : {0.0, 0.1, 0.333, 0.5, 0.9, 1.0}) {
        // Goes from place to key and back. Only the broker part is compared with the end keys, as
        // it comes first in the order.
        Key const made = scale.keyAt(place);
        EXPECT_NEAR(scale.place(made), place, 1e-6) << place;
        EXPECT_LE(keys.front()[0].text, made[0].text) << place;
        EXPECT_GE(keys.back()[0].text, made[0].text) << place;
    }
    KeyScale const dates(expiry, number(20250101), number(20271231));
    // The middle is 20260666, which is no calendar day: the key made for a place is a position in
    // the order and need not be a real date.
    EXPECT_NEAR(static_cast<double>(dates.keyAt(0.5)[0].integer), (20250101.0 + 20271231.0) / 2, 2);
    KeyScale const reals(amount, real(-1.0), real(1.0));
    // For reals the ends must come back almost exactly, while between them only the order is
    // checked, as with the place of -0.5 above.
    EXPECT_NEAR(reals.keyAt(0)[0].real, -1.0, 1e-9);
    EXPECT_NEAR(reals.keyAt(1)[0].real, 1.0, 1e-9);
    EXPECT_LT(reals.keyAt(0.25)[0].real, reals.keyAt(0.75)[0].real);
}
