#pragma once

#include "host/DataOptions.h"
#include "host/SignOnOptions.h"
#include "libs/gax40/SecurityStore.h"

#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace host {

// On a database without users, creates the administrator and prints its password on standard
// output, once: it is stored nowhere but as a hash. Every command that opens a database for
// people to use calls this first.
platform::Result<void> createFirstAdministrator(GAX40::SecurityStore& store, std::string_view application);

// The `zemo admin` commands: users, passwords, procedure rights, control rules and technical
// sheets. Passwords are read from the terminal with echo off (or from standard input with
// --password-stdin), never from the command line, and never printed or logged.
class AdminCommands {
public:
    // Registers `admin` and its commands on the program's command line.
    explicit AdminCommands(CLI::App& app);

    // Whether the command line chose one of them; run() then does it and returns the exit status.
    bool parsed() const;
    int run();

private:
    // The names of the command line in Windows-1252.
    struct Names {
        std::string procedure;
        std::string name;
        std::string user;
        std::string group;
        std::string control;
        std::string module;
    };

    // Whether the chosen command works on a procedure's rights or rules, which only the module's
    // own procedures have.
    bool namesModuleProcedure() const;

    int runOn(GAX40::SecurityStore& store);
    int runUsers(GAX40::SecurityStore& store, const Names& names);
    int runGrants(GAX40::SecurityStore& store, const Names& names);
    int runRules(GAX40::SecurityStore& store, const Names& names);
    int runSheets(GAX40::SecurityStore& store, const Names& names);

    CLI::App* m_admin = nullptr;
    CLI::App* m_userAdd = nullptr;
    CLI::App* m_userPassword = nullptr;
    CLI::App* m_userList = nullptr;
    CLI::App* m_grant = nullptr;
    CLI::App* m_revoke = nullptr;
    CLI::App* m_rights = nullptr;
    CLI::App* m_rulesList = nullptr;
    CLI::App* m_rulesSet = nullptr;
    CLI::App* m_rulesRemove = nullptr;
    CLI::App* m_rulesFlag = nullptr;
    CLI::App* m_sheetSet = nullptr;
    CLI::App* m_sheetShow = nullptr;

    DataOptions m_data;
    SignOnOptions m_signOn;
    std::string m_name;
    std::string m_user;
    std::string m_group;
    std::string m_procedure;
    std::string m_control;
    std::string m_rule;
    std::string m_flag;
    std::string m_module = "ZEMO";
    std::string m_file;
    bool m_passwordStdin = false;
    bool m_add = false;
    bool m_change = false;
    bool m_delete = false;
    bool m_viewOnly = false;
    bool m_all = false;
    bool m_deny = false;
};

} // namespace host
