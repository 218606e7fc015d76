/*
 * Sets up the services and globals the class screens need, runs the screens and reads back what
 * they stored. SetUp() points the shared context at the fixture's own members, so procedures
 * started later use the same settings, reporter and security grants. The start functions run a
 * procedure on a thread of its own and hand back a run to drive it, while addClasses() and
 * storedRows() go through the table directly.
 */
#include "tests/support/ScreenTest.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Catalog.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/RequestGlobals.h"
#include "libs/tarv/SecurityGlobals.h"
#include "moduleResources.h"
#include "zemo/data/ListViews.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/windows/AEAxClassBrowse.h"
#include "zemo/windows/AEAxClassForm.h"

#include <cstring>

namespace screens {

void ScreenTest::SetUp() {
    TarvTest::SetUp();
    // A skip or fatal failure in the base SetUp() returns only from that function, so it has to be
    // looked for here before going on.
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(settings.Init(m_iniFolder / "ZEMO.INI").ok());
    errors.init();
    translator.Init();
    context = {&errors, &settings, &translator, &service};
    // As the module's start does: the tables report through the windows' error reporter.
    for (const TARV::TableEntry& table : TARV::tables())
        table.setErrors(&errors);

    std::strcpy(GAX::USUARIO, "ana");
    GAX::APLICACION = "EQUIPOS";
    GAX::GRUPO = "ADM";
    GAX::CNFOPCION = "3.1 Seguros";
    grant("qel020", {1, 1, 1, 0});
    grant("qel020f", {1, 1, 1, 0});
}

void ScreenTest::TearDown() {
    TarvTest::TearDown();
}

void ScreenTest::runClassForm() {
    ZEMO::enterProcedure<ZEMO::AEAxClassForm>({"QEL020F", &moduleResources(), "ZEMO$ZEMO001"},
                                              ZEMO::tableField, context);
}

void ScreenTest::runClassBrowse() {
    ZEMO::enterBrowse<ZEMO::AEAxClassBrowse>(
        {"QEL020", &moduleResources(), "ZEMO$ZEMO002", "P1$QUICKWINDOW", 1}, ZEMO::tableField, views, context,
        [this] { runClassForm(); });
}

test_support::ScriptedRun ScreenTest::startForm(platform::Request request) {
    // The globals are used inside the lambda, so the request is written and the response read on
    // the thread that runs the form.
    return user.start([this, request] {
        GlobalRequest = request;
        runClassForm();
        return GlobalResponse;
    });
}

test_support::ScriptedRun ScreenTest::startBrowse(platform::Request request) {
    return user.start([this, request] {
        GlobalRequest = request;
        runClassBrowse();
        return GlobalResponse;
    });
}

void ScreenTest::addClasses(const std::vector<std::pair<std::string, std::string>>& classes) {
    for (const auto& [code, description] : classes) {
        (void)Access::IND->primeRecord();
        test_support::setText(IND.INDICE, code);
        test_support::setText(IND.DESCRIPCION, description);
        ASSERT_EQ(Access::IND->insert(), platform::Level::Benign) << code;
    }
}

std::vector<std::string> ScreenTest::storedClasses() {
    return storedRows(Access::IND, Keys::IND::INDLLAVE, {Fields::IND::INDICE, Fields::IND::DESCRIPCION});
}

std::vector<std::string> ScreenTest::storedRows(platform::data::FileManager& table,
                                                const platform::data::KeyDef& key,
                                                std::initializer_list<std::size_t> fields) {
    platform::data::ViewManager view(table);
    // The order of the fields is the order of the texts in a row: INDICE then DESCRIPCION puts the
    // code first.
    for (std::size_t field : fields)
        view.addField(0, field);
    view.setOrder(key);
    (void)view.open();
    // Just the first page is read, with 100 as its size, so this suits tests that store no more
    // records than that.
    EXPECT_TRUE(view.firstPage(100).ok());
    std::vector<std::string> rows = tarvtest::rows(view.page());
    (void)view.close();
    return rows;
}

} // namespace screens
