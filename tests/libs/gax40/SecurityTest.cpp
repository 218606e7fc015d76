/*
 * Opens the process database on the test's own database, puts a SecurityStore over it and blanks
 * the security globals; TearDown undoes this.
 */
#include "SecurityTest.h"

#include "libs/tarv/Library.h"
#include "libs/tarv/SecurityGlobals.h"

namespace gax40test {

void clearGlobals() {
    GAX::USUARIO[0] = '\0';
    GAX::APLICACION = std::string_view();
    GAX::GRUPO = std::string_view();
    GAX::PROCESO = std::string_view();
    GAX::CNFOPCION = std::string_view();
    GAX::A_ADI = GAX::A_MOD = GAX::A_BOR = GAX::A_VERONLY = 0;
}

void SecurityTest::SetUp() {
    EngineTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that call, so it is checked
    // here.
    if (IsSkipped() || HasFatalFailure())
        return;
    auto opened = TARV::openDatabase(url());
    ASSERT_TRUE(opened.ok()) << opened.error().text;
    store = std::make_unique<GAX40::SecurityStore>(*TARV::database(), GAX40::PasswordCost::Interactive);
    auto created = store->createTables();
    ASSERT_TRUE(created.ok()) << created.error().text;
    clearGlobals();
}

void SecurityTest::TearDown() {
    // The store works on the process database, so it goes before TARV::kill.
    store.reset();
    TARV::kill();
    clearGlobals();
    EngineTest::TearDown();
}

} // namespace gax40test
