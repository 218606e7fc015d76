#include "SecurityTest.h"
#include "libs/gax40/GAX40.h"

namespace {

using GAX40::ControlRule;
using gax40test::SecurityTest;

using ControlRules = SecurityTest;

TEST_P(ControlRules, FlagIsZeroUntilARuleIsSetAndRulesAreReadPerGroup) {
    EXPECT_EQ(GAX40::LEERSPR("ZEMO", "qel010f"), "0");
    EXPECT_EQ(GAX40::LEERSCC("ZEMO", "qel010f", "?POL:NRO_POLIZA", "VEN"), "  ");

    ASSERT_TRUE(store->setControlRule("ZEMO", "qel010f", {"?POL:NRO_POLIZA", "VEN", '1', 'd'}).ok());
    ASSERT_TRUE(store->setControlRule("ZEMO", "qel010f", {"?OK", "VEN", '2', 'X'}).ok());
    EXPECT_EQ(GAX40::LEERSPR("ZEMO    ", "qel010f      ").substr(0, 1), "1");
    EXPECT_EQ(GAX40::LEERSPR("ZEMO", "qel015f"), "0");

    struct Case {
        const char* control;
        const char* group;
        const char* rule;
    };
    const Case cases[] = {
        {"?POL:NRO_POLIZA", "VEN", "1d"},
        {"?POL:NRO_POLIZA", "VEN ", "1d"}, // GAX::GRUPO comes padded
        {"?OK", "VEN", "2X"},
        {"?POL:NRO_POLIZA", "ADM", "  "}, // another group has no rule
        {"?Cancel", "VEN", "  "},         // a control without a rule
        {"?pol:nro_poliza", "VEN", "  "}, // names compare exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.group);
        EXPECT_EQ(GAX40::LEERSCC("ZEMO", "qel010f", c.control, c.group), c.rule);
    }
}

TEST_P(ControlRules, RulesAreReplacedListedAndRemoved) {
    ASSERT_TRUE(store->setControlRule("ZEMO", "qel020", {"?Insert:3", "VEN", '1', ' '}).ok());
    ASSERT_TRUE(store->setControlRule("ZEMO", "qel020", {"?Insert:3", "VEN", '1', 'D'}).ok());
    ASSERT_TRUE(store->setControlRule("ZEMO", "qel020", {"?Delete:3", "ADM", '2', ' '}).ok());
    auto rules = store->controlRules("ZEMO", "qel020");
    ASSERT_TRUE(rules.ok());
    EXPECT_EQ(rules.value(),
              (std::vector<ControlRule>{{"?Delete:3", "ADM", '2', ' '}, {"?Insert:3", "VEN", '1', 'D'}}));

    auto removed = store->removeControlRule("ZEMO", "qel020", "?Insert:3", "VEN");
    ASSERT_TRUE(removed.ok());
    EXPECT_TRUE(removed.value());
    EXPECT_EQ(GAX40::LEERSCC("ZEMO", "qel020", "?Insert:3", "VEN"), "  ");

    ASSERT_TRUE(store->setControlFlag("ZEMO", "qel020", '0').ok());
    EXPECT_EQ(GAX40::LEERSPR("ZEMO", "qel020"), "0");
}

TEST_P(ControlRules, SavingSeveralRulesWritesAllOrNone) {
    const std::vector<ControlRule> broken{{"?OK", "VEN", '1', ' '}, {std::string(42, 'c'), "VEN", '1', ' '}};
    EXPECT_FALSE(store->saveControlRules("ZEMO", "qel015f", broken).ok());
    EXPECT_EQ(GAX40::LEERSCC("ZEMO", "qel015f", "?OK", "VEN"), "  ");
    EXPECT_EQ(GAX40::LEERSPR("ZEMO", "qel015f"), "0");

    ASSERT_TRUE(store->setControlRule("ZEMO", "qel015f", {"?Cancel", "VEN", '1', 'd'}).ok());
    const std::vector<ControlRule> edited{{"?OK", "VEN", '1', ' '}, {"?Cancel", "VEN", ' ', ' '}};
    ASSERT_TRUE(store->saveControlRules("ZEMO", "qel015f", edited).ok());
    EXPECT_EQ(GAX40::LEERSCC("ZEMO", "qel015f", "?OK", "VEN"), "1 ");
    EXPECT_EQ(GAX40::LEERSCC("ZEMO", "qel015f", "?Cancel", "VEN"), "  ") << "a blank rule is removed";
    EXPECT_EQ(GAX40::LEERSPR("ZEMO", "qel015f"), "1");
}

TEST_P(ControlRules, SheetsAreKeptPerApplicationModuleAndProcedure) {
    auto none = store->sheet("ZEMO", "ZEMO", "qel010");
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value());
    ASSERT_TRUE(store->setSheet("ZEMO", "ZEMO", "qel010", "P\xF3lizas: alta y baja.").ok());
    ASSERT_TRUE(store->setSheet("ZEMO", "ZEMO", "qel010", "P\xF3lizas de seguros.").ok());
    auto sheet = store->sheet("ZEMO", "ZEMO", "qel010");
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.value(), std::optional<std::string>("P\xF3lizas de seguros."));
    EXPECT_FALSE(store->sheet("ZEMO", "OTRO", "qel010").value());
    EXPECT_EQ(store->setSheet("ZEMO", "ZEMO", "qel010", std::string(8001, 'x')).error().category,
              platform::ErrorCategory::InvalidValue);
}

ZEMO_ENGINES(ControlRules);

} // namespace
