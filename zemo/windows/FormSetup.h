#pragma once

#include "libs/tarv/TableId.h"
#include "zemo/data/TableUse.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace ZEMO {

// The texts that tell the user what a form is doing, by request, and where the form shows them:
// in the caption (section 0) or in that section of the status bar.
struct ActionMessages {
    std::string_view view;
    std::string_view insert;
    std::string_view change;
    std::size_t statusSection = 0;
};

// What one update form is: everything the family needs to run it.
struct FormSetup {
    std::string_view procedure;                     // "qel020f": error reporter, security and settings name
    std::string_view firstField;                    // the control that gets the focus first
    TARV::TableId updateFile;                       // the table the form writes
    TARV::TableId primary;                          // the relation of the record it edits
    std::span<const TableUse> tables = {};          // opened at initialisation, closed at closing
    std::span<const TARV::TableId> usedFiles = {};  // declared in use, read through their files
    std::span<const std::string_view> secured = {}; // entries and buttons, in window order
    ActionMessages messages;
    std::string_view okControl = "?OK";
    std::string_view cancelControl = "?Cancel";
};

} // namespace ZEMO
