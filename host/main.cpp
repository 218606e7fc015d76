/*
 * Builds the command line, parses it and hands control to the one subcommand the user named; what
 * that command returns becomes the exit status of the process. Option values land in locals of
 * runCommand that the parser holds by reference, so they are declared before parsing and live
 * until the command has run. The audit, web and admin groups are built on the same app and asked
 * after parsing whether they were chosen. An exception that escapes a command ends in main as a
 * message on standard error and status 1.
 */
#include "host/AdminCommands.h"
#include "host/AuditCommand.h"
#include "host/Commands.h"
#include "host/DataOptions.h"
#include "host/ModuleLibrary.h"
#include "host/gateway/WebCommands.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace {

int runCommand(int argc, char** argv) {
    CLI::App app{"zemo: the insurance-policy module of the equipment application.\n"
                 "Loads the module libzemo.so and runs its procedures, and looks after its data."};
    // Exactly one subcommand: none, or two at once, is a parse error, so the chain of tests below
    // can stop at its first match.
    app.require_subcommand(1);

    // Set before parsing: the option overwrites this value only when the user gives it.
    std::filesystem::path module = host::ModuleLibrary::defaultFile();
    app.add_option("--module", module,
                   "The module library to load (default: ZEMO_MODULE, else lib/libzemo.so beside the "
                   "program's folder)");
    bool verbose = false;
    app.add_flag("-v,--verbose", verbose, "Log at debug level");

    CLI::App* procedures =
        app.add_subcommand("procedures", "Print the module's exported procedures, one a line");

    // Each command that works on data has its own DataOptions, since addTo ties the options to one
    // subcommand.
    host::DataOptions checkData;
    CLI::App* check = app.add_subcommand(
        "check", "Load the module and run ZEMO:INIT and ZEMO:KILL on a data folder: shows that it works");
    checkData.addTo(*check);

    host::DataOptions demoData;
    bool ifEmpty = false;
    CLI::App* demo = app.add_subcommand("demo", "Fill an empty database with demo data");
    demoData.addTo(*demo);
    demo->add_flag("--if-empty", ifEmpty,
                   "Succeed without writing anything when the database already holds data");
    std::string demoLanguage;
    demo->add_option("--language", demoLanguage,
                     "Translation table for the platform's own texts (es: Spanish), written into ZEMO.INI "
                     "unless it already names one");

    // The ExistingFile check refuses a FILE that does not exist, or that is a folder, while
    // parsing, before importTable is called.
    host::DataOptions importData;
    std::string importTable;
    std::filesystem::path importFile;
    CLI::App* import = app.add_subcommand("import", "Add the records of a CSV file to a table (all or none)");
    import
        ->add_option("TABLE", importTable, "The table's prefix: POL, TPZ, IND, PIN, PMQ, MAQ, CRR, CSG, PRO")
        ->required();
    import->add_option("FILE", importFile, "The CSV file (UTF-8, a header line naming the fields)")
        ->required()
        ->check(CLI::ExistingFile);
    importData.addTo(*import);

    host::DataOptions exportData;
    std::string exportTable;
    CLI::App* exporting = app.add_subcommand("export", "Write a table as CSV to standard output");
    exporting
        ->add_option("TABLE", exportTable, "The table's prefix: POL, TPZ, IND, PIN, PMQ, MAQ, CRR, CSG, PRO")
        ->required();
    exportData.addTo(*exporting);

    host::AuditCommand audit(app);

    host::WebCommands web(app);

    host::AdminCommands admin(app);

    // The macro returns from this function on a parse error and on --help, with the status CLI11
    // gives, so neither the logger setup nor any command runs then.
    CLI11_PARSE(app, argc, argv);
    // Standard output carries data (exports, the procedure list); the log goes to standard error.
    spdlog::set_default_logger(spdlog::stderr_color_mt("zemo"));
    // Without --verbose, info and debug messages are dropped and warnings and errors still show.
    spdlog::set_level(verbose ? spdlog::level::debug : spdlog::level::warn);

    if (web.parsed())
        return web.run(module, verbose);
    if (admin.parsed())
        return admin.run();
    if (procedures->parsed())
        return host::listProcedures(module);
    if (check->parsed())
        return host::checkModule(module, checkData);
    if (demo->parsed())
        return host::fillDemo(demoData, ifEmpty, demoLanguage);
    if (import->parsed())
        return host::importTable(importData, importTable, importFile);
    if (audit.parsed())
        return audit.run(std::cin, std::cout);
    if (exporting->parsed())
        return host::exportTable(exportData, exportTable);
    // A subcommand that none of the tests above takes ends here as a failure, so one added to the
    // parser needs its own test in the chain.
    return 1;
}

} // namespace

// What cannot be told as an error where it arises (a logger that cannot start, memory that runs out)
// ends the program with its message and a failure status instead of an abort.
int main(int argc, char** argv) {
    try {
        return runCommand(argc, argv);
    } catch (const std::exception& failure) {
        std::cerr << "zemo: " << failure.what() << '\n';
    } catch (...) {
        // An exception not derived from std::exception carries no text to print, so a fixed one is
        // used.
        std::cerr << "zemo: error desconocido\n";
    }
    return 1;
}
