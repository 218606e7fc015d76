#pragma once

#include "platform/data/TableDef.h"
#include "platform/ui/ResourceSet.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace HUNP0 {

// What one partner lookup is: its window, the order of its list, the partners it offers and the
// columns it shows.
struct PartnerSelectSetup {
    std::string_view name;                      // "HUNP0:BRWPRO", for the log
    const platform::ui::ResourceSet* resources; // where its window definition is embedded
    std::string_view resource;                  // "HUNP0$BRWPRO"
    const platform::data::KeyDef* order;        // a key of PRO
    std::string_view locatorControl;            // the entry that positions the list
    std::size_t locatorField;                   // the PRO field it edits (Fields::PRO), a key component
    std::span<const std::size_t> columns;       // PRO fields (Fields::PRO), one per list column, in order
    std::string_view category = {};             // only the partners of this category; all when empty
};

} // namespace HUNP0
