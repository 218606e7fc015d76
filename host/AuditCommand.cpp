/*
 * Prints the audit trail as CSV or removes entries from it, with the same filter built from the
 * options in both cases. run() checks the arguments first, then prepares the database and goes on
 * to print() or prune(). The answers and the output come in as streams, while errors go to
 * standard error with status 1.
 */
#include "host/AuditCommand.h"

#include "libs/tarv/Catalog.h"
#include "libs/tarv/Library.h"
#include "platform/core/CsvLine.h"
#include "platform/data/AuditTrail.h"

#include <CLI/CLI.hpp>
#include <array>
#include <iostream>

namespace host {

namespace {

int fail(const std::string& text) {
    std::cerr << "zemo: " << text << '\n';
    return 1;
}

// Reads one line and accepts only the exact spellings below: "Si" or an "s" followed by a space
// counts as no. An empty line or the end of the input is also a no, so nothing is removed without
// an answer.
bool confirmed(std::istream& answers) {
    std::string answer;
    if (!std::getline(answers, answer))
        return false;
    return answer == "s" || answer == "S" || answer == "si" || answer == "sí" || answer == "SI" ||
           answer == "SÍ";
}

} // namespace

AuditCommand::AuditCommand(CLI::App& app) {
    m_command = app.add_subcommand("audit", "Print the record of changes as CSV, or prune old entries");
    m_data.addTo(*m_command);
    m_command->add_option("--table", m_table,
                          "Only the changes of this table (POL, TPZ, IND, PIN, PMQ, ...)");
    m_command->add_option("--since", m_since, "Only the changes made on or after this day (yyyy-mm-dd, UTC)");
    m_command->add_option("--user", m_user, "Only the changes made by this user");
    m_command->add_option("--before", m_before, "Only the changes made before this day (yyyy-mm-dd, UTC)");
    m_command->add_flag("--prune", m_prune,
                        "Remove the entries chosen (needs --before) instead of printing them");
    m_command->add_flag("--yes", m_yes, "With --prune: do not ask for confirmation");
}

bool AuditCommand::parsed() const {
    return m_command->parsed();
}

int AuditCommand::run(std::istream& answers, std::ostream& out) {
    // The arguments are checked before prepare(), so a mistyped date or table does not create a
    // data folder or open a database.
    for (const std::string* date : {&m_since, &m_before}) {
        if (!date->empty() && !platform::data::validAuditDate(*date))
            return fail("La fecha \"" + *date + "\" no tiene la forma aaaa-mm-dd.");
    }
    if (!m_table.empty() && !TARV::findTable(m_table))
        return fail("No existe la tabla " + m_table + ".");
    // Without an end date a removal could reach up to the newest entries, so --before is required
    // even with --yes.
    if (m_prune && m_before.empty())
        return fail("Para borrar entradas hay que decir hasta qué día con --before.");
    if (auto prepared = m_data.prepare(); !prepared)
        return fail(prepared.error().text);
    return m_prune ? prune(answers, out) : print(out);
}

int AuditCommand::print(std::ostream& out) {
    platform::data::AuditFilter const filter{m_table, 0, m_since, m_before, m_user};
    // The byte-order mark has to be the first thing written, so it shares the string with the
    // header line.
    std::string text(platform::csv::byteOrderMark);
    std::array<std::string, 9> const header{"entrada", "fecha_utc", "tabla", "clave",  "operacion",
                                            "usuario", "campo",     "antes", "despues"};
    platform::csv::appendLine(text, header);
    out << text;
    std::array<std::string, 9> cells;
    auto read = platform::data::readAudit(
        *TARV::database(), filter, platform::data::AuditOrder::OldestFirst, 0,
        [&](const platform::data::AuditEntry& entry) {
            // Six values are assigned to nine cells, which empties the last three and clears what
            // the previous entry left there. An entry without fields then gives one line with
            // those cells empty; an entry with two changed fields gives two lines that repeat the
            // first six.
            cells = {std::to_string(entry.id), entry.at, entry.table, entry.key, entry.operation, entry.user};
            text.clear();
            if (entry.fields.empty())
                platform::csv::appendLine(text, cells);
            for (const platform::data::AuditField& field : entry.fields) {
                cells[6] = field.name;
                cells[7] = field.before;
                cells[8] = field.after;
                platform::csv::appendLine(text, cells);
            }
            out << text;
        });
    // Entries are written as they are read, so a failure here can follow lines already printed;
    // the exit status is what marks the output as incomplete.
    if (!read)
        return fail(read.error().text);
    out.flush();
    // A stream stays failed after a bad write, so one test after the flush covers all the lines,
    // for instance when the disk fills up.
    return out ? 0 : fail("No se pudo escribir el registro de cambios.");
}

int AuditCommand::prune(std::istream& answers, std::ostream& out) {
    // --table, --since and --user are passed on as well, and the same filter serves the count and
    // the removal.
    platform::data::AuditFilter const filter{m_table, 0, m_since, m_before, m_user};
    auto counted = platform::data::countAudit(*TARV::database(), filter);
    if (!counted)
        return fail(counted.error().text);
    // Nothing to remove is a success, and no question is asked.
    if (counted.value() == 0) {
        out << "No hay entradas anteriores al " << m_before << " que borrar.\n";
        return 0;
    }
    if (!m_yes) {
        out << "Se borrarán " << counted.value() << " entradas del registro de cambios anteriores al "
            << m_before << ". ¿Continuar? (s/N): " << std::flush;
        // A refusal returns 1, so a caller can tell it from a completed removal.
        if (!confirmed(answers)) {
            out << "No se borró nada.\n";
            return 1;
        }
    }
    auto pruned = platform::data::pruneAudit(*TARV::database(), filter);
    if (!pruned)
        return fail(pruned.error().text);
    // This figure comes from the removal itself, not from the earlier count.
    out << pruned.value() << " entradas borradas.\n";
    return 0;
}

} // namespace host
