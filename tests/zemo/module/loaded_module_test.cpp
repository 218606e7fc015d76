#include "libs/tarv/Access.h"
#include "libs/tarv/Library.h"
#include "libs/tarv/RequestGlobals.h"
#include "platform/core/ProcedureThread.h"
#include "zemo/module/Module.h"
#include "zemo/module/NotYetBuilt.h"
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

// Every window procedure is in the table, and one whose window is still to come opens nothing and
// answers cancelled. The stub is called by itself, since the procedures it stands in for get built
// one after the other.
TEST(LoadedModule, ProceduresNotYetBuiltLeaveTheResponseCancelled) {
    const ZEMO::ProcedureTable& table = *zemo_procedure_table();
    const ZEMO::ProcedureRecord* browse = table.find("QEL800");
    ASSERT_NE(browse, nullptr);
    ASSERT_EQ(browse->kind, ZEMO::ProcedureKind::Window);
    GlobalResponse = platform::Response::Completed;
    ZEMO::notYetBuilt("QEL800");
    EXPECT_EQ(GlobalResponse, platform::Response::Cancelled);
    EXPECT_EQ(table.find("QEL999"), nullptr);
}

} // namespace
