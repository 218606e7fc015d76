/*
 * Reads and writes users, grants, control rules and technical sheets. Names are clipped and
 * checked before a statement is prepared: a write with an unfit name fails, while a lookup of one
 * user, right, flag, rule or sheet answers that there is none. Statements travel as a Result, so a
 * failed preparation can surface where the row is read. Password hashes go through PasswordStore,
 * not the user's row, so adding a user is two writes, the first undone if the second fails.
 * Writers of control rules work in a transaction and set the procedure's flag first.
 */
#include "libs/gax40/SecurityStore.h"

#include "libs/gax40/Fields.h"
#include "libs/gax40/Password.h"
#include "libs/gax40/PasswordStore.h"
#include "libs/gax40/PasswordTable.h"
#include "libs/gax40/Query.h"
#include "libs/gax40/Tables.h"
#include "platform/core/FixedText.h"
#include "platform/data/Database.h"
#include "platform/data/Schema.h"
#include "platform/data/StatementText.h"
#include "platform/data/Transaction.h"

namespace GAX40 {

using platform::ErrorCategory;
using platform::makeError;
using platform::Result;
namespace sql = platform::data::sql;

namespace {

// Each table's first key: the one its rows are named by.
const platform::data::KeyDef& keyOf(const platform::data::TableDef& table) {
    return table.key(0);
}

// What the reads of control rules take, in the order readRule reads them.
const std::vector<std::size_t> ruleColumns{Fields::GAXSCC::CONTROL, Fields::GAXSCC::GRUPO,
                                           Fields::GAXSCC::SCCNOEJEC, Fields::GAXSCC::SCCVER};

// A name as stored: without the padding of the fixed texts, refused when empty or too long.
// `what` names the field with its article: "el usuario".
Result<std::string> name(std::string_view value, std::size_t width, std::string_view what) {
    // Clipping comes before both checks. With a width of 4, "AB" followed by six blanks passes as
    // "AB", blanks alone are refused as missing, and five letters are refused as too long. The
    // size compared is in bytes.
    std::string_view const clipped = platform::clipTrailingBlanks(value);
    if (clipped.empty())
        return makeError(ErrorCategory::InvalidValue, "Falta " + std::string(what) + ".");
    if (clipped.size() > width)
        return makeError(ErrorCategory::InvalidValue, "Demasiado largo: " + std::string(what) +
                                                          " admite hasta " + std::to_string(width) +
                                                          " caracteres.");
    return std::string(clipped);
}

// The application and procedure every procedure-scoped table is keyed by.
struct ProcedureKey {
    std::string application;
    std::string procedure;
};

// The application is checked first, so when both names are unfit the error speaks of the
// application.
Result<ProcedureKey> procedureKey(std::string_view application, std::string_view procedure) {
    auto app = name(application, SecurityStore::applicationWidth, "la aplicación");
    if (!app)
        return app.error();
    auto proc = name(procedure, SecurityStore::procedureWidth, "el procedimiento");
    if (!proc)
        return proc.error();
    return ProcedureKey{std::move(app.value()), std::move(proc.value())};
}

Result<std::string> subjectName(Subject subject, std::string_view who) {
    return subject == Subject::User ? name(who, SecurityStore::userWidth, "el usuario")
                                    : name(who, SecurityStore::groupWidth, "el grupo");
}

// The letters are also spelled out in the query of rightsOf, which relies on "U" sorting after
// "G"; changing one here would change whose grant wins.
std::string_view subjectCode(Subject subject) {
    return subject == Subject::User ? "U" : "G";
}

// Binds the key of one grant, in its order: application, procedure, kind of subject, subject.
Query& bindGrant(Query& query, const ProcedureKey& key, Subject subject, std::string_view who) {
    return query.bind(1, key.application).bind(2, key.procedure).bind(3, subjectCode(subject)).bind(4, who);
}

// Binds the key of one control rule, in its order: application, procedure, control, group.
Query& bindRule(Query& query, const ProcedureKey& key, std::string_view control, std::string_view group) {
    return query.bind(1, key.application).bind(2, key.procedure).bind(3, control).bind(4, group);
}

std::int64_t flagByte(bool value) {
    return value ? 1 : 0;
}

// Any stored value but 0 becomes 1, so a 5 reads as 1 and Rights keeps to its two values, which
// its comparison needs.
std::uint8_t storedByte(std::int64_t value) {
    return value != 0 ? 1 : 0;
}

// A blank stands for no setting, so an empty text and a single blank read alike.
char firstChar(const std::string& text) {
    return text.empty() ? ' ' : text[0];
}

// The password is taken as given, without the clipping that names get, so trailing blanks are part
// of it.
Result<void> checkPassword(std::string_view password) {
    if (password.empty())
        return makeError(ErrorCategory::InvalidValue, "La clave no puede quedar vacía.");
    return {};
}

// Runs a statement that names one row by its key and reads it with `make`; nothing when no row is there.
template <typename Make,
          typename Row = std::remove_cvref_t<decltype(std::declval<Make&>()(std::declval<Query&>()).value())>>
Result<std::optional<Row>> readOne(Result<Query>& query, Make make) {
    // Callers bind only when preparation succeeded and pass the Result on either way. Its error
    // comes out here, so they need no check of their own.
    if (!query)
        return query.error();
    // Takes a single step. Further rows are never looked at, and rightsOf counts on that to let
    // its first row decide.
    auto row = query->next();
    if (!row)
        return row.error();
    if (!row.value())
        return std::optional<Row>{};
    auto made = make(query.value());
    if (!made)
        return made.error();
    return std::optional<Row>{std::move(made.value())};
}

// Runs a statement that names one row by its key: whether it answered a row.
Result<bool> answersARow(Result<Query>& query) {
    // Serves the deletes, where a row answered means a row was removed; the content is ignored and
    // just its presence is reported.
    auto row = readOne(query, [](Query&) -> Result<bool> { return true; });
    if (!row)
        return row.error();
    return row.value().has_value();
}

} // namespace

SecurityStore::SecurityStore(platform::data::Database& database, PasswordCost cost)
    : m_database(database), m_cost(cost) {}

// The connection is asked for at each statement and not kept, so the methods that open a
// transaction depend on getting here the connection it was begun on.
Result<Query> SecurityStore::query(std::string_view text) {
    auto connected = m_database.connection();
    if (!connected)
        return connected.error();
    return Query::prepare(std::move(connected.value()), text);
}

Result<Query> SecurityStore::query(const sql::StatementText& statement) {
    auto connected = m_database.connection();
    if (!connected)
        return connected.error();
    return Query::prepare(std::move(connected.value()), statement);
}

platform::data::Engine SecurityStore::engine() const {
    return m_database.engine();
}

Result<void> SecurityStore::createTables() {
    auto connected = m_database.connection();
    if (!connected)
        return connected.error();
    // This is the platform's createSchema, driven by the table dictionary, not the GAX40 function
    // of the same name, which keeps a version of its own in GAXVERSION.
    if (auto created = platform::data::createSchema(*connected.value(), Tables::dictionary()); !created)
        return created;
    // The password table comes second, and only on PostgreSQL; with another engine the
    // dictionary's tables are all that is created here.
    if (m_database.engine() == platform::data::Engine::Postgres)
        return PasswordTable(m_database).create();
    return {};
}

Result<void> SecurityStore::moveHashesOut() {
    // The same condition guards this read and the update below, so once the column has been
    // cleared a later call finds no rows and returns before touching the password store.
    auto select = query("SELECT \"NOMBRE\", \"CLAVE\" FROM \"GAXUSU\" WHERE \"CLAVE\" <> ''");
    if (!select)
        return select.error();
    auto found = select->collect([](Query& row) -> Result<std::pair<std::string, std::string>> {
        auto texts = row.texts(2);
        if (!texts)
            return texts.error();
        return std::pair{texts.value()[0], texts.value()[1]};
    });
    if (!found)
        return found.error();
    if (found->empty())
        return {};
    // Stored first and then cleared: a stop in between leaves each hash in both places, and the
    // next start clears it.
    if (auto adopted = PasswordStore::of(m_database)->adopt(found.value()); !adopted)
        return adopted;
    auto clear = query("UPDATE \"GAXUSU\" SET \"CLAVE\" = '' WHERE \"CLAVE\" <> ''");
    if (!clear)
        return clear.error();
    return clear->run();
}

Result<void> SecurityStore::addUser(std::string_view user, std::string_view group,
                                    std::string_view password) {
    auto userName = name(user, userWidth, "el usuario");
    if (!userName)
        return userName.error();
    auto groupName = name(group, groupWidth, "el grupo");
    if (!groupName)
        return groupName.error();
    if (auto checked = checkPassword(password); !checked)
        return checked;
    // Hashed before the insert, so a failure here leaves no row to take back.
    auto hashed = Password::hash(password, m_cost);
    if (!hashed)
        return hashed.error();
    auto insert = query(sql::insertRecord(Tables::GAXUSU, engine()));
    if (!insert)
        return insert.error();
    // CLAVE stays blank: the hash is stored apart.
    auto ran = insert->bind(1, userName.value()).bind(2, groupName.value()).bind(3, std::string_view()).run();
    // The table's key decides, not a lookup beforehand: of two calls adding the same user at once,
    // only one can insert and the other gets this message.
    if (!ran && ran.error().category == ErrorCategory::DuplicateKey)
        return makeError(ErrorCategory::DuplicateKey, "El usuario " + userName.value() + " ya existe.");
    if (!ran)
        return ran;
    // The user exists only with a password: without one stored, the row goes again.
    auto stored = PasswordStore::of(m_database)->setHash(userName.value(), hashed.value());
    // The delete's own result is dropped, so the caller receives the error from storing the hash,
    // which is the one that explains the failure.
    if (!stored) {
        if (auto remove = query(sql::deleteByKey(Tables::GAXUSU, keyOf(Tables::GAXUSU), engine())))
            (void)remove->bind(1, userName.value()).run();
    }
    return stored;
}

Result<void> SecurityStore::setPassword(std::string_view user, std::string_view password) {
    if (auto checked = checkPassword(password); !checked)
        return checked;
    // An unfit name comes back from findUser as no user, so it ends in NotFound, not InvalidValue.
    // Hashing waits until the user is known to exist.
    auto found = findUser(user);
    if (!found)
        return found.error();
    if (!found.value())
        return makeError(ErrorCategory::NotFound,
                         "No existe el usuario " + std::string(platform::clipTrailingBlanks(user)) + ".");
    auto hashed = Password::hash(password, m_cost);
    if (!hashed)
        return hashed.error();
    // Uses the name as read from the user's row, so the hash is filed under exactly that name
    // whatever padding the caller passed.
    return PasswordStore::of(m_database)->setHash(found.value()->name, hashed.value());
}

Result<void> SecurityStore::replaceHash(std::string_view user, std::string_view oldHash,
                                        std::string_view newHash) {
    // Just the name is checked and clipped; both hashes are passed on as given, and no password is
    // hashed here.
    auto userName = name(user, userWidth, "el usuario");
    if (!userName)
        return userName.error();
    return PasswordStore::of(m_database)->replaceHash(userName.value(), oldHash, newHash);
}

// A name that cannot be stored cannot belong to a user, so an empty or over-long one is answered
// as not found without a query.
Result<std::optional<User>> SecurityStore::findUser(std::string_view user) {
    auto userName = name(user, userWidth, "el usuario");
    if (!userName)
        return std::optional<User>{};
    // The 1 is how many leading key columns the statement filters on, and it has to agree with the
    // values bound. users() passes 0 and gets every row; grants() passes 2 of its key's 4 columns
    // and gets all subjects of one procedure.
    auto select = query(sql::rowsByKey(Tables::GAXUSU, keyOf(Tables::GAXUSU), 1,
                                       {Fields::GAXUSU::NOMBRE, Fields::GAXUSU::GRUPO}, engine()));
    if (select)
        select->bind(1, userName.value());
    return readOne(select, [](Query& row) -> Result<User> {
        auto texts = row.texts(2);
        if (!texts)
            return texts.error();
        return User{texts.value()[0], texts.value()[1]};
    });
}

Result<std::optional<std::string>> SecurityStore::passwordHash(std::string_view user) {
    auto userName = name(user, userWidth, "el usuario");
    if (!userName)
        return std::optional<std::string>{};
    return PasswordStore::of(m_database)->hashOf(userName.value());
}

Result<std::vector<User>> SecurityStore::users() {
    auto select = query(sql::rowsByKey(Tables::GAXUSU, keyOf(Tables::GAXUSU), 0,
                                       {Fields::GAXUSU::NOMBRE, Fields::GAXUSU::GRUPO}, engine()));
    if (!select)
        return select.error();
    return select->collect([](Query& row) -> Result<User> {
        auto texts = row.texts(2);
        if (!texts)
            return texts.error();
        return User{texts.value()[0], texts.value()[1]};
    });
}

Result<std::int64_t> SecurityStore::userCount() {
    auto select = query("SELECT COUNT(*) FROM \"GAXUSU\"");
    // COUNT answers one row even for an empty table, so the 0 below is just a fallback for the
    // optional.
    auto count = readOne(select, [](Query& row) -> Result<std::int64_t> { return row.integer(0); });
    if (!count)
        return count.error();
    return count.value().value_or(0);
}

// Writes by the whole key, so granting again replaces the earlier decision. With allowed false and
// Rights::all() given, parameters 5 to 9 are all bound as 0.
Result<void> SecurityStore::grant(std::string_view application, std::string_view procedure, Subject subject,
                                  std::string_view who, bool allowed, Rights rights) {
    auto key = procedureKey(application, procedure);
    if (!key)
        return key.error();
    auto subjectText = subjectName(subject, who);
    if (!subjectText)
        return subjectText.error();
    auto upsert = query(sql::upsertRecord(Tables::GAXDER, keyOf(Tables::GAXDER), engine()));
    if (!upsert)
        return upsert.error();
    // A refusal keeps no rights, so granting again later starts from what is given then.
    return bindGrant(*upsert, *key, subject, subjectText.value())
        .bind(5, flagByte(allowed))
        .bind(6, flagByte(allowed && rights.add))
        .bind(7, flagByte(allowed && rights.change))
        .bind(8, flagByte(allowed && rights.remove))
        .bind(9, flagByte(allowed && rights.viewOnly))
        .run();
}

// Answers false when there was no such grant. Revoking is not the same as granting with allowed
// false: once a user's own grant is gone the group's decides again, while a stored refusal
// overrides the group's.
Result<bool> SecurityStore::revoke(std::string_view application, std::string_view procedure, Subject subject,
                                   std::string_view who) {
    auto key = procedureKey(application, procedure);
    if (!key)
        return key.error();
    auto subjectText = subjectName(subject, who);
    if (!subjectText)
        return subjectText.error();
    auto remove = query(sql::deleteByKey(Tables::GAXDER, keyOf(Tables::GAXDER), engine()));
    if (remove)
        bindGrant(*remove, *key, subject, subjectText.value());
    return answersARow(remove);
}

Result<std::vector<Grant>> SecurityStore::grants(std::string_view application, std::string_view procedure) {
    auto key = procedureKey(application, procedure);
    if (!key)
        return key.error();
    namespace der = Fields::GAXDER;
    // The column order is tied to the reader below: the two texts come first because texts(2)
    // takes the leading columns, and the five numbers follow at positions 2 to 6.
    auto select = query(sql::rowsByKey(
        Tables::GAXDER, keyOf(Tables::GAXDER), 2,
        {der::TIPO, der::SUJETO, der::PERMITIDO, der::A_ADI, der::A_MOD, der::A_BOR, der::A_VERONLY},
        engine()));
    if (!select)
        return select.error();
    select->bind(1, key->application).bind(2, key->procedure);
    return select->collect([](Query& row) -> Result<Grant> {
        auto texts = row.texts(2);
        if (!texts)
            return texts.error();
        // subjectCode writes the kind as U or G; whatever is not U reads as a group.
        return Grant{firstChar(texts.value()[0]) == 'U' ? Subject::User : Subject::Group, texts.value()[1],
                     row.integer(2) != 0,
                     Rights{storedByte(row.integer(3)), storedByte(row.integer(4)),
                            storedByte(row.integer(5)), storedByte(row.integer(6))}};
    });
}

// Answers the rights of the deciding grant, or nothing. If the user's own row has PERMITIDO 0 and
// the group's has 1, the user's row comes first and the answer is nothing; the group's row is not
// reached. The group's grant counts only when the user has no row of their own for the procedure.
Result<std::optional<Rights>> SecurityStore::rightsOf(std::string_view user, std::string_view application,
                                                      std::string_view procedure) {
    auto key = procedureKey(application, procedure);
    auto userName = name(user, userWidth, "el usuario");
    if (!key || !userName)
        return std::optional<Rights>{};
    // The user's own grant sorts before the group's ("U" after "G", descending), so the first row
    // decides; a user no longer stored has no grant of either kind.
    auto select = query(
        "SELECT d.\"PERMITIDO\", d.\"A_ADI\", d.\"A_MOD\", d.\"A_BOR\", d.\"A_VERONLY\" FROM \"GAXDER\" d "
        "JOIN \"GAXUSU\" u ON u.\"NOMBRE\" = ?3 "
        "WHERE d.\"APLICACION\" = ?1 AND d.\"PROCESO\" = ?2 AND "
        "((d.\"TIPO\" = 'U' AND d.\"SUJETO\" = u.\"NOMBRE\") OR (d.\"TIPO\" = 'G' AND d.\"SUJETO\" = "
        "u.\"GRUPO\")) "
        "ORDER BY d.\"TIPO\" DESC");
    if (select)
        select->bind(1, key->application).bind(2, key->procedure).bind(3, userName.value());
    // There are two layers of optional: the outer one, added by readOne, is empty when no row
    // matched, and the inner one is empty on a refusal. They collapse into one at the end, so
    // callers cannot tell a refusal from having no grant.
    auto decided = readOne(select, [](Query& row) -> Result<std::optional<Rights>> {
        if (row.integer(0) == 0)
            return std::optional<Rights>{};
        return std::optional<Rights>{Rights{storedByte(row.integer(1)), storedByte(row.integer(2)),
                                            storedByte(row.integer(3)), storedByte(row.integer(4))}};
    });
    if (!decided)
        return decided.error();
    return decided.value().value_or(std::nullopt);
}

Result<std::string> SecurityStore::controlFlag(std::string_view application, std::string_view procedure) {
    // An empty text stands for no flag, whether the names are unfit or no row is stored; an error
    // comes only from the database.
    auto key = procedureKey(application, procedure);
    if (!key)
        return std::string();
    auto select =
        query(sql::rowsByKey(Tables::GAXSPR, keyOf(Tables::GAXSPR), 2, {Fields::GAXSPR::SPR}, engine()));
    if (select)
        select->bind(1, key->application).bind(2, key->procedure);
    auto flag = readOne(select, [](Query& row) { return row.text(0); });
    if (!flag)
        return flag.error();
    return flag.value().value_or(std::string());
}

Result<void> SecurityStore::setControlFlag(std::string_view application, std::string_view procedure,
                                           char flag) {
    auto key = procedureKey(application, procedure);
    if (!key)
        return key.error();
    auto upsert = query(sql::upsertRecord(Tables::GAXSPR, keyOf(Tables::GAXSPR), engine()));
    if (!upsert)
        return upsert.error();
    // The bound view points at the flag parameter, so the statement has to run before this method
    // returns, as it does within this expression.
    return upsert->bind(1, key->application)
        .bind(2, key->procedure)
        .bind(3, std::string_view(&flag, 1))
        .run();
}

Result<std::optional<ControlRule>> SecurityStore::controlRule(std::string_view application,
                                                              std::string_view procedure,
                                                              std::string_view control,
                                                              std::string_view group) {
    // One unfit name is enough to answer that there is no rule, since setControlRule would never
    // have stored one under it.
    auto key = procedureKey(application, procedure);
    auto controlName = name(control, controlWidth, "el control");
    auto groupName = name(group, groupWidth, "el grupo");
    if (!key || !controlName || !groupName)
        return std::optional<ControlRule>{};
    auto select = query(sql::rowsByKey(Tables::GAXSCC, keyOf(Tables::GAXSCC), 4, ruleColumns, engine()));
    if (select)
        bindRule(*select, *key, controlName.value(), groupName.value());
    return readOne(select, readRule);
}

// Takes its columns in the order of ruleColumns: control, group, then the two settings. Both the
// single read and the list read use it, so a change to ruleColumns has to be matched here.
Result<ControlRule> SecurityStore::readRule(Query& row) {
    auto texts = row.texts(4);
    if (!texts)
        return texts.error();
    return ControlRule{texts.value()[0], texts.value()[1], firstChar(texts.value()[2]),
                       firstChar(texts.value()[3])};
}

Result<void> SecurityStore::setControlRule(std::string_view application, std::string_view procedure,
                                           const ControlRule& rule) {
    auto key = procedureKey(application, procedure);
    if (!key)
        return key.error();
    auto controlName = name(rule.control, controlWidth, "el control");
    if (!controlName)
        return controlName.error();
    auto groupName = name(rule.group, groupWidth, "el grupo");
    if (!groupName)
        return groupName.error();
    auto connected = m_database.connection();
    if (!connected)
        return connected.error();
    // All names are checked before this point, so a refused rule changes nothing. The transaction
    // ties flag and rule together: without it, a failure on the rule would leave the flag turned
    // on alone. saveControlRules calls this with its own transaction open, so begin() has to
    // accept being nested.
    auto transaction = platform::data::Transaction::begin(*connected.value());
    if (!transaction)
        return transaction.error();
    // The flag first: see saveControlRules.
    if (auto flagged = setControlFlag(key->application, key->procedure, '1'); !flagged)
        return flagged;
    auto upsert = query(sql::upsertRecord(Tables::GAXSCC, keyOf(Tables::GAXSCC), engine()));
    if (!upsert)
        return upsert.error();
    // The first four parameters are the key, so an earlier rule for the same control and group is
    // overwritten. A blank setting is bound as a text of one blank, which firstChar reads back
    // unchanged.
    auto ran = bindRule(*upsert, *key, controlName.value(), groupName.value())
                   .bind(5, std::string_view(&rule.noEjec, 1))
                   .bind(6, std::string_view(&rule.ver, 1))
                   .run();
    if (!ran)
        return ran;
    return transaction.value().commit();
}

Result<void> SecurityStore::saveControlRules(std::string_view application, std::string_view procedure,
                                             const std::vector<ControlRule>& rules) {
    auto connected = m_database.connection();
    if (!connected)
        return connected.error();
    // The writes below join this transaction, so a failure half-way leaves the rules as they were.
    auto transaction = platform::data::Transaction::begin(*connected.value());
    if (!transaction)
        return transaction.error();
    // Every writer of a procedure's rules writes its flag before any rule, so the flag's row, held
    // until the transaction ends, makes two writers of one procedure take turns: writing rules
    // first, two saves listing them in different orders could each hold a rule the other waits
    // for (PostgreSQL then aborts one as a deadlock).
    if (auto flagged = setControlFlag(application, procedure, '1'); !flagged)
        return flagged;
    // To the editor a rule with both settings blank is the same as no rule, so its row is deleted:
    // {' ', ' '} goes to removal, while {'1', ' '} is stored. An empty list skips the loop and
    // leaves just the flag written.
    for (const ControlRule& rule : rules) {
        if (rule.noEjec == ' ' && rule.ver == ' ') {
            // Removing a rule that was never stored answers false, which is not an error, so the
            // loop goes on. The editor sends such rules for the controls nobody set.
            if (auto removed = removeControlRule(application, procedure, rule.control, rule.group); !removed)
                return removed.error();
        } else if (auto set = setControlRule(application, procedure, rule); !set) {
            return set;
        }
    }
    return transaction.value().commit();
}

Result<bool> SecurityStore::removeControlRule(std::string_view application, std::string_view procedure,
                                              std::string_view control, std::string_view group) {
    auto key = procedureKey(application, procedure);
    auto controlName = name(control, controlWidth, "el control");
    auto groupName = name(group, groupWidth, "el grupo");
    if (!key || !controlName || !groupName)
        return false; // no rule is stored under such names
    auto remove = query(sql::deleteByKey(Tables::GAXSCC, keyOf(Tables::GAXSCC), engine()));
    if (remove)
        bindRule(*remove, *key, controlName.value(), groupName.value());
    return answersARow(remove);
}

Result<std::vector<ControlRule>> SecurityStore::controlRules(std::string_view application,
                                                             std::string_view procedure) {
    // Unlike the lookup of a single rule, an unfit name is an error here, so an empty list means
    // that the procedure has no rules stored.
    auto key = procedureKey(application, procedure);
    if (!key)
        return key.error();
    // Two of the four key columns are bound, so the rules of every control and group come back and
    // the caller picks out its own.
    auto select = query(sql::rowsByKey(Tables::GAXSCC, keyOf(Tables::GAXSCC), 2, ruleColumns, engine()));
    if (!select)
        return select.error();
    select->bind(1, key->application).bind(2, key->procedure);
    return select->collect(readRule);
}

Result<std::optional<std::string>> SecurityStore::sheet(std::string_view application, std::string_view module,
                                                        std::string_view procedure) {
    auto key = procedureKey(application, procedure);
    auto moduleName = name(module, moduleWidth, "el módulo");
    if (!key || !moduleName)
        return std::optional<std::string>{};
    // This table's key puts the module between application and procedure, so the binding order
    // differs from that of the other procedure tables.
    auto select =
        query(sql::rowsByKey(Tables::GAXFIC, keyOf(Tables::GAXFIC), 3, {Fields::GAXFIC::TEXTO}, engine()));
    if (select)
        select->bind(1, key->application).bind(2, moduleName.value()).bind(3, key->procedure);
    return readOne(select, [](Query& row) { return row.text(0); });
}

Result<void> SecurityStore::setSheet(std::string_view application, std::string_view module,
                                     std::string_view procedure, std::string_view text) {
    auto key = procedureKey(application, procedure);
    if (!key)
        return key.error();
    auto moduleName = name(module, moduleWidth, "el módulo");
    if (!moduleName)
        return moduleName.error();
    // Checked before the statement is prepared; a text of exactly sheetWidth passes. The text is
    // neither clipped nor required, so an empty sheet can be stored.
    if (text.size() > sheetWidth)
        return makeError(ErrorCategory::InvalidValue,
                         "La ficha técnica no puede pasar de " + std::to_string(sheetWidth) + " caracteres.");
    // Replaces any sheet already stored under the same application, module and procedure.
    auto upsert = query(sql::upsertRecord(Tables::GAXFIC, keyOf(Tables::GAXFIC), engine()));
    if (!upsert)
        return upsert.error();
    return upsert->bind(1, key->application)
        .bind(2, moduleName.value())
        .bind(3, key->procedure)
        .bind(4, text)
        .run();
}

} // namespace GAX40
