// Window definitions: numbering, binding and the refusal of broken definitions.

#include "TestWindow.h"
#include "platform/ui/ResourceSet.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDefinition.h"
#include "testResources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
using testing::HasSubstr;

namespace {

// Numbers identify controls when events are posted and when parents are named, so their order
// matters. Tabs and prompts are counted too. In an ordinary window the control at index i has
// number i + 1.
TEST(WindowDefinition, NumbersControlsInDefinitionOrderAndMenuItemsNegative) {
    auto quick = testResources().window("TEST$TEST001", "P1$QUICKWINDOW");
    ASSERT_TRUE(quick) << quick.error().text;
    std::vector<std::pair<int, std::string>> numbered;
    for (const Control& control : quick->controls)
        numbered.emplace_back(control.number, control.name);
    const std::vector<std::pair<int, std::string>> expected{
        {1, "?CURRENTTAB"}, {2, "?TAB1"},        {3, "?TST:CODIGO:PROMPT"}, {4, "?TST:CODIGO"},
        {5, "?TST:FECHA"},  {6, "?TST:IMPORTE"}, {7, "?TST:NOTAS"},         {8, "?TAB2"},
        {9, "?TST:OTRO"},   {10, "?Lista"},      {11, "?Oculto"},           {12, "?Deshabilitado"},
        {13, "?Anidar"},    {14, "?Preguntar"},  {15, "?Diferir"},          {16, "?OK"},
        {17, "?Cancel"},    {18, "?Salir"}};
    EXPECT_EQ(numbered, expected);
    // Index 8 holds control number 9, and parent holds a number rather than an index: 8 is
    // "?TAB2".
    EXPECT_EQ(quick->controls[8].parent, 8) << "?TST:OTRO lies on ?TAB2";
    // The literal is split because a hex escape takes in as many hex digits as follow, and the "d"
    // of "digo" is one.
    EXPECT_EQ(quick->controls[2].text, "C\xf3"
                                       "digo :")
        << "texts are Windows-1252";
    EXPECT_EQ(quick->controls[17].action, StandardAction::Close);

    auto frame = testResources().window("TEST$TEST001", "P1$APPFRAME");
    ASSERT_TRUE(frame) << frame.error().text;
    EXPECT_TRUE(frame->frame);
    std::vector<std::pair<int, std::string>> menu;
    for (const Control& control : frame->controls)
        menu.emplace_back(control.number, control.name);
    // Menu items count downwards from -1, so index 1 is item -2. "?IMPRIMIR" keeps its place at
    // the end of the list although its parent is the first menu.
    EXPECT_EQ(menu, (std::vector<std::pair<int, std::string>>{{-1, "?FILEMENU"},
                                                              {-2, "?ABRIR"},
                                                              {-3, "?EXIT"},
                                                              {-4, "?AYUDA"},
                                                              {-5, "?HELPINDEX"},
                                                              {-6, "?IMPRIMIR"}}));
    EXPECT_EQ(frame->controls[1].parent, -1);
    EXPECT_EQ(frame->controls[5].parent, -1) << "placed in the first menu, numbered after the last item";
    EXPECT_EQ(frame->controls[5].action, StandardAction::Print);
}

TEST(WindowDefinition, OpeningBindsEntriesToTheirFieldsAndParsesListFormats) {
    auto definition = testResources().window("TEST$TEST001", "P1$QUICKWINDOW");
    ASSERT_TRUE(definition);
    auto window = Window::open(std::move(definition).value(), fixture::bindTestField);
    ASSERT_TRUE(window) << window.error().text;
    // Names are turned into numbers first, and the control is then looked up by number.
    const Control* code = (*window)->control((*window)->number("?TST:CODIGO"));
    ASSERT_NE(code, nullptr);
    // This compares addresses, not contents. It holds because the window was opened on this
    // thread, so both sides mean this thread's record.
    EXPECT_EQ(code->field.address, fixture::testRecord().CODIGO);
    const Control* list = (*window)->control((*window)->number("?Lista"));
    ASSERT_TRUE(list->columns);
    EXPECT_EQ(list->columns->columns().size(), 1u);

    // The definition is the same one that opened above, but this binder knows no field. Opening
    // must fail and name the field instead of giving a window with unbound entries.
    auto unbound = Window::open(testResources().window("TEST$TEST001", "P1$QUICKWINDOW").value(),
                                [](std::string_view) { return FieldRef{}; });
    ASSERT_FALSE(unbound);
    EXPECT_THAT(unbound.error().text, HasSubstr("TST:CODIGO"));
}

// Each definition has one flaw, and the error must contain a fragment that points to it. The
// window asked for is always "W", which is why a document holding just "X" is refused.
TEST(WindowDefinition, RefusesBrokenDefinitions) {
    struct Case {
        const char* json;
        const char* reason;
    };
    for (
        const Case& c : {
            // In the caption case the euro sign exists in Windows-1252 and the snowman does not,
            // so the message has to show the snowman. In the last case the item is placed in a
            // menu that comes after it; a reference may only go back to an earlier control.
            Case{"not json", "no es JSON"},
            Case{R"({"windows":[{"name":"W","controls":[{"kind":"knob"}]}]})", "desconocido"},
            Case{
                R"({"windows":[{"name":"W","controls":[{"kind":"button","name":"?A"},{"kind":"button","name":"?A"}]}]})",
                "repetido"},
            Case{R"({"windows":[{"name":"W","caption":"€ ok, ☃ no"}]})", "☃"},
            Case{R"({"windows":[{"name":"W","caption":7}]})", "no es un texto"},
            Case{R"({"windows":[{"name":"W","controls":[{"kind":"button","at":["a",1,2,3]}]}]})", "W"},
            Case{R"({"windows":[{"name":"X"}]})", "no contiene la ventana W"},
            Case{
                R"({"windows":[{"name":"W","menu":[{"kind":"item","in":"?LATER"},{"kind":"menu","name":"?LATER"}]}]})",
                "no nombra un control anterior"},
        }) {
        SCOPED_TRACE(c.json);
        auto parsed = WindowDefinition::parse(c.json, "W");
        ASSERT_FALSE(parsed);
        EXPECT_THAT(parsed.error().text, HasSubstr(c.reason));
    }
    // A resource that does not exist gives an empty result that the caller can test.
    EXPECT_FALSE(testResources().find("TEST$MISSING"));
}

} // namespace
