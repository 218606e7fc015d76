// The steps with the service the module runs with, over the security tables of a real (SQLite)
// process database: the globals' padded texts reach the stored rights and rules.

#include "SecurityTest.h"
#include "libs/gax40/SecurityStore.h"
#include "libs/tarv/Library.h"
#include "zemo/security/Gax40Service.h"

#include <filesystem>
#include <unistd.h>

using namespace platform;
using namespace platform::ui;

namespace {

class Gax40ServiceTest : public fixture::SecurityTest {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() / ("zemo_security_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        auto opened = TARV::openDatabase((m_folder / "zemo.sqlite").string());
        ASSERT_TRUE(opened.ok()) << opened.error().text;
        GAX40::SecurityStore store(*TARV::database(), GAX40::PasswordCost::Interactive);
        ASSERT_TRUE(store.createTables().ok());
        ASSERT_TRUE(store.addUser("ana", "ADM", "clave de prueba").ok());
        ASSERT_TRUE(store.grant("EQUIPOS", "tst:010", GAX40::Subject::User, "ana", true, {0, 0, 0, 1}).ok());
        ASSERT_TRUE(store.setControlRule("EQUIPOS", "tst:010", {"?OK", "ADM", '1', 'D'}).ok());
        ASSERT_TRUE(store.setControlRule("EQUIPOS", "tst:010", {"?TST:NOMBRE", "OTRO", '1', ' '}).ok());
    }
    void TearDown() override {
        TARV::kill();
        std::filesystem::remove_all(m_folder);
    }

    ZEMO::Gax40Service gax40;

private:
    std::filesystem::path m_folder;
};

TEST_F(Gax40ServiceTest, StoredRightsAndRulesShapeTheWindow) {
    test_support::ScriptedRun run = start({.service = &gax40});
    auto window = run.top();
    for (const char* button : {"?Insert", "?Change", "?Delete", "?Insert:2", "?Change:2", "?Delete:2"})
        EXPECT_FALSE(window.control(button).visible) << button << ": view only";
    EXPECT_EQ(window.control("?Lista1").listActions, static_cast<std::uint8_t>(ListAction::Select));
    EXPECT_TRUE(window.control("?OK").visible);
    EXPECT_FALSE(window.control("?OK").enabled) << "the rule of the user's group";
    EXPECT_TRUE(window.control("?TST:NOMBRE").visible) << "a rule of another group";
    run.close();
    EXPECT_EQ(run.finish(), Response::Cancelled);

    trace.clear();
    test_support::ScriptedRun refused = start({.service = &gax40, .procedure = "tst:999"});
    EXPECT_EQ(refused.finish(), Response::Cancelled);
    EXPECT_FALSE(trace.tablesOpened());
}

} // namespace
