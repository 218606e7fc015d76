#pragma once

#include "platform/data/Statement.h"

#include <libpq-fe.h>
#include <string>
#include <vector>

namespace platform::data::postgres {

// A statement prepared on the server under its own name. Parameters travel as text; the first
// step executes it and the rows are then read from the result one by one.
class Statement final : public data::Statement {
public:
    Statement(PGconn* connection, std::string name) : m_connection(connection), m_name(std::move(name)) {}
    ~Statement() override;

    void bindNull(int index) override;
    void bindInteger(int index, std::int64_t value) override;
    void bindReal(int index, double value) override;
    void bindText(int index, std::string_view utf8) override;

    Result<bool> step() override;

    bool isNull(int column) const override;
    std::int64_t integer(int column) const override;
    double real(int column) const override;
    std::string_view text(int column) const override;

    void reset() override;

private:
    std::string& slot(int index);

    PGconn* m_connection;
    std::string m_name;
    std::vector<std::string> m_values;
    std::vector<bool> m_null;
    std::vector<char const*> m_pointers;
    PGresult* m_result = nullptr;
    int m_row = -1;
    int m_rows = 0;
};

} // namespace platform::data::postgres
