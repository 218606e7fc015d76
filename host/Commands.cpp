/*
 * Implements the program's commands that list or check the module, fill the database with demo
 * data, and import or export a table as CSV. Those that work on data call DataOptions::prepare()
 * first, since the table library works on the database it opens. Each step returns a
 * platform::Result, and the first failure is printed on standard error and becomes status 1.
 */
#include "host/Commands.h"

#include "host/ModuleLibrary.h"
#include "libs/tarv/Catalog.h"
#include "libs/tarv/CsvExport.h"
#include "libs/tarv/CsvImport.h"
#include "libs/tarv/DemoData.h"
#include "platform/services/ErrorClass.h"
#include "platform/services/INIClass.h"
#include "platform/services/TranslationTables.h"
#include "platform/services/TranslatorClass.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <system_error>

namespace host {
namespace {

int fail(const platform::Error& error) {
    std::cerr << "zemo: " << error.text << '\n';
    return 1;
}

// Turns the catalogue's null for an unknown table into an error, so callers can use the pointer of
// a successful result without testing it.
platform::Result<const TARV::TableEntry*> findTable(const std::string& prefix) {
    if (const TARV::TableEntry* entry = TARV::findTable(prefix))
        return entry;
    return platform::makeError(platform::ErrorCategory::NotFound, "No existe la tabla " + prefix);
}

int printProcedures(const std::filesystem::path& module) {
    auto loaded = ModuleLibrary::load(module);
    if (!loaded)
        return fail(loaded.error());
    // The table is reached through the loaded module, so `loaded` has to stay in scope until the
    // last name is printed.
    const ZEMO::ProcedureTable& table = loaded->procedures();
    for (std::size_t i = 0; i < table.count; ++i)
        std::cout << table.records[i].name << '\n';
    return 0;
}

} // namespace

int listProcedures(const std::filesystem::path& module) {
    // The module opens its settings file in its data folder as it loads. Listing the names runs
    // nothing, so the module gets a folder of the listing's own, removed afterwards, rather than
    // leaving a settings file in the working directory or touching the user's data folder.
    std::string scratch = (std::filesystem::temp_directory_path() / "zemo-procedures-XXXXXX").string();
    // mkdtemp() replaces the six X's in place, so it needs the string's own writable buffer; from
    // here on `scratch` holds the real path.
    if (!::mkdtemp(scratch.data())) {
        return fail(
            platform::makeError(platform::ErrorCategory::Io, "No se pudo crear una carpeta temporal: " +
                                                                 std::string(std::strerror(errno))));
    }
    // Set before the module is loaded, because it looks for its folder while loading. The change
    // affects only this process and what it starts.
    setenv("ZEMO_DATA", scratch.c_str(), 1);
    // Loading happens inside printProcedures(), so its module object is gone before the folder is
    // removed.
    const int status = printProcedures(module);
    std::error_code ignored;
    // A folder that cannot be removed does not change the status, which tells only how the listing
    // went.
    std::filesystem::remove_all(scratch, ignored);
    return status;
}

int checkModule(const std::filesystem::path& module, const DataOptions& data) {
    if (auto prepared = data.prepare(); !prepared)
        return fail(prepared.error());

    // The host's objects outlive the module, which keeps pointing at them until it is unloaded.
    platform::ErrorClass errors;
    errors.init();
    // The result of Init() is dropped, so a settings file that cannot be read does not by itself
    // fail the check.
    platform::INIClass settings;
    (void)settings.Init(data.folder / "ZEMO.INI");

    auto loaded = ModuleLibrary::load(module);
    if (!loaded)
        return fail(loaded.error());
    auto lifecycle = loaded->lifecycle();
    if (!lifecycle)
        return fail(lifecycle.error());

    // INIT receives pointers to the two local objects, and KILL runs while both still exist.
    lifecycle->init->init(&errors, &settings);
    lifecycle->kill->run();
    std::cout << "The module loads: " << loaded->procedures().count
              << " procedures; ZEMO:INIT and ZEMO:KILL ran on " << data.folder.string() << ".\n";
    return 0;
}

namespace {

// Names the translation table in the data folder's settings file, unless it already names one.
platform::Result<void> chooseLanguage(const std::filesystem::path& folder, const std::string& language) {
    // This translator is used only to find out whether the table exists. An unknown language is
    // refused before the settings file is opened.
    platform::TranslatorClass known;
    if (!platform::addTranslationTable(known, language))
        return platform::makeError(platform::ErrorCategory::InvalidValue,
                                   "No hay tabla de traducciones \"" + language + "\".");
    platform::INIClass settings;
    if (auto read = settings.Init(folder / "ZEMO.INI"); !read)
        return read;
    // A language already in the settings wins: if the file names one table and another is asked
    // for, the file stays as it is and the call succeeds.
    if (settings.TryFetch(platform::languageSection, platform::languageKey))
        return {};
    return settings.Update(platform::languageSection, platform::languageKey, language);
}

} // namespace

int fillDemo(const DataOptions& data, bool ifEmpty, const std::string& language) {
    if (auto prepared = data.prepare(); !prepared)
        return fail(prepared.error());
    // The language comes before the test for existing data, so it is recorded even when the
    // database is then left alone.
    if (!language.empty()) {
        if (auto chosen = chooseLanguage(data.folder, language); !chosen)
            return fail(chosen.error());
    }
    // Without `ifEmpty` this test is skipped and fillDemoData() alone decides the outcome.
    if (ifEmpty) {
        auto full = TARV::holdsData();
        if (!full)
            return fail(full.error());
        if (full.value()) {
            std::cout << "The database already holds data; left as it is.\n";
            return 0;
        }
    }
    auto written = TARV::fillDemoData();
    if (!written)
        return fail(written.error());
    std::cout << "Demo data written: " << written.value() << " records.\n";
    return 0;
}

int importTable(const DataOptions& data, const std::string& table, const std::filesystem::path& file) {
    if (auto prepared = data.prepare(); !prepared)
        return fail(prepared.error());
    auto entry = findTable(table);
    if (!entry)
        return fail(entry.error());
    // Binary mode hands the CSV reader the file's bytes unchanged, line ends included. The table
    // was looked up first, so an unknown one is reported without touching the file.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return fail(platform::makeError(platform::ErrorCategory::Io, "No se pudo leer " + file.string()));
    auto added = TARV::importCsv(entry.value()->id, in);
    if (!added)
        return fail(added.error());
    std::cout << added.value() << " records added to " << table << ".\n";
    return 0;
}

int exportTable(const DataOptions& data, const std::string& table) {
    if (auto prepared = data.prepare(); !prepared)
        return fail(prepared.error());
    auto entry = findTable(table);
    if (!entry)
        return fail(entry.error());
    // Only CSV goes to standard output and errors go to standard error, so the output can be
    // redirected straight to a file.
    auto written = TARV::exportCsv(entry.value()->id, std::cout);
    if (!written)
        return fail(written.error());
    return 0;
}

} // namespace host
