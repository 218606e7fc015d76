/*
 * Builds the insurance tables the benchmarks read, in a SQLite file or a PostgreSQL schema, from
 * values computed out of row numbers, so a given size yields the same rows wherever it is made.
 * Both builds take one path: create the tables, drop the indexes, load the rows, open the Database
 * again to get the indexes back, then gather statistics. A result is reused only if it was
 * finished: the file gets its final name last, and the schema its marker table last.
 */
#include "Generator.h"

#include "libs/tarv/Tables.h"
#include "platform/core/Dates.h"
#include "platform/data/Connection.h"
#include "platform/data/Database.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/Statement.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace bench {

namespace {

using platform::Error;
using platform::ErrorCategory;
using platform::makeError;
using platform::Result;

std::string digits(char letter, std::size_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%c%0*zu", letter, width, value);
    return text;
}

// A scatter of i over [0, n): consecutive policies get unrelated brokers, companies and types.
std::size_t spread(std::size_t i, std::size_t salt, std::size_t n) {
    // The salt keeps broker, company and type from starting at the same point. With salt 1 and n
    // 200, policy 0 gets 40503 % 200 = 103 and policy 1 gets 64. The multiplier leaves 161 modulo
    // 200, which shares no factor with 200, so 200 consecutive policies cover each broker once.
    return (i * 2654435761u + salt * 40503u) % n;
}

// One table to load. The row function fills the values for a row number, one per column and in the
// order of columns; the loaders match the two by position and do not check them.
struct Generated {
    const char* table;
    std::vector<const char*> columns;
    std::size_t rows;
    std::function<void(std::size_t, std::vector<std::string>&)> row;
};

std::vector<Generated> tables(const Sizes& sizes) {
    const platform::DayCount first = platform::toDayCount({1, 1, 2024});
    return {
        {"POL",
         {"NRO_POLIZA", "F_INICIO", "F_VENCE", "CORREDOR", "CIA_SEGUROS", "TIPO_POLIZA"},
         sizes.policies,
         [](std::size_t i, std::vector<std::string>& values) {
             values = {policyNumber(i),
                       std::to_string(startDate(i)),
                       std::to_string(expiryDate(i)),
                       brokerCode(spread(i, 1, Sizes::brokers)),
                       companyCode(spread(i, 2, Sizes::companies)),
                       typeCode(spread(i, 3, Sizes::types))};
         }},
        {"MAQ",
         {"NRO_MAQUINA", "DESCRIPCION", "F_ADQUIRI", "VALOR", "AREA"},
         sizes.machines,
         [first](std::size_t m, std::vector<std::string>& values) {
             values = {machineNumber(m), "Equipo de obra " + std::to_string(m),
                       std::to_string(platform::data::codec::storedDate(
                           platform::fromDayCount(first - static_cast<int>(m % 3000)))),
                       std::to_string(1000000 + (m % 997) * 10000), "Zona " + std::to_string(m % 40)};
         }},
        {"PMQ",
         {"NRO_MAQUINA", "NRO_POLIZA", "VALOR"},
         sizes.links,
         [machines = sizes.machines](std::size_t l, std::vector<std::string>& values) {
             // Three links in a row belong to one policy: link 7 is policy 2 with k 1.
             const std::size_t policy = l / 3;
             const std::size_t k = l % 3;
             // Every hundredth policy has a link to a machine that is not on file.
             std::string machine = policy % 100 == 0 && k == 2 ? digits('X', policy, 11)
                                                               : machineNumber((policy * 3 + k) % machines);
             values = {std::move(machine), policyNumber(policy), std::to_string(500000 + (l % 1000) * 1000)};
         }},
        // The insurance companies, each known by the partner code its policies hold.
        {"CSG",
         {"CIA_SEGUROS", "RAZON_SOCIAL", "TERCERO"},
         Sizes::companies,
         [](std::size_t c, std::vector<std::string>& values) {
             values = {companyCode(c), "Aseguradora " + std::to_string(c), companyCode(c)};
         }},
    };
}

// Loading is much quicker without the indexes. Forgetting the schema version makes the next opening
// of the Database create them again, as it does for a new database.
Result<void> dropIndexes(platform::data::Connection& connection) {
    if (auto forgotten = connection.execute("DELETE FROM schema_version"); !forgotten)
        return forgotten;
    for (const platform::data::TableDef* table : TARV::Tables::dictionary().tables) {
        for (const platform::data::KeyDef& key : table->keys) {
            // An index is named by the table's prefix, an underscore and the key's name. This has
            // to agree with the name the Database gives it, or IF EXISTS lets the drop pass with
            // nothing removed.
            const std::string name = std::string(table->prefix) + "_" + std::string(key.name);
            if (auto dropped = connection.execute("DROP INDEX IF EXISTS \"" + name + "\""); !dropped)
                return dropped;
        }
    }
    return {};
}

std::string insertSql(const Generated& table, bool postgres) {
    std::string columns;
    std::string values;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        columns += std::string(i ? ", " : "") + "\"" + table.columns[i] + "\"";
        values += std::string(i ? ", " : "") + (postgres ? "$" : "?") + std::to_string(i + 1);
    }
    return "INSERT INTO \"" + std::string(table.table) + "\" (" + columns + ") VALUES (" + values + ")";
}

// Loads all tables in one transaction, as SQLite would otherwise commit after every insert. An
// error returns before the commit, so a partial load is not kept.
Result<void> loadSqlite(const std::string& path, const Sizes& sizes) {
    auto connection = platform::data::Connection::open(path);
    if (!connection)
        return connection.error();
    auto& db = *connection.value();
    if (auto dropped = dropIndexes(db); !dropped)
        return dropped;
    if (auto begun = db.begin(); !begun)
        return begun;
    std::vector<std::string> values;
    for (const Generated& table : tables(sizes)) {
        auto insert = db.prepare(insertSql(table, false));
        if (!insert)
            return insert.error();
        for (std::size_t i = 0; i < table.rows; ++i) {
            table.row(i, values);
            // Parameters count from 1, values from 0. Numbers are bound as text too, so the type
            // they are stored as follows from the column's affinity.
            for (std::size_t c = 0; c < values.size(); ++c)
                insert.value()->bindText(static_cast<int>(c) + 1, values[c]);
            if (auto stepped = insert.value()->step(); !stepped)
                return stepped.error();
            insert.value()->reset();
        }
    }
    return db.commit();
}

Result<void> copyPostgres(PGconn* connection, const Generated& table) {
    std::string sql = "COPY \"" + std::string(table.table) + "\" (";
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        sql += std::string(i ? ", " : "") + "\"" + table.columns[i] + "\"";
    sql += ") FROM STDIN";
    PGresult* started = PQexec(connection, sql.c_str());
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    if (!copying)
        return makeError(ErrorCategory::Internal, PQerrorMessage(connection));
    std::string buffer;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < table.rows; ++i) {
        table.row(i, values);
        for (std::size_t c = 0; c < values.size(); ++c) {
            buffer += values[c];
            // COPY's text format parts columns with tabs and ends rows with newlines. The
            // generated values hold no tab, newline or backslash, so they go in unescaped; new
            // values must keep to that.
            buffer += c + 1 < values.size() ? '\t' : '\n';
        }
        // Sends about a mebibyte at a time, and what is left with the last row. A table without
        // rows sends nothing.
        if (buffer.size() > (1 << 20) || i + 1 == table.rows) {
            if (PQputCopyData(connection, buffer.data(), static_cast<int>(buffer.size())) != 1)
                return makeError(ErrorCategory::Internal, PQerrorMessage(connection));
            buffer.clear();
        }
    }
    if (PQputCopyEnd(connection, nullptr) != 1)
        return makeError(ErrorCategory::Internal, PQerrorMessage(connection));
    PGresult* ended = PQgetResult(connection);
    const bool ok = PQresultStatus(ended) == PGRES_COMMAND_OK;
    PQclear(ended);
    // libpq takes no new command until PQgetResult has returned null, so the results are drained
    // before the next table's COPY.
    while (PGresult* more = PQgetResult(connection))
        PQclear(more);
    if (!ok)
        return makeError(ErrorCategory::Internal, PQerrorMessage(connection));
    return {};
}

// Each COPY commits by itself, so a failure leaves the earlier tables loaded. The caller's marker
// table is then missing, and the next run builds the schema afresh.
Result<void> loadPostgres(const std::string& url, const Sizes& sizes) {
    {
        auto connection = platform::data::Connection::open(url);
        if (!connection)
            return connection.error();
        if (auto dropped = dropIndexes(*connection.value()); !dropped)
            return dropped;
    }
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(url.c_str()), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
        return makeError(ErrorCategory::ConnectionLost, PQerrorMessage(connection.get()));
    for (const Generated& table : tables(sizes)) {
        if (auto copied = copyPostgres(connection.get(), table); !copied)
            return copied;
    }
    return {};
}

// Opening the Database recreates the indexes because dropIndexes removed the schema version.
// ANALYZE comes after it so that SQLite gathers statistics on the indexes too, which its planner
// uses to choose among them.
Result<void> createIndexesAndAnalyze(const std::string& url) {
    auto database = platform::data::Database::open(url, TARV::Tables::dictionary());
    if (!database)
        return database.error();
    auto connection = database.value()->connection();
    if (!connection)
        return connection.error();
    return connection.value()->execute("ANALYZE");
}

} // namespace

std::string policyNumber(std::size_t i) {
    return digits('P', i, 9);
}
std::string brokerCode(std::size_t b) {
    // digits puts its letter ahead of the four digits and substr takes it off: broker 7 goes from
    // 00007 to 0007 and becomes 86000007.
    return "8600" + digits('0', b, 4).substr(1);
}
std::string companyCode(std::size_t c) {
    return "8900" + digits('0', c, 4).substr(1);
}
std::string typeCode(std::size_t t) {
    return digits('T', t, 3);
}
std::string machineNumber(std::size_t m) {
    return digits('M', m, 11);
}

// Steps 37 days per policy from 1 January 2025 and wraps after 2557 days, so neighbours by number
// lie apart by date. Policy 1 expires on 20250207; policy 70 wraps to 2590 - 2557 = 33 days,
// 20250203.
std::int64_t expiryDate(std::size_t i) {
    static const platform::DayCount first = platform::toDayCount({1, 1, 2025});
    return platform::data::codec::storedDate(
        platform::fromDayCount(first + static_cast<platform::DayCount>((i * 37) % 2557)));
}

// Uses the same offset as expiryDate, counted from 1 January 2024, so a policy runs 366 days. A
// change of step or wrap must be made in both.
std::int64_t startDate(std::size_t i) {
    static const platform::DayCount first = platform::toDayCount({1, 1, 2024});
    return platform::data::codec::storedDate(
        platform::fromDayCount(first + static_cast<platform::DayCount>((i * 37) % 2557)));
}

Result<std::string> sqliteDatabase(const std::string& folder, std::size_t policies) {
    const std::filesystem::path path =
        std::filesystem::path(folder) / ("zemo-bench-" + std::to_string(policies) + ".sqlite");
    if (std::filesystem::exists(path))
        return path.string();
    std::filesystem::create_directories(folder);
    const std::string part = path.string() + ".part";
    // An interrupted run may have left these, and SQLite could take an old -wal beside the new
    // file for part of it.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(part + suffix);
    std::fprintf(stderr, "generating %s ...\n", path.c_str());
    {
        auto created = platform::data::Database::open(part, TARV::Tables::dictionary());
        if (!created)
            return created.error();
    }
    if (auto loaded = loadSqlite(part, Sizes::of(policies)); !loaded)
        return loaded.error();
    if (auto indexed = createIndexesAndAnalyze(part); !indexed)
        return indexed.error();
    {
        auto connection = platform::data::Connection::open(part);
        if (!connection)
            return connection.error();
        // Moves what the write-ahead log still holds into the main file, since that file alone is
        // renamed and the log is deleted below.
        if (auto checkpoint = connection.value()->execute("PRAGMA wal_checkpoint(TRUNCATE)"); !checkpoint)
            return checkpoint.error();
    }
    for (const char* suffix : {"-wal", "-shm"})
        std::filesystem::remove(part + suffix);
    std::filesystem::rename(part, path);
    return path.string();
}

Result<std::string> postgresDatabase(const std::string& server, std::size_t policies) {
    const std::string schema = "zemo_bench_" + std::to_string(policies);
    // Connections made with this URL look up unqualified table names in the schema. %3D is the
    // encoded equals sign, and & is used when the server URL already has a query part.
    const std::string url =
        server + (server.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
    auto admin = platform::data::Connection::open(server);
    if (!admin)
        return admin.error();
    auto marker = admin.value()->prepare(
        "SELECT 1 FROM pg_tables WHERE schemaname = $1 AND tablename = 'bench_complete'");
    if (!marker)
        return marker.error();
    marker.value()->bindText(1, schema);
    auto found = marker.value()->step();
    if (!found)
        return found.error();
    marker.value()->reset();
    if (found.value())
        return url;
    std::fprintf(stderr, "generating PostgreSQL schema %s ...\n", schema.c_str());
    for (const std::string& sql :
         {"DROP SCHEMA IF EXISTS " + schema + " CASCADE", "CREATE SCHEMA " + schema}) {
        if (auto done = admin.value()->execute(sql); !done)
            return done.error();
    }
    {
        auto created = platform::data::Database::open(url, TARV::Tables::dictionary());
        if (!created)
            return created.error();
    }
    if (auto loaded = loadPostgres(url, Sizes::of(policies)); !loaded)
        return loaded.error();
    if (auto indexed = createIndexesAndAnalyze(url); !indexed)
        return indexed.error();
    // Made last, so its presence means a complete load. The admin connection was opened without
    // the schema's search path, so the name is spelled out.
    if (auto done = admin.value()->execute("CREATE TABLE " + schema + ".bench_complete ()"); !done)
        return done.error();
    return url;
}

} // namespace bench
