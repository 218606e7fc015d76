// The documented form of a machine's location: which texts give a department and an area.
#include "zemo/data/MachineLocation.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A rejected row leaves its last three texts empty and they are never read. In the accepted rows
// the first code has two characters and the second three, capitals or digits, with one blank
// between. Blanks alone after the codes give an empty place, but a second blank before a place
// rejects the text: "05 MED   " parses and "05 MED  Planta" does not.
TEST(MachineLocation, OnlyTheDocumentedFormGivesItsParts) {
    struct Case {
        const char* text;
        bool parsed;
        const char* department;
        const char* area;
        const char* place;
    };
    const Case cases[] = {
        {"05 MED Planta norte", true, "05", "MED", "Planta norte"},
        {"05 MED", true, "05", "MED", ""},
        {"05 MED   ", true, "05", "MED", ""}, // the field's trailing blanks
        {"A1 B2C Taller 3 bis", true, "A1", "B2C", "Taller 3 bis"},
        {"Medellin", false, "", "", ""},
        {"Bogotá", false, "", "", ""},
        {"05MED Planta", false, "", "", ""},
        {"05 ME Planta", false, "", "", ""},
        {"05 MEDPlanta", false, "", "", ""},
        {"05 med Planta", false, "", "", ""}, // codes are capitals
        {"05 MED  Planta", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        auto location = ZEMO::parseMachineLocation(c.text);
        ASSERT_EQ(location.has_value(), c.parsed) << c.text;
        // A rejected text has no parts to compare, and the checks below read through the result.
        if (!location)
            continue;
        EXPECT_EQ(location->department, c.department) << c.text;
        EXPECT_EQ(location->area, c.area) << c.text;
        EXPECT_EQ(location->place, c.place) << c.text;
    }
}

} // namespace
