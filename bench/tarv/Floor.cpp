/*
 * Runs one prepared statement straight through the SQLite or PostgreSQL C API, as the lower bound
 * that page reads are compared with. Floor::open() picks the engine from the URL, and the
 * constructor connects and prepares once, so run() pays only for binding, executing and reading.
 * Each run adds what it reads to a sink handed to the benchmark library, which keeps the compiler
 * from dropping the reads. plan() explains the same statement with the same parameters. Failures
 * that are checked abort the process.
 */
#include "Floor.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace bench {

namespace {

// Aborts instead of throwing, so the code after a check runs only on success and callers release
// nothing before calling this.
[[noreturn]] void fail(const char* what, const char* message) {
    std::fprintf(stderr, "floor: %s: %s\n", what, message);
    std::abort();
}

// What a column holds, from its declared type, asked once when the statement is prepared.
enum class ColumnKind { Integer, Real, Text };

// Matches parts of the upper-cased type, so "bigint" gives Integer and "double precision" gives
// Real. SQLite reports no declared type for an expression; that null becomes an empty string and
// falls through to Text.
ColumnKind declaredKind(const char* declared) {
    std::string type = declared ? declared : "";
    for (char& c : type)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (type.find("INT") != std::string::npos)
        return ColumnKind::Integer;
    if (type.find("REAL") != std::string::npos || type.find("DOUB") != std::string::npos ||
        type.find("FLOA") != std::string::npos)
        return ColumnKind::Real;
    return ColumnKind::Text;
}

class SqliteFloor final : public Floor {
public:
    SqliteFloor(const std::string& path, const std::string& sql) : m_sql(sql) {
        // Without a mutex, like the driver; and with no lock of its own around the calls, which the
        // driver's connection takes because a session's threads share it.
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK)
            fail("open", sqlite3_errmsg(m_db));
        // The same cache settings the driver uses, so the floor is not slowed by a smaller cache.
        sqlite3_exec(m_db, "PRAGMA mmap_size=1073741824; PRAGMA cache_size=-65536;", nullptr, nullptr,
                     nullptr);
        if (sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) !=
            SQLITE_OK)
            fail("prepare", sqlite3_errmsg(m_db));
        // Filled in column order, so the index in m_kinds is the column number that run() reads.
        for (int c = 0; c < sqlite3_column_count(m_statement); ++c)
            m_kinds.push_back(declaredKind(sqlite3_column_decltype(m_statement, c)));
    }
    ~SqliteFloor() override {
        // The statement goes first, because sqlite3_close() refuses to close a connection that
        // still has one.
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }

    // Parameters are numbered from 1 in SQLite, hence the shift. SQLITE_STATIC makes SQLite keep
    // the caller's pointer instead of copying the text, so the vector must stay alive and
    // unchanged until stepping ends; run() and plan() both finish stepping before they return.
    static void bind(sqlite3_stmt* statement, const std::vector<Parameter>& parameters) {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            if (const auto* number = std::get_if<std::int64_t>(&parameters[i]))
                sqlite3_bind_int64(statement, index, *number);
            else {
                const std::string& text = std::get<std::string>(parameters[i]);
                sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
        }
    }

    std::vector<std::string> plan(const std::vector<Parameter>& parameters) override {
        sqlite3_stmt* explain = nullptr;
        if (sqlite3_prepare_v2(m_db, ("EXPLAIN QUERY PLAN " + m_sql).c_str(), -1, &explain, nullptr) !=
            SQLITE_OK)
            fail("explain", sqlite3_errmsg(m_db));
        bind(explain, parameters);
        std::vector<std::string> lines;
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail; the ones before it are ids and a
        // reserved field.
        while (sqlite3_step(explain) == SQLITE_ROW)
            lines.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(explain, 3)));
        sqlite3_finalize(explain);
        return lines;
    }

    std::size_t run(const std::vector<Parameter>& parameters) override {
        bind(m_statement, parameters);
        // Every column of a page's rows is read where SQLite holds it; the row after the page only
        // says that there is more, so it is stepped to and not read.
        std::size_t rows = 0;
        while (sqlite3_step(m_statement) == SQLITE_ROW) {
            ++rows;
            // The extra row is counted before the break, so the result is at most pageRows + 1,
            // and a value above pageRows means that more rows follow.
            if (rows > pageRows)
                break;
            for (int c = 0; c < static_cast<int>(m_kinds.size()); ++c) {
                switch (m_kinds[static_cast<std::size_t>(c)]) {
                case ColumnKind::Integer:
                    m_sink += sqlite3_column_int64(m_statement, c);
                    break;
                case ColumnKind::Real:
                    m_sink += static_cast<std::int64_t>(sqlite3_column_double(m_statement, c));
                    break;
                case ColumnKind::Text: {
                    // The text is fetched before its length, so that the byte count is that of the
                    // UTF-8 form. A NULL column gives a null pointer and length 0, and adds
                    // nothing to the sink.
                    const unsigned char* text = sqlite3_column_text(m_statement, c);
                    m_sink += sqlite3_column_bytes(m_statement, c) + (text ? text[0] : 0);
                    break;
                }
                }
            }
        }
        // The loop may have stopped in the middle of the result. Without the reset, the next run
        // could not bind new values to this statement.
        sqlite3_reset(m_statement);
        benchmark::DoNotOptimize(m_sink);
        return rows;
    }

private:
    std::string m_sql;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    std::vector<ColumnKind> m_kinds;
    std::int64_t m_sink = 0;
};

// Keeps one connection with a server-side statement named "floor", which run() executes and plan()
// explains.
class PostgresFloor final : public Floor {
public:
    PostgresFloor(const std::string& url, const std::string& sql) : m_connection(PQconnectdb(url.c_str())) {
        if (PQstatus(m_connection) != CONNECTION_OK)
            fail("connect", PQerrorMessage(m_connection));
        // With no parameter types given, the server infers them from the SQL, which lets run()
        // send every value as text.
        PGresult* prepared = PQprepare(m_connection, "floor", sql.c_str(), 0, nullptr);
        if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
            fail("prepare", PQerrorMessage(m_connection));
        PQclear(prepared);
    }
    ~PostgresFloor() override { PQfinish(m_connection); }

    // EXPLAIN EXECUTE takes its arguments inside the SQL, so they are written as literals: 5 and
    // "abc" give EXPLAIN EXECUTE floor(5, 'abc'). PQescapeLiteral() adds the quotes itself. With
    // no parameters, neither parenthesis is written.
    std::vector<std::string> plan(const std::vector<Parameter>& parameters) override {
        std::string text = "EXPLAIN EXECUTE floor";
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            text += i ? ", " : "(";
            if (const auto* number = std::get_if<std::int64_t>(&parameters[i])) {
                text += std::to_string(*number);
            } else {
                char* quoted = PQescapeLiteral(m_connection, std::get<std::string>(parameters[i]).c_str(),
                                               std::get<std::string>(parameters[i]).size());
                text += quoted;
                PQfreemem(quoted);
            }
        }
        text += parameters.empty() ? "" : ")";
        PGresult* result = PQexec(m_connection, text.c_str());
        if (PQresultStatus(result) != PGRES_TUPLES_OK)
            fail("explain", PQerrorMessage(m_connection));
        std::vector<std::string> lines;
        for (int r = 0; r < PQntuples(result); ++r)
            lines.emplace_back(PQgetvalue(result, r, 0));
        PQclear(result);
        return lines;
    }

    std::size_t run(const std::vector<Parameter>& parameters) override {
        m_values.clear();
        for (const Parameter& parameter : parameters) {
            if (const auto* number = std::get_if<std::int64_t>(&parameter))
                m_values.push_back(std::to_string(*number));
            else
                m_values.push_back(std::get<std::string>(parameter));
        }
        // Pointers are collected only after m_values is complete, because growing that vector can
        // move its strings and leave earlier pointers dangling. Both vectors are members, so their
        // storage is reused from run to run.
        m_pointers.clear();
        for (const std::string& value : m_values)
            m_pointers.push_back(value.c_str());
        // The null lengths and formats mean that all parameters are null-terminated text, and the
        // final 0 asks for the results as text too.
        PGresult* result = PQexecPrepared(m_connection, "floor", static_cast<int>(m_pointers.size()),
                                          m_pointers.data(), nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_TUPLES_OK)
            fail("run", PQerrorMessage(m_connection));
        const int rows = PQntuples(result);
        const int columns = PQnfields(result);
        // The texts are read where libpq holds them; the row after the page is only counted.
        const int read = std::min(rows, static_cast<int>(pageRows));
        for (int r = 0; r < read; ++r) {
            // A NULL value has length 0 and points to an empty string, so reading its first byte
            // is valid and adds 0.
            for (int c = 0; c < columns; ++c)
                m_sink += PQgetlength(result, r, c) + static_cast<unsigned char>(PQgetvalue(result, r, c)[0]);
        }
        PQclear(result);
        benchmark::DoNotOptimize(m_sink);
        // Unlike the SQLite side, this is the full row count, because libpq has already received
        // the whole result.
        return static_cast<std::size_t>(rows);
    }

private:
    PGconn* m_connection;
    std::vector<std::string> m_values;
    std::vector<const char*> m_pointers;
    std::int64_t m_sink = 0;
};

} // namespace

// Only these two prefixes select PostgreSQL; any other string is taken as the path of a SQLite
// file, which is opened read-only and so must already exist.
std::unique_ptr<Floor> Floor::open(const std::string& url, const std::string& sql) {
    if (url.starts_with("postgresql://") || url.starts_with("postgres://"))
        return std::make_unique<PostgresFloor>(url, sql);
    return std::make_unique<SqliteFloor>(url, sql);
}

} // namespace bench
