#include "SecurityTest.h"
#include "libs/gax40/GAX40.h"
#include "libs/gax40/Tables.h"
#include "platform/data/Database.h"
#include "tests/support/Lockstep.h"

#include <algorithm>
#include <chrono>
#include <tuple>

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
    auto again = store->removeControlRule("ZEMO", "qel020", "?Insert:3 ", "VEN");
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again.value()) << "no rule was left to remove";
    EXPECT_EQ(GAX40::LEERSCC("ZEMO", "qel020", "?Delete:3", "ADM"), "2 ") << "another rule stays";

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

// Two administrators save the rules of one procedure at the same moment, over and over, each on a
// database opened apart (a connection of its own): one sets and clears the controls in one order,
// the other in the opposite order, and one of them also sets a single rule first. Saves that took
// the rules' rows in opposite orders could each wait for a row the other holds; none may fail, and
// the rules stored are those of the last save of each control.
TEST_P(ControlRules, TwoAdministratorsSavingOneProceduresRulesAtOnceBothSave) {
    std::vector<std::unique_ptr<platform::data::Database>> databases;
    std::vector<std::unique_ptr<GAX40::SecurityStore>> stores;
    for (int admin = 0; admin < 2; ++admin) {
        auto opened = platform::data::Database::open(url(), GAX40::Tables::dictionary());
        ASSERT_TRUE(opened.ok()) << opened.error().text;
        databases.push_back(std::move(opened.value()));
        stores.push_back(std::make_unique<GAX40::SecurityStore>(*databases.back()));
    }
    const std::vector<std::string> controls{"?OK", "?Cancel", "?POL:NRO_POLIZA", "?POL:CIA_SEGUROS"};

    auto const run = test_support::runInLockstep(2, 100, std::chrono::seconds(20), [&](int admin, int round) {
        // Both save the same rules, in opposite orders: even rounds set every control, odd rounds
        // clear all but the last.
        std::vector<ControlRule> rules;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            std::size_t const at = admin == 0 ? i : controls.size() - 1 - i;
            bool const cleared = round % 2 == 1 && at + 1 < controls.size();
            rules.push_back({controls[at], "VEN", cleared ? ' ' : '1', cleared ? ' ' : 'd'});
        }
        GAX40::SecurityStore& mine = *stores[static_cast<std::size_t>(admin)];
        platform::Result<void> saved;
        if (admin == 1)
            saved = mine.setControlRule("ZEMO", "qel030", {controls[0], "ADM", '2', ' '});
        if (saved)
            saved = mine.saveControlRules("ZEMO", "qel030", rules);
        return saved ? std::string() : saved.error().text;
    });
    int const rounds = run.steps;

    EXPECT_EQ(run.failures, std::vector<std::string>{});
    ASSERT_GT(rounds, 0);
    // Both saves of the last round wrote the same rules; only the last control stays set after an
    // odd round.
    bool const lastCleared = (rounds - 1) % 2 == 1;
    auto stored = store->controlRules("ZEMO", "qel030");
    ASSERT_TRUE(stored.ok()) << stored.error().text;
    std::vector<ControlRule> expected{{controls[0], "ADM", '2', ' '}};
    for (const std::string& control : controls) {
        if (!lastCleared || control == controls.back())
            expected.push_back({control, "VEN", '1', 'd'});
    }
    std::sort(expected.begin(), expected.end(), [](const ControlRule& a, const ControlRule& b) {
        return std::tie(a.control, a.group) < std::tie(b.control, b.group);
    });
    EXPECT_EQ(stored.value(), expected) << "after " << rounds << " rounds";
    EXPECT_EQ(GAX40::LEERSPR("ZEMO", "qel030"), "1");
}

ZEMO_ENGINES(ControlRules);

} // namespace
