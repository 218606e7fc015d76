#include "libs/tarv/InForceTotals.h"

#include "libs/tarv/Fields.h"
#include "libs/tarv/PMQRecord.h"
#include "libs/tarv/POLRecord.h"
#include "libs/tarv/Tables.h"
#include "libs/tarv/ThreadTables.h"
#include "platform/core/Cp1252.h"
#include "platform/core/FixedText.h"
#include "platform/data/Connection.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/Statement.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace TARV {

namespace {

using platform::Result;
using platform::data::Connection;
using platform::data::Statement;

// What one policy adds to its company's totals on each day from `from` to `to` (yyyymmdd, compared
// as the in-force test compares stored dates).
struct Contribution {
    std::string company; // UTF-8
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::int64_t policies = 0;
    std::int64_t machines = 0;
    double value = 0;

    bool inForceSomeDay() const { return from <= to; }
    Contribution negated() const {
        Contribution result = *this;
        result.policies = -policies;
        result.machines = -machines;
        result.value = -value;
        return result;
    }
};

std::int64_t storedDateAt(const void* record, std::size_t offset) {
    platform::StoredDate date;
    std::memcpy(&date, static_cast<const unsigned char*>(record) + offset, sizeof date);
    return platform::data::codec::storedDate(date);
}

std::string textAt(const void* record, std::size_t offset, std::size_t size) {
    auto const* text = static_cast<const char*>(record) + offset;
    return platform::cp1252ToUtf8(platform::fieldText(std::span<const char>(text, size)));
}

std::string policyNumber(const POLRecord& policy) {
    return textAt(&policy, offsetof(POLRecord, NRO_POLIZA), sizeof policy.NRO_POLIZA);
}

// The statements that move one company's rows, prepared on one connection.
class TotalsWriter {
public:
    static Result<TotalsWriter> prepare(Connection& db) {
        auto p = [&db](int n) { return db.placeholder(n); };
        std::string const table = "\"CSGVIG\"";
        std::string const columns = " (\"CIA_SEGUROS\", \"DESDE\", \"POLIZAS\", \"EQUIPOS\", \"VALOR\")";
        std::string const conflict = " ON CONFLICT (\"CIA_SEGUROS\", \"DESDE\")";
        TotalsWriter writer;
        // The company's row at day 0 is made when missing and written to in any case, which locks it
        // until the transaction ends: writers of one company take turns (the rows a writer adds copy
        // their neighbours' totals, which must not be moving meanwhile).
        auto lock = db.prepare("INSERT INTO " + table + columns + " VALUES (" + p(1) + ", 0, 0, 0, 0)" +
                               conflict + " DO UPDATE SET \"POLIZAS\" = " + table + ".\"POLIZAS\"");
        // A row at a day where the totals start to differ, holding the totals of the row before it.
        auto split = db.prepare("INSERT INTO " + table + columns + " SELECT " + p(1) + ", " + p(2) +
                                ", \"POLIZAS\", \"EQUIPOS\", \"VALOR\" FROM " + table +
                                " WHERE \"CIA_SEGUROS\" = " + p(1) + " AND \"DESDE\" < " + p(2) +
                                " ORDER BY \"DESDE\" DESC LIMIT 1" + conflict + " DO NOTHING");
        auto add = db.prepare("UPDATE " + table + " SET \"POLIZAS\" = \"POLIZAS\" + " + p(2) +
                              ", \"EQUIPOS\" = \"EQUIPOS\" + " + p(3) + ", \"VALOR\" = \"VALOR\" + " + p(4) +
                              " WHERE \"CIA_SEGUROS\" = " + p(1) + " AND \"DESDE\" >= " + p(5) +
                              " AND \"DESDE\" <= " + p(6));
        for (auto* made : {&lock, &split, &add}) {
            if (!*made)
                return made->error();
        }
        writer.m_lock = std::move(lock.value());
        writer.m_split = std::move(split.value());
        writer.m_add = std::move(add.value());
        return writer;
    }

    // Moves the totals by every contribution of one write. They are applied by company code, and by
    // first day within a company, whatever the order the write produced them in: a write takes its
    // companies' rows in that one order, so two writes moving totals between the same companies in
    // opposite directions wait for each other instead of each holding a row the other waits for.
    Result<void> apply(std::vector<Contribution> contributions) {
        std::sort(contributions.begin(), contributions.end(),
                  [](const Contribution& a, const Contribution& b) {
                      return std::tie(a.company, a.from) < std::tie(b.company, b.from);
                  });
        for (const Contribution& c : contributions) {
            if (auto applied = apply(c); !applied)
                return applied;
        }
        return {};
    }

private:
    Result<void> apply(const Contribution& c) {
        if (!c.inForceSomeDay() || (c.policies == 0 && c.machines == 0 && c.value == 0))
            return {};
        m_lock->bindText(1, c.company);
        if (auto done = run(*m_lock); !done)
            return done;
        for (std::int64_t day : {c.from, c.to + 1}) {
            m_split->bindText(1, c.company);
            m_split->bindInteger(2, day);
            if (auto done = run(*m_split); !done)
                return done;
        }
        m_add->bindText(1, c.company);
        m_add->bindInteger(2, c.policies);
        m_add->bindInteger(3, c.machines);
        m_add->bindReal(4, c.value);
        m_add->bindInteger(5, c.from);
        m_add->bindInteger(6, c.to);
        return run(*m_add);
    }

    static Result<void> run(Statement& statement) {
        auto stepped = statement.step();
        if (!stepped)
            return stepped.error();
        if (stepped.value())
            statement.reset();
        return {};
    }

    std::unique_ptr<Statement> m_lock;
    std::unique_ptr<Statement> m_split;
    std::unique_ptr<Statement> m_add;
};

// A policy counts once in its company's totals on the days it is in force, with the machines and
// value its links (read by `links`) add. The links do not change in a write of POL.
bool movesTotals(const POLRecord& was, const POLRecord& is) {
    return std::memcmp(was.NRO_POLIZA, is.NRO_POLIZA, sizeof was.NRO_POLIZA) != 0 ||
           std::memcmp(&was.F_INICIO, &is.F_INICIO, sizeof was.F_INICIO) != 0 ||
           std::memcmp(&was.F_VENCE, &is.F_VENCE, sizeof was.F_VENCE) != 0 ||
           std::memcmp(was.CIA_SEGUROS, is.CIA_SEGUROS, sizeof was.CIA_SEGUROS) != 0;
}

Result<std::optional<Contribution>> contributionOf(Statement& links, const POLRecord& policy) {
    links.bindText(1, policyNumber(policy));
    auto row = links.step();
    if (!row)
        return row.error();
    Contribution c{textAt(&policy, offsetof(POLRecord, CIA_SEGUROS), sizeof policy.CIA_SEGUROS),
                   storedDateAt(&policy, offsetof(POLRecord, F_INICIO)),
                   storedDateAt(&policy, offsetof(POLRecord, F_VENCE)),
                   1,
                   row.value() ? links.integer(0) : 0,
                   row.value() ? links.real(1) : 0};
    links.reset();
    return std::optional<Contribution>{std::move(c)};
}

// The link's value, which sits unaligned in the packed record.
double linkValue(const PMQRecord& record) {
    double value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offsetof(PMQRecord, VALOR),
                sizeof value);
    return value;
}

// A link counts its machine and value in the totals of its policy (read by `policy`) on the days the
// policy is in force. A link to a policy that is not on file counts nowhere.
bool movesTotals(const PMQRecord& was, const PMQRecord& is) {
    return std::memcmp(was.NRO_POLIZA, is.NRO_POLIZA, sizeof was.NRO_POLIZA) != 0 ||
           linkValue(was) != linkValue(is);
}

Result<std::optional<Contribution>> contributionOf(Statement& policy, const PMQRecord& link) {
    policy.bindText(1, textAt(&link, offsetof(PMQRecord, NRO_POLIZA), sizeof link.NRO_POLIZA));
    auto row = policy.step();
    if (!row)
        return row.error();
    if (!row.value())
        return std::optional<Contribution>{};
    Contribution c{std::string(policy.text(2)), policy.integer(0), policy.integer(1), 0, 1, linkValue(link)};
    policy.reset();
    return std::optional<Contribution>{std::move(c)};
}

// A record of POL or PMQ written: the record as it was leaves the totals it counted in, and the
// record as it is joins those it counts in, in one apply (so in company order). `read` is the
// statement its contribution reads (contributionOf).
template <typename Record> class ContributionWriter final : public platform::data::DerivedData::Writer {
public:
    ContributionWriter(TotalsWriter totals, std::unique_ptr<Statement> read)
        : m_totals(std::move(totals)), m_read(std::move(read)) {}

    Result<void> written(const void* before, const void* after) override {
        auto const* was = static_cast<const Record*>(before);
        auto const* is = static_cast<const Record*>(after);
        if (was && is && !movesTotals(*was, *is))
            return {};
        std::vector<Contribution> moves;
        for (auto [record, leaves] : {std::pair{was, true}, std::pair{is, false}}) {
            if (!record)
                continue;
            auto contribution = contributionOf(*m_read, *record);
            if (!contribution)
                return contribution.error();
            if (contribution.value())
                moves.push_back(leaves ? contribution.value()->negated() : *contribution.value());
        }
        return m_totals.apply(std::move(moves));
    }

private:
    TotalsWriter m_totals;
    std::unique_ptr<Statement> m_read;
};

class InForceTotals final : public platform::data::DerivedData {
public:
    Result<std::unique_ptr<Writer>> writerFor(Connection& db,
                                              const platform::data::TableDef& table) const override {
        if (&table != &Tables::POL && &table != &Tables::PMQ)
            return std::unique_ptr<Writer>();
        auto totals = TotalsWriter::prepare(db);
        if (!totals)
            return totals.error();
        if (&table == &Tables::POL) {
            auto links = db.prepare(
                "SELECT COUNT(*), COALESCE(SUM(\"VALOR\"), 0) FROM \"PMQ\" WHERE \"NRO_POLIZA\" = " +
                db.placeholder(1));
            if (!links)
                return links.error();
            return std::unique_ptr<Writer>(std::make_unique<ContributionWriter<POLRecord>>(
                std::move(totals.value()), std::move(links.value())));
        }
        auto policy = db.prepare(
            "SELECT \"F_INICIO\", \"F_VENCE\", \"CIA_SEGUROS\" FROM \"POL\" WHERE \"NRO_POLIZA\" = " +
            db.placeholder(1));
        if (!policy)
            return policy.error();
        return std::unique_ptr<Writer>(std::make_unique<ContributionWriter<PMQRecord>>(
            std::move(totals.value()), std::move(policy.value())));
    }

    Result<void> rebuild(Connection& db) const override {
        // Each policy adds its totals on its first day in force and takes them away the day after
        // its last; a company's rows are the running sums of those changes, day by day.
        struct Change {
            std::int64_t policies = 0;
            std::int64_t machines = 0;
            double value = 0;
        };
        std::map<std::string, std::map<std::int64_t, Change>> changes;
        auto policies =
            db.prepare("SELECT p.\"CIA_SEGUROS\", p.\"F_INICIO\", p.\"F_VENCE\", "
                       "(SELECT COUNT(*) FROM \"PMQ\" l WHERE l.\"NRO_POLIZA\" = p.\"NRO_POLIZA\"), "
                       "(SELECT COALESCE(SUM(l.\"VALOR\"), 0) FROM \"PMQ\" l "
                       "WHERE l.\"NRO_POLIZA\" = p.\"NRO_POLIZA\") FROM \"POL\" p");
        if (!policies)
            return policies.error();
        Statement& read = *policies.value();
        for (;;) {
            auto row = read.step();
            if (!row)
                return row.error();
            if (!row.value())
                break;
            std::int64_t const from = read.isNull(1) ? 0 : read.integer(1);
            std::int64_t const to = read.isNull(2) ? 0 : read.integer(2);
            if (from > to)
                continue;
            auto& company = changes[std::string(read.text(0))];
            Change& first = company[from];
            Change& after = company[to + 1];
            first.policies += 1;
            first.machines += read.integer(3);
            first.value += read.real(4);
            after.policies -= 1;
            after.machines -= read.integer(3);
            after.value -= read.real(4);
        }
        if (auto cleared = db.execute("DELETE FROM \"CSGVIG\""); !cleared)
            return cleared;
        auto insert =
            db.prepare("INSERT INTO \"CSGVIG\" (\"CIA_SEGUROS\", \"DESDE\", \"POLIZAS\", \"EQUIPOS\", "
                       "\"VALOR\") VALUES (" +
                       db.placeholder(1) + ", " + db.placeholder(2) + ", " + db.placeholder(3) + ", " +
                       db.placeholder(4) + ", " + db.placeholder(5) + ")");
        if (!insert)
            return insert.error();
        Statement& write = *insert.value();
        for (auto& [company, days] : changes) {
            days.try_emplace(0); // every company's first row is at day 0
            Change running;
            for (const auto& [day, change] : days) {
                running.policies += change.policies;
                running.machines += change.machines;
                running.value += change.value;
                write.bindText(1, company);
                write.bindInteger(2, day);
                write.bindInteger(3, running.policies);
                write.bindInteger(4, running.machines);
                write.bindReal(5, running.value);
                auto stepped = write.step();
                if (!stepped)
                    return stepped.error();
                if (stepped.value())
                    write.reset();
            }
        }
        return {};
    }
};

} // namespace

const platform::data::DerivedData& inForceTotals() {
    static const InForceTotals totals;
    return totals;
}

platform::data::FileManager& inForceTotalsFile() {
    return ThreadTables::current().inForceTotals();
}

} // namespace TARV
