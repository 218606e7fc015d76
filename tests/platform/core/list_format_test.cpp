/*
 * Parses the text that describes a list's columns and compares the result with tables of expected
 * columns and groups. The formats are written here in UTF-8, converted to Windows-1252 for
 * ListFormat::parse, and the headers are converted back before they are compared. One test runs
 * the formats of the module lists, one covers parts that may be left out, and one checks that
 * malformed text gives an error instead of a partial list.
 */
#include "platform/core/Cp1252.h"
#include "platform/core/ListFormat.h"

#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

constexpr auto L = Justification::Left;
constexpr auto R = Justification::Right;

// What one column of a module list must read as. Every column of these lists has a right border and
// is resizable; `centredHeader` marks a header written "C(0)", the others follow their column.
struct Column {
    // UTF-8, while the parsed header it is compared with is in Windows-1252 until converted.
    char const* header;
    int width;
    Justification justification;
    // The number in parentheses behind the justification letter, 0 when there is none.
    int indent;
    // Written without the closing @ that ends it in the format: @s4@ there is @s4 here.
    char const* picture;
    // Index into the groups of the same format, counted from 0, or -1 for a column outside any
    // brackets.
    int group = -1;
    // Set by a question mark behind the picture.
    bool flagged = false;
    bool centredHeader = false;
};

struct Group {
    char const* header;
    // Taken from the parentheses behind the closing bracket, not added up from the columns: the
    // group Localización is 121 wide although its two columns have 28 and 12.
    int width;
    // Counted from 0 over all columns of the list, so a group that starts at 1 leaves one column
    // in front of it.
    std::size_t firstColumn;
    std::size_t columnCount;
};

struct Case {
    char const* format; // UTF-8 here; the list receives it in Windows-1252
    std::vector<Column> columns;
    std::vector<Group> groups;
};

// An example from the second list: 49R(2)|M~Iniciacion~C(0)@d6.@ is a column 49 wide, right
// justified with indent 2. The bar gives it a right border and the M makes it resizable. Its
// header stands between the tildes, centred with indent 0, and its values use the picture @d6.
// with the dot included. As it stands inside the first pair of brackets, its group is 0.
std::vector<Case> const moduleLists = {
    {"29L(2)|M~AEAx~@s4@?80L(2)|M~Descripcion~@s40@",
     {{"AEAx", 29, L, 2, "@s4", -1, true}, {"Descripcion", 80, L, 2, "@s40"}},
     {}},
    {"68L(2)|M~No. Poliza~@s16@?[49R(2)|M~Iniciacion~C(0)@d6.@80R(4)|M~Vencimiento~C(0)@d6.@](127)|M~Fechas "
     "de~"
     "57L(2)|M~Corredor~@s12@80L(2)|M~Compañia de Seguros~@s12@60L(2)|M~Tipo de Poliza~@s4@",
     {{"No. Poliza", 68, L, 2, "@s16", -1, true},
      {"Iniciacion", 49, R, 2, "@d6.", 0, false, true},
      {"Vencimiento", 80, R, 4, "@d6.", 0, false, true},
      {"Corredor", 57, L, 2, "@s12"},
      {"Compañia de Seguros", 80, L, 2, "@s12"},
      {"Tipo de Poliza", 60, L, 2, "@s4"}},
     {{"Fechas de", 127, 1, 2}}},
    {"21L|M~AEAx~@s4@1020L|M~Descripcion~@s255@",
     {{"AEAx", 21, L, 0, "@s4"}, {"Descripcion", 1020, L, 0, "@s255"}},
     {}},
    {"25L(2)|M~Tipo~@s4@?80L(2)|M~Descripcion~@s40@",
     {{"Tipo", 25, L, 2, "@s4", -1, true}, {"Descripcion", 80, L, 2, "@s40"}},
     {}},
    {"68L(2)|M~No. Poliza~@s16@?80R(2)|M~Fecha de Iniciacion~C(0)@d6.@80R(4)|M~Fecha de Vencimiento~C(0)@d6.@"
     "80L(2)|M~Corredor de Seguros~@s12@80L(2)|M~Compañia de Seguros~@s12@60L(2)|M~Tipo de Poliza~@s4@",
     {{"No. Poliza", 68, L, 2, "@s16", -1, true},
      {"Fecha de Iniciacion", 80, R, 2, "@d6.", -1, false, true},
      {"Fecha de Vencimiento", 80, R, 4, "@d6.", -1, false, true},
      {"Corredor de Seguros", 80, L, 2, "@s12"},
      {"Compañia de Seguros", 80, L, 2, "@s12"},
      {"Tipo de Poliza", 60, L, 2, "@s4"}},
     {}},
    {"48L|M~Equipo~@s12@160L|M~Descripcion~@s40@32L|M~Fecha de Adquisición~@d5.@60L|M~Valor de la "
     "Máquina~@n15@",
     {{"Equipo", 48, L, 0, "@s12"},
      {"Descripcion", 160, L, 0, "@s40"},
      {"Fecha de Adquisición", 32, L, 0, "@d5."},
      {"Valor de la Máquina", 60, L, 0, "@n15"}},
     {}},
    {"55L(2)|M~Corredor de Seguros~@s12@?165L(2)|M~Razon Social~@s40@52L(2)|M~Tercero~@s12@",
     {{"Corredor de Seguros", 55, L, 2, "@s12", -1, true},
      {"Razon Social", 165, L, 2, "@s40"},
      {"Tercero", 52, L, 2, "@s12"}},
     {}},
    {"68L(2)|M~No. Poliza~@s16@54L(2)|M~Compañia de Seguros~@s12@48R(2)|M~Fecha de Iniciacion~C(0)@d6.@"
     "64R(4)|M~Fecha de Vencimiento~C(0)@d6.@80L(2)|M~Corredor de Seguros~@s12@60L(2)|M~Tipo de Poliza~@s4@",
     {{"No. Poliza", 68, L, 2, "@s16"},
      {"Compañia de Seguros", 54, L, 2, "@s12"},
      {"Fecha de Iniciacion", 48, R, 2, "@d6.", -1, false, true},
      {"Fecha de Vencimiento", 64, R, 4, "@d6.", -1, false, true},
      {"Corredor de Seguros", 80, L, 2, "@s12"},
      {"Tipo de Poliza", 60, L, 2, "@s4"}},
     {}},
    {"55L(2)|M~Compañia de Seguros~@s12@?163L(2)|M~Razon Social~@s40@52L(2)|M~Tercero~@s12@",
     {{"Compañia de Seguros", 55, L, 2, "@s12", -1, true},
      {"Razon Social", 163, L, 2, "@s40"},
      {"Tercero", 52, L, 2, "@s12"}},
     {}},
    {"68L(2)|M~No. Poliza~@s16@25L(2)|M~Tipo de Poliza~@s4@80R(2)|M~Fecha de Iniciacion~C(0)@d6.@"
     "80R(4)|M~Fecha de Vencimiento~C(0)@d6.@80L(2)|M~Corredor de Seguros~@s12@80L(2)|M~Compañia de "
     "Seguros~@s12@",
     {{"No. Poliza", 68, L, 2, "@s16"},
      {"Tipo de Poliza", 25, L, 2, "@s4"},
      {"Fecha de Iniciacion", 80, R, 2, "@d6.", -1, false, true},
      {"Fecha de Vencimiento", 80, R, 4, "@d6.", -1, false, true},
      {"Corredor de Seguros", 80, L, 2, "@s12"},
      {"Compañia de Seguros", 80, L, 2, "@s12"}},
     {}},
    {"50L(2)|M~Tipo de Poliza~@s4@?80L(2)|M~Descripcion~@s40@",
     {{"Tipo de Poliza", 50, L, 2, "@s4", -1, true}, {"Descripcion", 80, L, 2, "@s40"}},
     {}},
    {"48L|M~Equipo~@s12@131L|M~Descripción~@s40@[28L|M~Dpto~@s2@12L|M~Area~@s3@](121)|M~Localización~",
     {{"Equipo", 48, L, 0, "@s12"},
      {"Descripción", 131, L, 0, "@s40"},
      {"Dpto", 28, L, 0, "@s2", 0},
      {"Area", 12, L, 0, "@s3", 0}},
     {{"Localización", 121, 2, 2}}},
    {"64L|M~No. Poliza~@s16@40L|M~Fecha de Iniciacion~@d6.@40L|M~Fecha de Vencimiento~@d6.@"
     "48L|M~Corredor de Seguros~@s12@48L|M~Compañia de Seguros~@s12@16L|M~Tipo de Poliza~@s4@",
     {{"No. Poliza", 64, L, 0, "@s16"},
      {"Fecha de Iniciacion", 40, L, 0, "@d6."},
      {"Fecha de Vencimiento", 40, L, 0, "@d6."},
      {"Corredor de Seguros", 48, L, 0, "@s12"},
      {"Compañia de Seguros", 48, L, 0, "@s12"},
      {"Tipo de Poliza", 16, L, 0, "@s4"}},
     {}},
    {"48L|M~Equipo~@s12@160L|M~Descripcion~@s40@75L|M~Fecha de Adquisición~@d5.@60L|M~Valor de la "
     "Máquina~@n15@",
     {{"Equipo", 48, L, 0, "@s12"},
      {"Descripcion", 160, L, 0, "@s40"},
      {"Fecha de Adquisición", 75, L, 0, "@d5."},
      {"Valor de la Máquina", 60, L, 0, "@n15"}},
     {}},
};

// Calls value() without a check, so a format passed in may hold only characters that Windows-1252
// has. A failure to parse is still returned to the caller.
Result<ListFormat> parseUtf8(char const* format) {
    return ListFormat::parse(utf8ToCp1252(format).value());
}

} // namespace

TEST(ListFormat, EveryModuleListParsesToItsColumns) {
    for (auto const& expected : moduleLists) {
        // Adds the format to each failure message below, as the loop runs many lists through the
        // same checks.
        SCOPED_TRACE(expected.format);
        auto parsed = parseUtf8(expected.format);
        ASSERT_TRUE(parsed.ok()) << parsed.error().text;
        auto const& columns = parsed->columns();
        // The loop indexes both lists with the same i, so a difference in length has to stop the
        // test first.
        ASSERT_EQ(columns.size(), expected.columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            SCOPED_TRACE("column " + std::to_string(i + 1));
            Column const& want = expected.columns[i];
            ListColumn const& got = columns[i];
            EXPECT_EQ(cp1252ToUtf8(got.header), want.header);
            EXPECT_EQ(got.width, want.width);
            EXPECT_EQ(got.justification, want.justification);
            EXPECT_EQ(got.indent, want.indent);
            EXPECT_TRUE(got.rightBorder);
            EXPECT_TRUE(got.resizable);
            // A header without a letter of its own takes over both the justification and the
            // indent of its column. With C(0) it has its own, so a column with R(4) still gets a
            // header indent of 0.
            EXPECT_EQ(got.headerJustification,
                      want.centredHeader ? Justification::Center : want.justification);
            EXPECT_EQ(got.headerIndent, want.centredHeader ? 0 : want.indent);
            // Must stop the test when the picture is missing, as the next check reads through it.
            ASSERT_TRUE(got.picture.has_value());
            EXPECT_EQ(got.picture->text(), want.picture);
            EXPECT_EQ(got.flagged, want.flagged);
            EXPECT_EQ(got.group, want.group);
        }
        auto const& groups = parsed->groups();
        ASSERT_EQ(groups.size(), expected.groups.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(cp1252ToUtf8(groups[i].header), expected.groups[i].header);
            EXPECT_EQ(groups[i].width, expected.groups[i].width);
            EXPECT_EQ(groups[i].firstColumn, expected.groups[i].firstColumn);
            EXPECT_EQ(groups[i].columnCount, expected.groups[i].columnCount);
            EXPECT_TRUE(groups[i].rightBorder);
            EXPECT_TRUE(groups[i].resizable);
        }
    }
}

TEST(ListFormat, OptionalPartsAndTheirDefaults) {
    // Read from the left this gives five columns: 40D(3) with the header Importe and a picture,
    // 20C with nothing else, 10 and 11 inside the brackets, and a bare 7 at the end. The brackets
    // form one group, 30 wide, with the header Grupo centred at indent 2. No separator stands
    // between columns: the next one starts where a new number or bracket follows.
    auto parsed = parseUtf8("40D(3)~Importe~R(1)@n18.2@20C[10~A~11|~B~](30)~Grupo~C(2)7");
    ASSERT_TRUE(parsed.ok()) << parsed.error().text;
    auto const& columns = parsed->columns();
    ASSERT_EQ(columns.size(), 5u);

    EXPECT_EQ(columns[0].justification, Justification::Decimal);
    EXPECT_EQ(columns[0].indent, 3);
    EXPECT_EQ(columns[0].headerJustification, Justification::Right);
    EXPECT_EQ(columns[0].headerIndent, 1);
    EXPECT_FALSE(columns[0].rightBorder);
    EXPECT_FALSE(columns[0].resizable);
    EXPECT_EQ(columns[0].picture->decimals(), 2);

    // The letter C directly behind the width belongs to the column, whereas behind a header it
    // would justify that header.
    EXPECT_EQ(columns[1].justification, Justification::Center);
    EXPECT_EQ(columns[1].header, "");
    // A missing picture stays empty, and no default one is put in its place.
    EXPECT_FALSE(columns[1].picture.has_value());

    EXPECT_EQ(columns[2].justification, Justification::Left); // no letter: left
    // The bar works without an M behind it, so a border does not depend on the column being
    // resizable.
    EXPECT_TRUE(columns[3].rightBorder);
    EXPECT_EQ(columns[4].width, 7);
    // The closing bracket ends the membership, so a column behind the group belongs to none.
    EXPECT_EQ(columns[4].group, -1);

    ASSERT_EQ(parsed->groups().size(), 1u);
    ListGroup const& group = parsed->groups()[0];
    EXPECT_EQ(group.header, "Grupo");
    EXPECT_EQ(group.headerJustification, Justification::Center);
    EXPECT_EQ(group.headerIndent, 2);
    EXPECT_FALSE(group.rightBorder);
    // Both columns between the brackets point back to the group by its index.
    EXPECT_EQ(columns[2].group, 0);
    EXPECT_EQ(columns[3].group, 0);
}

TEST(ListFormat, RefusesMalformedFormats) {
    for (char const* format : {
             "",                 // no columns
             "L(2)~A~",          // no width
             "20L(2~A~",         // unclosed indent
             "20L~Sin cerrar",   // unclosed header
             "20L~A~@s12",       // unclosed picture
             "20L~A~@x9@",       // unknown picture
             "20L~A~~B~",        // two headers
             "20L~A~X",          // stray letter
             "[20L~A~[10L~B~]]", // nested group
             "[20L~A~",          // unclosed group
             "[](10)~Vacío~",    // empty group
             "20L~A~]",          // stray bracket
         }) {
        auto parsed = parseUtf8(format);
        ASSERT_FALSE(parsed.ok()) << format;
        EXPECT_EQ(parsed.error().category, ErrorCategory::InvalidValue);
        // The message has to say that a list format is wrong, whichever rule was broken.
        EXPECT_NE(parsed.error().text.find("formato de lista"), std::string::npos) << parsed.error().text;
    }
}
