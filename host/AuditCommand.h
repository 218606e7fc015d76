#pragma once

#include "host/DataOptions.h"

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace host {

// `zemo audit`: prints the record of changes as CSV (the spreadsheet form: UTF-8 with a byte-order
// mark, semicolons), one line per changed field, oldest first, filtered by table, date and user;
// with --prune it removes the entries before a date instead, after asking for confirmation on
// standard input (--yes answers it for scripts).
class AuditCommand {
public:
    explicit AuditCommand(CLI::App& app);

    bool parsed() const;
    int run(std::istream& answers, std::ostream& out);

private:
    int print(std::ostream& out);
    int prune(std::istream& answers, std::ostream& out);

    CLI::App* m_command = nullptr;
    DataOptions m_data;
    std::string m_table;
    std::string m_since;
    std::string m_before;
    std::string m_user;
    bool m_prune = false;
    bool m_yes = false;
};

} // namespace host
