/*
 * Carries out the `zemo admin` commands, from registering their options to printing their results.
 * The constructor binds each option to a member, so parsed() and run() have meaning only after the
 * program has parsed its command line. run() checks the procedure's name, prepares the data folder
 * and opens the store; runOn() then converts the names to Windows-1252 and passes them to the
 * method for the chosen group of commands. Failures travel as platform::Result and end in fail(),
 * which gives the exit status.
 */
#include "host/AdminCommands.h"

#include "host/SignOnPrompt.h"
#include "libs/gax40/Administrator.h"
#include "libs/gax40/Password.h"
#include "libs/gax40/ProcessStore.h"
#include "platform/core/Cp1252.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace host {

namespace {

// Returns the exit status as well as printing, so a caller can end with `return fail(...)`.
// Standard error keeps the message out of listings that are redirected to a file.
int fail(const platform::Error& error) {
    std::cerr << "zemo: " << error.text << '\n';
    return 1;
}

// A name from the command line in Windows-1252, as the security tables keep it.
platform::Result<std::string> fromArgument(const std::string& utf8) {
    return platform::utf8ToCp1252(utf8);
}

// The way back from fromArgument(): stored text passes through here just before it is printed, so
// the terminal receives UTF-8.
std::string shown(std::string_view cp1252) {
    return platform::cp1252ToUtf8(cp1252);
}

// Adds the --user/--group pair that names whom a grant is for; exactly one of them is given.
void addSubject(CLI::App& command, std::string& user, std::string& group) {
    auto* byUser = command.add_option("--user", user, "The user the grant is for");
    auto* byGroup = command.add_option("--group", group, "The group the grant is for");
    // This only rules out giving both. Giving neither gets past the parser and is refused in
    // runGrants().
    byUser->excludes(byGroup);
    byGroup->excludes(byUser);
}

// Hands back the command it was given, so that creating a command, adding its option and keeping
// the pointer fit in one expression. Callers all bind the same string, which works because a
// command line runs one command.
CLI::App* addProcedure(CLI::App* command, std::string& procedure) {
    command
        ->add_option("--procedure", procedure, "The procedure's security name: qel010, qel020f, GAX045, ...")
        ->required();
    return command;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // The casts matter for accented letters: their bytes can be negative as plain char, and
        // std::tolower is undefined for negative values other than EOF.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Rights and rules are looked up by the exact security name a window asks with, so a name that is
// not one of the module's would be stored and never apply. Such a name is refused, and one that
// differs only by case is answered with the right spelling rather than changed behind the user's back.
platform::Result<void> checkProcedure(std::string_view name) {
    const auto& known = GAX40::moduleProcedures;
    // The exact match comes first, so a correct name is never reported as a near miss. With qel010
    // in the list, QEL010 fails here, matches in the search below and is answered with "qel010".
    if (std::ranges::find(known, name) != known.end())
        return {};
    const auto similar =
        std::ranges::find_if(known, [name](std::string_view each) { return sameIgnoringCase(each, name); });
    if (similar != known.end()) {
        return platform::makeError(platform::ErrorCategory::InvalidValue,
                                   "El procedimiento \"" + std::string(name) +
                                       "\" no existe (los nombres distinguen mayúsculas y minúsculas); "
                                       "¿quiso decir \"" +
                                       std::string(*similar) + "\"?");
    }
    // Nothing is close, so the message lists every known name. The separator goes before each name
    // but the first, which is the one met while the list is still empty.
    std::string list;
    for (std::string_view each : known)
        list += (list.empty() ? "" : ", ") + std::string(each);
    return platform::makeError(platform::ErrorCategory::InvalidValue,
                               "El procedimiento \"" + std::string(name) +
                                   "\" no existe. Los procedimientos son: " + list + ".");
}

// An empty file name means standard input. Either way the whole text is read as UTF-8 and returned
// in Windows-1252, so callers can store it as it comes; a failed conversion is returned as an
// error.
platform::Result<std::string> readAll(const std::string& file) {
    std::ostringstream text;
    if (file.empty()) {
        // Copying from an empty source sets the fail bit on `text`, but str() still gives an empty
        // string, so empty input yields an empty text and not an error.
        text << std::cin.rdbuf();
    } else {
        // Binary mode keeps the file's line ends as they are.
        std::ifstream input(file, std::ios::binary);
        if (!input)
            return platform::makeError(platform::ErrorCategory::Io, "No se pudo leer " + file + ".");
        text << input.rdbuf();
    }
    return platform::utf8ToCp1252(text.str());
}

// One line of `rights`: whom the grant is for, and allow with its rights or deny.
std::string grantLine(const GAX40::Grant& grant) {
    // The fields are separated by tabs and the rights by spaces: a group SUP that may add and
    // change gives "group", "SUP" and "allow add change". A denial returns early, so rights stored
    // along with it are not listed.
    std::string line = grant.subject == GAX40::Subject::User ? "user\t" : "group\t";
    line += shown(grant.name) + '\t';
    if (!grant.allowed)
        return line + "deny";
    line += "allow";
    // The order of this table is the order in which the rights are printed. The words match the
    // options of `grant`, hence "delete" for the field named remove.
    std::pair<bool, const char*> const rights[] = {{grant.rights.add, " add"},
                                                   {grant.rights.change, " change"},
                                                   {grant.rights.remove, " delete"},
                                                   {grant.rights.viewOnly, " view-only"}};
    for (auto [held, name] : rights) {
        if (held)
            line += name;
    }
    return line;
}

// A procedure without grants prints nothing and still succeeds.
int printGrants(GAX40::SecurityStore& store, const std::string& application, const std::string& procedure) {
    auto grants = store.grants(application, procedure);
    if (!grants)
        return fail(grants.error());
    for (const GAX40::Grant& grant : grants.value())
        std::cout << grantLine(grant) << '\n';
    return 0;
}

} // namespace

// ensureAdministrator() gives three outcomes: an error, an empty value when there was nothing to
// create, or the new password. Only the last prints anything, so calling this on each start is
// quiet once users exist.
platform::Result<void> createFirstAdministrator(GAX40::SecurityStore& store, std::string_view application) {
    auto created = GAX40::ensureAdministrator(store, application);
    if (!created)
        return created.error();
    if (created.value()) {
        std::cout << "Se creó el usuario administrador \"" << GAX40::administratorName
                  << "\" con la clave:\n\n    " << *created.value()
                  << "\n\nAnótela ahora: no se vuelve a mostrar. Cámbiela con\n"
                  << "    zemo admin user password " << GAX40::administratorName << " --data ...\n"
                  << std::flush;
        // Wiped only after the text has been flushed, since this is the value that was printed.
        GAX40::Password::wipe(*created.value());
    }
    return {};
}

AdminCommands::AdminCommands(CLI::App& app) {
    m_admin =
        app.add_subcommand("admin", "Users, passwords, procedure rights, control rules and technical sheets");
    // Exactly one command is required at each level, so a bare `zemo admin` or `zemo admin user`
    // is a usage error. runOn() relies on this when it picks the method to call.
    m_admin->require_subcommand(1);
    // Lets options of `admin`, such as --data, be written after the inner command, as in `zemo
    // admin user list --data folder`. Subcommands inherit this setting when they are created, so
    // it has to come before the first one is added.
    m_admin->fallthrough();
    m_data.addTo(*m_admin);
    m_signOn.addTo(*m_admin);

    CLI::App* user = m_admin->add_subcommand("user", "Users and their passwords");
    user->require_subcommand(1);
    // Several commands share m_name, m_group and m_passwordStdin. For `user add`, --group is the
    // group the user joins; for `grant` and `revoke` the same member names whom the grant is for.
    m_userAdd = user->add_subcommand("add", "Add a user to a group; asks for the password twice");
    m_userAdd->add_option("NAME", m_name, "The user's name (up to 32 characters)")->required();
    m_userAdd->add_option("--group", m_group, "The user's group (up to 4 characters)")->required();
    m_userAdd->add_flag("--password-stdin", m_passwordStdin,
                        "Read the password from standard input's first line");
    m_userPassword = user->add_subcommand("password", "Change a user's password; asks for it twice");
    m_userPassword->add_option("NAME", m_name, "The user's name")->required();
    m_userPassword->add_flag("--password-stdin", m_passwordStdin,
                             "Read the password from standard input's first line");
    m_userList = user->add_subcommand("list", "List the users and their groups");

    m_grant = addProcedure(
        m_admin->add_subcommand("grant", "Let a user or group run a procedure, with rights"), m_procedure);
    addSubject(*m_grant, m_user, m_group);
    m_grant->add_flag("--add", m_add, "May add records");
    m_grant->add_flag("--change", m_change, "May change records");
    m_grant->add_flag("--delete", m_delete, "May delete records");
    m_grant->add_flag("--view-only", m_viewOnly, "May only view");
    m_grant->add_flag("--all", m_all, "May add, change and delete");
    m_grant->add_flag("--deny", m_deny,
                      "May not run the procedure (a user's refusal wins over the group's grant)");
    m_revoke =
        addProcedure(m_admin->add_subcommand(
                         "revoke", "Forget a user's or group's grant (a user falls back to the group's)"),
                     m_procedure);
    addSubject(*m_revoke, m_user, m_group);
    m_rights = addProcedure(m_admin->add_subcommand("rights", "List the grants on a procedure"), m_procedure);

    CLI::App* rules = m_admin->add_subcommand("rules", "Control rules of a procedure's windows");
    rules->require_subcommand(1);
    m_rulesList =
        addProcedure(rules->add_subcommand("list", "List the procedure's flag and rules"), m_procedure);
    m_rulesSet = addProcedure(rules->add_subcommand("set", "Set a control's rule for a group"), m_procedure);
    m_rulesSet->add_option("--control", m_control, "The control's name, as ?POL:NRO_POLIZA")->required();
    m_rulesSet->add_option("--group", m_group, "The group the rule is for")->required();
    // The parser accepts a value of any length here; runRules() checks the length after converting
    // it.
    m_rulesSet
        ->add_option("--rule", m_rule,
                     "Two characters: 1 then D to disable, 1 then anything else to hide, 2 then a non-blank "
                     "to disable when changing")
        ->required();
    m_rulesRemove =
        addProcedure(rules->add_subcommand("remove", "Remove a control's rule for a group"), m_procedure);
    m_rulesRemove->add_option("--control", m_control, "The control's name")->required();
    m_rulesRemove->add_option("--group", m_group, "The group")->required();
    m_rulesFlag = addProcedure(
        rules->add_subcommand("flag", "Turn the procedure's control rules on (1) or off (0)"), m_procedure);
    // The check leaves m_flag holding a single character, which runRules() depends on when it
    // takes m_flag[0].
    m_rulesFlag->add_option("VALUE", m_flag, "1 or 0")->required()->check(CLI::IsMember({"0", "1"}));

    CLI::App* sheet = m_admin->add_subcommand("sheet", "Technical sheets of procedures");
    sheet->require_subcommand(1);
    m_sheetSet = addProcedure(
        sheet->add_subcommand("set", "Set a procedure's sheet from a file or standard input"), m_procedure);
    m_sheetSet->add_option("--file", m_file, "The sheet's text (UTF-8); standard input when left out");
    m_sheetShow = addProcedure(sheet->add_subcommand("show", "Print a procedure's sheet"), m_procedure);
    // When --module is left out, m_module keeps the default it was declared with.
    for (CLI::App* command : {m_sheetSet, m_sheetShow})
        command->add_option("--module", m_module, "The module the procedure belongs to (default ZEMO)");
}

bool AdminCommands::parsed() const {
    return m_admin->parsed();
}

// The sheet commands are left out on purpose: they take a --module, so their procedure need not be
// in this module's list. The user commands name no procedure at all. A new command that stores
// rights or rules has to be added to this list, or its names go unchecked.
bool AdminCommands::namesModuleProcedure() const {
    for (const CLI::App* command :
         {m_grant, m_revoke, m_rights, m_rulesList, m_rulesSet, m_rulesRemove, m_rulesFlag}) {
        if (command->parsed())
            return true;
    }
    return false;
}

// The steps build on each other, and the first failure ends the command with status 1. The name is
// checked as typed, before its conversion in runOn().
int AdminCommands::run() {
    // Checked before the database is opened: a refused command leaves no trace.
    if (namesModuleProcedure()) {
        if (auto known = checkProcedure(m_procedure); !known)
            return fail(known.error());
    }
    // The application used by the later calls is read from m_signOn after this step. It is given
    // the folder's path before prepare() creates the folder, so on a first run the folder may not
    // exist yet.
    if (auto completed = m_signOn.complete(m_data.folder); !completed)
        return fail(completed.error());
    if (auto prepared = m_data.prepare(); !prepared)
        return fail(prepared.error());
    // open() takes no path: by now prepare() has created the folder, set ZEMO_DATA and opened the
    // database.
    auto opened = GAX40::ProcessStore::open();
    if (!opened)
        return fail(opened.error());
    // Hashes an older database kept in GAXUSU move to where only the gateway's user reads them.
    if (auto moved = opened->store().moveHashesOut(); !moved)
        return fail(moved.error());
    // This comes before the chosen command, so `user add` on a new database leaves an
    // administrator as well as the added user. Afterwards the database would no longer be without
    // users.
    if (auto first = createFirstAdministrator(opened->store(), m_signOn.application); !first)
        return fail(first.error());
    return runOn(opened->store());
}

// Converts the names once for all commands; those not given are empty strings and pass through the
// same way. The rule is missing from the table because runRules() converts it with its own
// message, and the file name because it is opened as typed.
int AdminCommands::runOn(GAX40::SecurityStore& store) {
    Names names;
    std::pair<const std::string*, std::string*> const arguments[] = {
        {&m_procedure, &names.procedure}, {&m_name, &names.name},       {&m_user, &names.user},
        {&m_group, &names.group},         {&m_control, &names.control}, {&m_module, &names.module},
    };
    for (auto [given, converted] : arguments) {
        auto text = fromArgument(*given);
        // A name that cannot be converted ends the command before any of the methods below is
        // called.
        if (!text)
            return fail(text.error());
        *converted = std::move(text.value());
    }
    if (m_userAdd->parsed() || m_userPassword->parsed() || m_userList->parsed())
        return runUsers(store, names);
    if (m_grant->parsed() || m_revoke->parsed() || m_rights->parsed())
        return runGrants(store, names);
    if (m_sheetSet->parsed() || m_sheetShow->parsed())
        return runSheets(store, names);
    // Only the four rules commands are left here, as the parser demands one command at each level.
    // A new group of commands needs its own test above, or it would end up in runRules().
    return runRules(store, names);
}

int AdminCommands::runUsers(GAX40::SecurityStore& store, const Names& names) {
    if (m_userList->parsed()) {
        auto users = store.users();
        if (!users)
            return fail(users.error());
        for (const GAX40::User& each : users.value())
            std::cout << shown(each.name) << '\t' << shown(each.group) << '\n';
        return 0;
    }
    // Only `add` and `password` get this far, and both need a new password. Listing has returned
    // already, so it never asks for one.
    auto password = readNewPassword(m_passwordStdin);
    if (!password)
        return fail(password.error());
    auto stored = m_userAdd->parsed() ? store.addUser(names.name, names.group, *password)
                                      : store.setPassword(names.name, *password);
    // Wiped before the result is looked at, so that a failed store call clears the password too.
    GAX40::Password::wipe(password.value());
    return stored ? 0 : fail(stored.error());
}

int AdminCommands::runGrants(GAX40::SecurityStore& store, const Names& names) {
    const std::string& application = m_signOn.application;
    if (m_rights->parsed())
        return printGrants(store, application, names.procedure);
    // Also catches an option given with an empty value, as in --user "".
    if (m_user.empty() && m_group.empty())
        return fail(platform::makeError(platform::ErrorCategory::InvalidValue, "Indique --user o --group."));
    // The parser refuses --user together with --group, so at most one is filled in and testing
    // m_user settles both the kind of subject and its name.
    const GAX40::Subject subject = m_user.empty() ? GAX40::Subject::Group : GAX40::Subject::User;
    const std::string& subjectName = m_user.empty() ? names.group : names.user;
    if (m_grant->parsed()) {
        // --all stands for add, change and delete; view-only needs its own flag. With none of
        // these flags the grant lets the subject run the procedure without any of the four rights.
        // Under --deny the rights are still passed, along with a false permission.
        GAX40::Rights const rights{m_add || m_all, m_change || m_all, m_delete || m_all, m_viewOnly};
        auto granted = store.grant(application, names.procedure, subject, subjectName, !m_deny, rights);
        return granted ? 0 : fail(granted.error());
    }
    auto revoked = store.revoke(application, names.procedure, subject, subjectName);
    if (!revoked)
        return fail(revoked.error());
    // Finding nothing to revoke is only a notice: the status stays 0, so repeating a revoke
    // succeeds.
    if (!revoked.value())
        std::cerr << "zemo: no había nada que revocar.\n";
    return 0;
}

int AdminCommands::runRules(GAX40::SecurityStore& store, const Names& names) {
    const std::string& application = m_signOn.application;
    if (m_rulesList->parsed()) {
        // Both reads finish before anything is printed, so a failure in either leaves no partial
        // listing. If both fail, the flag's error is the one reported.
        auto flag = store.controlFlag(application, names.procedure);
        auto rules = store.controlRules(application, names.procedure);
        if (!flag || !rules)
            return fail(!flag ? flag.error() : rules.error());
        // A flag that was never set comes back empty and is shown as 0, the same as one turned
        // off.
        std::cout << "flag\t" << (flag->empty() ? "0" : flag.value()) << '\n';
        // The braces build a string from the rule's two characters: '1' and 'D' print as 1D, the
        // form that --rule takes. A blank second character prints as a trailing space.
        for (const GAX40::ControlRule& rule : rules.value())
            std::cout << shown(rule.control) << '\t' << shown(rule.group) << '\t'
                      << shown(std::string{rule.noEjec, rule.ver}) << '\n';
        return 0;
    }
    if (m_rulesSet->parsed()) {
        auto rule = fromArgument(m_rule);
        // The length is counted after conversion, where an accented letter is one byte and not two
        // as in UTF-8. A failed conversion gets the same message as a wrong length.
        if (!rule || rule->empty() || rule->size() > 2)
            return fail(platform::makeError(platform::ErrorCategory::InvalidValue,
                                            "La regla son uno o dos caracteres: SCCNOEJEC y SCCVER."));
        // A rule of one character is completed with a blank: "1" is stored as '1' and ' ', while
        // "1D" is stored as '1' and 'D'.
        auto set = store.setControlRule(
            application, names.procedure,
            {names.control, names.group, (*rule)[0], rule->size() > 1 ? (*rule)[1] : ' '});
        return set ? 0 : fail(set.error());
    }
    if (m_rulesFlag->parsed()) {
        auto set = store.setControlFlag(application, names.procedure, m_flag[0]);
        return set ? 0 : fail(set.error());
    }
    // The remaining command is `remove`. As with revoke, a rule that was not there gives a notice
    // and status 0.
    auto removed = store.removeControlRule(application, names.procedure, names.control, names.group);
    if (!removed)
        return fail(removed.error());
    if (!removed.value())
        std::cerr << "zemo: el control no tenía regla para ese grupo.\n";
    return 0;
}

int AdminCommands::runSheets(GAX40::SecurityStore& store, const Names& names) {
    const std::string& application = m_signOn.application;
    if (m_sheetSet->parsed()) {
        // The text arrives already in Windows-1252, so it goes to the store without another
        // conversion.
        auto text = readAll(m_file);
        if (!text)
            return fail(text.error());
        auto set = store.setSheet(application, names.module, names.procedure, *text);
        return set ? 0 : fail(set.error());
    }
    auto text = store.sheet(application, names.module, names.procedure);
    if (!text)
        return fail(text.error());
    // The read can succeed and still find no sheet. Unlike an empty listing, that counts as a
    // failure with status 1, so a script can tell a missing sheet from an empty one.
    if (!text.value())
        return fail(platform::makeError(platform::ErrorCategory::NotFound,
                                        "El procedimiento no tiene ficha técnica."));
    // No line end is added, so output saved to a file and given back to `sheet set` does not grow.
    std::cout << shown(*text.value());
    return 0;
}

} // namespace host
