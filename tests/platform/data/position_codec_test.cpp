#include "platform/data/PositionCodec.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::data;

namespace {

// A page's position slots are encoded again and again, clearing only the bytes their last use
// took: whatever a slot held before, it must end up equal to the position encoded into a fresh one.
TEST(PositionCodec, AReusedPositionEqualsAFreshOneWhateverItHeldBefore) {
    std::vector<FieldType> const keyTypes{FieldType::Text, FieldType::Text, FieldType::Long};
    struct Row {
        std::string first;
        std::string second;
        bool fits;
    };
    std::string const wide(600, 'x');
    struct Case {
        const char* name;
        std::vector<Row> rows; // encoded one after another into the same slot
    } const cases[] = {
        {"a long value, then a short one", {{wide, "b", true}, {"a", "b", true}}},
        {"a short value, then one that does not fit after writing its first part",
         {{"a", "b", true}, {"a", wide + wide, false}}},
        {"one that does not fit, then a long one", {{wide, wide, false}, {wide, "b", true}}},
        {"a long one, one that does not fit, then an empty one",
         {{"", wide, true}, {wide, wide, false}, {"", "", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position slot;
        std::size_t used = 0;
        std::int64_t id = 40;
        for (const Row& row : c.rows) {
            ++id;
            ColumnValue const values[] = {
                {false, id, 0, {}}, {false, 0, 0, row.first}, {false, 0, 0, row.second}, {false, 7, 0, {}}};
            used = positions::encode(slot, values, 2, keyTypes, used);
            Position fresh;
            (void)positions::encode(fresh, values, 2, keyTypes, 0);
            EXPECT_EQ(slot, fresh);
            EXPECT_EQ(positions::rowId(slot), std::optional<std::int64_t>(id));
            auto const held = positions::keyValues(slot, keyTypes);
            ASSERT_EQ(held.has_value(), row.fits);
            if (held) {
                EXPECT_EQ((*held)[0].text, row.first);
                EXPECT_EQ((*held)[1].text, row.second);
                EXPECT_EQ((*held)[2].integer, 7);
            }
        }
    }
}

} // namespace
