#include "libs/tarv/Catalog.h"
#include "libs/tarv/Library.h"
#include "zemo/module/Module.h"

#include <spdlog/spdlog.h>

namespace ZEMO {
namespace {

// Reaching a table needs the process database. The host normally opened it; otherwise the module
// opens the default one in its data folder, so its FileManagers exist to take the reporter.
void handOutToTables(platform::ErrorReporter* errors, const std::filesystem::path& dataFolder) {
    if (!TARV::database()) {
        if (auto opened = TARV::openDatabase(TARV::defaultDatabaseUrl(dataFolder)); !opened) {
            spdlog::error("ZEMO:INIT: {}", opened.error().text);
            if (errors)
                (void)errors->report(opened.error());
            return;
        }
    }
    for (const TARV::TableEntry& table : TARV::tables())
        table.setErrors(errors);
}

} // namespace

ModuleLinks standardLinks(const std::filesystem::path& dataFolder) {
    return {standardSiblings(),
            [dataFolder](platform::ErrorReporter* errors) { handOutToTables(errors, dataFolder); }};
}

} // namespace ZEMO
