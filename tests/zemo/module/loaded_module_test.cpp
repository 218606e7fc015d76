#include "libs/tarv/Access.h"
#include "libs/tarv/Library.h"
#include "libs/tarv/RequestGlobals.h"
#include "platform/core/ProcedureThread.h"
#include "zemo/module/Module.h"
#include "zemo/module/ProcedureTable.h"
#include "zemo/module/Procedures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using ZEMO::Module;

// The module as this program loaded it, with the real siblings and dictionary. ZEMO:INIT and
// ZEMO:KILL run once per process, so the whole story is one test.
TEST(LoadedModule, InitHandsTheOwnReporterToEveryThreadsTablesAndBothRunOnce) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zemo-loaded-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(TARV::openDatabase((folder / "zemo.sqlite").string()).ok());

    Module& module = Module::loaded();
    ASSERT_FALSE(module.initialised());
    ZEMO::ZEMO_INIT(nullptr, nullptr);

    EXPECT_EQ(&module.errors(), &module.ownErrors());
    EXPECT_EQ(module.settings().file().filename(), "ZEMO.INI");
    platform::ErrorReporter* own = &module.ownErrors();
    EXPECT_EQ(Access::POL->errors(), own);
    EXPECT_EQ(Access::PRO->errors(), own);

    // A thread started after ZEMO:INIT makes its own FileManagers; they must report too.
    platform::ErrorReporter* onNewThread = nullptr;
    auto thread = platform::ProcedureThread::start([&] { onNewThread = Access::PMQ->errors(); });
    ASSERT_TRUE(thread.ok());
    thread->join();
    EXPECT_EQ(onNewThread, own);

    platform::ErrorClass hostErrors;
    ZEMO::ZEMO_INIT(&hostErrors, nullptr);
    EXPECT_EQ(&module.errors(), &module.ownErrors()) << "a second ZEMO:INIT ran";

    ZEMO::ZEMO_KILL();
    EXPECT_EQ(TARV::database(), nullptr) << "ZEMO:KILL did not stop TARV";
    ASSERT_TRUE(TARV::openDatabase((folder / "zemo.sqlite").string()).ok());
    ZEMO::ZEMO_KILL();
    EXPECT_NE(TARV::database(), nullptr) << "a second ZEMO:KILL stopped TARV again";
    TARV::kill();
    std::filesystem::remove_all(folder);
}

// Every window procedure is in the table as a window procedure, and a name it does not export is
// not found.
TEST(LoadedModule, EveryWindowProcedureIsInTheTable) {
    const ZEMO::ProcedureTable& table = *zemo_procedure_table();
    for (const char* name :
         {"QEL010", "QEL010F", "QEL011F", "QEL015", "QEL015C", "QEL015F", "QEL020", "QEL020F", "QEL025C",
          "QEL030C", "QEL200", "QEL201F", "QEL210", "QEL210F", "QEL800", "QEL810", "QEL815", "QEL820"}) {
        const ZEMO::ProcedureRecord* procedure = table.find(name);
        ASSERT_NE(procedure, nullptr) << name;
        EXPECT_EQ(procedure->kind, ZEMO::ProcedureKind::Window) << name;
    }
    EXPECT_EQ(table.find("QEL999"), nullptr);
}

} // namespace
