#pragma once

#include "platform/data/TableDef.h"

#include <cstddef>

namespace TARV {

// Names one key of a table where a `const KeyDef&` is wanted (`Access::POL->fetch(Keys::POL::POLLLAVE)`).
// It holds the table and the key's place, so it can be a constant even though the table's keys are
// built when the library loads.
struct KeyRef {
    const platform::data::TableDef* table = nullptr;
    std::size_t index = 0;

    const platform::data::KeyDef& get() const { return table->keys[index]; }
    operator const platform::data::KeyDef&() const { return get(); }
};

} // namespace TARV
