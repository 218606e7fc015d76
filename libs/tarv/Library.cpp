/*
 * Opens, shares and drops the process database, kept in ProcessState beside the error reporters
 * and settings. init opens the default database only when openDatabase has not already stored one;
 * kill clears all three, so a later init opens the database again.
 */
#include "libs/tarv/Library.h"

#include "libs/tarv/Catalog.h"
#include "libs/tarv/ProcessState.h"
#include "libs/tarv/SecurityGlobals.h"
#include "libs/tarv/Tables.h"
#include "libs/tarv/ThreadTables.h"
#include "platform/core/Cp1252.h"

#include <cstring>
#include <utility>

namespace TARV {

platform::Result<void> openDatabase(const std::string& url) {
    auto opened = platform::data::Database::open(url, Tables::dictionary());
    // A failed open returns before setDatabase, so the database already in use stays in place.
    if (!opened)
        return opened.error();
    // Every change is recorded under the signed-on user.
    opened.value()->setAuditUser([] {
        // USUARIO is read when the callback runs, so a sign-on after opening counts; strnlen stops
        // at its 33 bytes if no zero is found.
        return platform::cp1252ToUtf8(
            std::string_view(GAX::USUARIO, strnlen(GAX::USUARIO, sizeof GAX::USUARIO)));
    });
    ProcessState::instance().setDatabase(
        std::shared_ptr<platform::data::Database>(std::move(opened.value())));
    return {};
}

std::string defaultDatabaseUrl(const std::filesystem::path& dataFolder) {
    return platform::data::Database::chooseUrl({}, (dataFolder / "zemo.sqlite").string());
}

std::shared_ptr<platform::data::Database> database() {
    return ProcessState::instance().database();
}

platform::Result<void> init(platform::ErrorReporter* errors, platform::INIClass* settings) {
    ProcessState& state = ProcessState::instance();
    state.setSettings(settings);
    if (!state.database()) {
        if (auto opened = openDatabase(defaultDatabaseUrl(".")); !opened)
            return opened;
    }
    // A null reporter leaves those already set unchanged.
    if (errors) {
        for (const TableEntry& entry : tables())
            entry.setErrors(errors);
    }
    return {};
}

void kill() {
    ProcessState& state = ProcessState::instance();
    for (const TableEntry& entry : tables())
        state.setErrors(entry.id, nullptr);
    state.setSettings(nullptr);
    // This thread's tables go first, so that setDatabase(nullptr) can drop the last reference when
    // no other thread holds one.
    ThreadTables::release();
    state.setDatabase(nullptr);
}

platform::INIClass* settings() {
    return ProcessState::instance().settings();
}

} // namespace TARV
