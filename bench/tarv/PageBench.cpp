// Page reads of the insurance tables: each operation through the ViewManager ("view") and, beside
// it, the same statement through the engine's C API alone ("floor"). Settings: BenchDatabases.h.

#include "BenchDatabases.h"
#include "Floor.h"
#include "Generator.h"
#include "libs/tarv/Access.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Library.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/Tables.h"
#include "platform/core/FixedText.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/ViewManager.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t pageRows = bench::Floor::pageRows;
constexpr std::size_t countedRows = 1000; // as a list counts them for its scrollbar

// The four ways to reach a page. Each picks a comparison and a direction in pageSql and a read in
// the benchmarks: Locate looks for a given key value, After and Before go on from a row already
// read.
enum class Kind { First, Locate, After, Before };

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::First:
        return "first";
    case Kind::Locate:
        return "locate";
    case Kind::After:
        return "next";
    case Kind::Before:
        return "previous";
    }
    return "?";
}

using bench::checkPage;
using bench::databaseUrl;
using bench::Engine;
using bench::useDatabase;

// The view's statement text, written out the way the ViewManager builds it, for the floor to run.
struct Shape {
    std::string table;
    std::vector<std::string> columns; // "t.\"NRO_POLIZA\"", ...
    std::vector<std::string> ranges;  // primary fields compared with a value
    std::vector<std::string> keys;    // the order's fields
};

// Builds one page's statement. Placeholders are numbered as they are written: ranges, then the
// compared key fields, then the limit, and the caller must pass its parameters in that order. With
// keys A and B, After and no range, it ends in WHERE (t."A", t."B") > (?1, ?2) ORDER BY t."A",
// t."B" LIMIT ?3.
std::string pageSql(const Shape& shape, bool postgres, Kind kind, std::size_t components) {
    int parameter = 0;
    auto placeholder = [&] { return (postgres ? "$" : "?") + std::to_string(++parameter); };
    std::string text = "SELECT ";
    for (const std::string& column : shape.columns)
        text += column + ", ";
    text += "t.\"row_id\"";
    for (const std::string& key : shape.keys)
        text += ", t.\"" + key + "\"";
    text += " FROM \"" + shape.table + "\" t";
    for (std::size_t i = 0; i < shape.ranges.size(); ++i)
        text += std::string(i ? " AND " : " WHERE ") + "t.\"" + shape.ranges[i] + "\" = " + placeholder();
    // After and Before are strict so that the row they start from is not read again; Locate also
    // takes a row equal to the value. First has nothing to compare and gets no condition.
    const char* comparison = kind == Kind::After    ? ">"
                             : kind == Kind::Before ? "<"
                             : kind == Kind::Locate ? ">="
                                                    : "";
    if (*comparison) {
        // Locate compares the leading fields of the order, as many as it has values for. After and
        // Before need all of them, since rows that agree in the first field are told apart by the
        // rest.
        const std::size_t compared = kind == Kind::Locate ? components : shape.keys.size();
        std::string left;
        std::string right;
        for (std::size_t i = 0; i < compared; ++i) {
            left += std::string(i ? ", " : "") + "t.\"" + shape.keys[i] + "\"";
            right += std::string(i ? ", " : "") + placeholder();
        }
        text += std::string(shape.ranges.empty() ? " WHERE " : " AND ") + "(" + left + ") " + comparison +
                " (" + right + ")";
    }
    text += " ORDER BY ";
    // Before reads backwards so that the limit keeps the rows nearest to the starting row;
    // ascending order would give the first rows of the table. The rows thus arrive last first.
    for (std::size_t i = 0; i < shape.keys.size(); ++i)
        text += std::string(i ? ", " : "") + "t.\"" + shape.keys[i] + "\"" +
                (kind == Kind::Before ? " DESC" : "");
    return text + " LIMIT " + placeholder();
}

// policyView uses just the number of names and takes fields 0 to 5, while policyShape uses the
// names, so the list has to follow the field order of POL for both sides to read the same columns.
const std::vector<std::string> polFields{"NRO_POLIZA", "F_INICIO",    "F_VENCE",
                                         "CORREDOR",   "CIA_SEGUROS", "TIPO_POLIZA"};

// A view over POL in the order of key `key`, projecting every field; `broker` adds the range of
// one broker's policies.
std::unique_ptr<platform::data::ViewManager> policyView(const platform::data::KeyDef& key,
                                                        const char* broker) {
    auto view = std::make_unique<platform::data::ViewManager>(Access::POL);
    for (std::size_t field = 0; field < polFields.size(); ++field)
        (void)view->addField(0, field);
    view->setOrder(key);
    if (broker) {
        // The range is given the buffer's address, so the buffer is static to outlive this call.
        // Views made on the same thread share it.
        static thread_local char limit[21];
        platform::copyToField(limit, broker);
        view->addRange(Fields::POL::CORREDOR, {platform::FieldType::Text, limit, sizeof limit});
    }
    (void)view->open();
    return view;
}

Shape policyShape(const platform::data::KeyDef& key, bool ranged) {
    Shape shape{"POL", {}, {}, {}};
    for (const std::string& field : polFields)
        shape.columns.push_back("t.\"" + field + "\"");
    for (std::size_t component : key.components)
        shape.keys.emplace_back(TARV::Tables::POL.field(component).name);
    if (ranged)
        shape.ranges.push_back("CORREDOR");
    return shape;
}

// Sets the locator value of key `index` (its first component) to a value from the middle of the table.
bench::Parameter setMiddleValue(std::size_t index, std::size_t policies) {
    // Blanks the whole record first, so that no value of an earlier benchmark remains in the
    // fields the case below does not set.
    POL = {};
    // The index is the position in keyOrderBenchmarks' array of keys. The same value goes into POL
    // for the view and back to the caller as the floor's parameter. With 1000 policies the cases
    // give P000000500, 20260825, 86000100, 89000025 and T006.
    switch (index) {
    case 0:
        platform::copyToField(POL.NRO_POLIZA, bench::policyNumber(policies / 2));
        return bench::policyNumber(policies / 2);
    case 1:
        POL.F_VENCE = platform::data::codec::dateOf(bench::expiryDate(policies / 2));
        return bench::expiryDate(policies / 2);
    case 2:
        platform::copyToField(POL.CORREDOR, bench::brokerCode(bench::Sizes::brokers / 2));
        return bench::brokerCode(bench::Sizes::brokers / 2);
    case 3:
        platform::copyToField(POL.CIA_SEGUROS, bench::companyCode(bench::Sizes::companies / 2));
        return bench::companyCode(bench::Sizes::companies / 2);
    default:
        platform::copyToField(POL.TIPO_POLIZA, bench::typeCode(bench::Sizes::types / 2));
        return bench::typeCode(bench::Sizes::types / 2);
    }
}

// Registers 40 benchmarks for one database: five keys, four kinds and two sides. The names read
// engine/policies/key/kind/side, so a filter can pick out one kind or side.
void keyOrderBenchmarks(const Engine& engine, std::size_t policies) {
    const std::string prefix = engine.name + "/" + std::to_string(policies) + "/";
    const bool postgres = !engine.server.empty();
    const platform::data::KeyDef* keys[] = {&Keys::POL::POLLLAVE.get(), &Keys::POL::POLLLAVE1.get(),
                                            &Keys::POL::POLLLAVE2.get(), &Keys::POL::POLLLAVE3.get(),
                                            &Keys::POL::POLLLAVE4.get()};
    for (std::size_t k = 0; k < 5; ++k) {
        // The benchmarks run after this function has returned, so they copy what they use. They
        // take this pointer, as capturing the reference below by value would copy the whole
        // definition.
        const platform::data::KeyDef* keyDef = keys[k];
        const platform::data::KeyDef& key = *keyDef;
        for (Kind kind : {Kind::First, Kind::Locate, Kind::After, Kind::Before}) {
            const std::string name = prefix + std::string(key.name) + "/" + kindName(kind);
            // Both sides start from the same middle page: its first row for previous, its last for next.
            auto middle = [engine, policies, k, keyDef] {
                useDatabase(databaseUrl(engine, policies));
                auto view = policyView(*keyDef, nullptr);
                (void)setMiddleValue(k, policies);
                auto read = view->locate(1, pageRows);
                // A short page will not do: After starts from position(pageRows - 1), so the
                // benchmark is skipped when fewer rows came.
                const bool full = read.ok() && view->page().size() == pageRows;
                return std::make_pair(std::move(view), full);
            };
            benchmark::RegisterBenchmark((name + "/view").c_str(), [=](benchmark::State& state) {
                auto [view, ok] = middle();
                if (!ok) {
                    state.SkipWithError("no middle page");
                    return;
                }
                // Taken once before the timed loop, because the reads below change the view's
                // page; each iteration thus starts from the same rows.
                const platform::data::Position first = view->page().position(0);
                const platform::data::Position last = view->page().position(pageRows - 1);
                for (auto _ : state) {
                    platform::Result<void> read;
                    switch (kind) {
                    case Kind::First:
                        read = view->firstPage(pageRows);
                        break;
                    // The view takes the sought value from POL, so setting it is part of the
                    // measured time. The 1 limits the comparison to the key's first component, as
                    // in the floor's statement.
                    case Kind::Locate:
                        (void)setMiddleValue(k, policies);
                        read = view->locate(1, pageRows);
                        break;
                    case Kind::After:
                        read = view->pageAfter(last, pageRows);
                        break;
                    case Kind::Before:
                        read = view->pageBefore(first, pageRows);
                        break;
                    }
                    checkPage(state, read, view->page().size());
                }
            });
            benchmark::RegisterBenchmark((name + "/floor").c_str(), [=](benchmark::State& state) {
                auto [view, ok] = middle();
                if (!ok) {
                    state.SkipWithError("no middle page");
                    return;
                }
                std::vector<bench::Parameter> parameters;
                const platform::data::ViewPage& page = view->page();
                const std::size_t anchor = kind == Kind::Before ? 0 : pageRows - 1;
                if (kind == Kind::Locate) {
                    parameters.push_back(setMiddleValue(k, policies));
                } else if (kind != Kind::First) {
                    // One value per key field, in the order pageSql compares them. A component is
                    // a field number of POL, and it can serve as the page's column number because
                    // policyView projects the fields in that order.
                    for (std::size_t component : keyDef->components)
                        parameters.push_back(bench::cell(page, anchor, component));
                }
                // Goes last because LIMIT is the last placeholder: 26, the 25 rows shown and the
                // one that tells whether more follow.
                parameters.emplace_back(std::int64_t{pageRows + 1});
                auto floor = bench::Floor::open(databaseUrl(engine, policies),
                                                pageSql(policyShape(*keyDef, false), postgres, kind, 1));
                bench::timeFloor(state, *floor, parameters);
            });
        }
    }
}

// What placing a list's scrollbar adds to a move: the rows after and before a middle page counted
// as far as the list counts them (BrowseClass::countedRowsDefault), in policy-number order.
void countBesideBenchmarks(const Engine& engine, std::size_t policies) {
    const std::string prefix = engine.name + "/" + std::to_string(policies) + "/POLLLAVE/count_beside/";
    for (bool after : {true, false}) {
        benchmark::RegisterBenchmark(
            (prefix + (after ? "after" : "before") + "/view").c_str(), [=](benchmark::State& state) {
                useDatabase(databaseUrl(engine, policies));
                auto view = policyView(Keys::POL::POLLLAVE, nullptr);
                (void)setMiddleValue(0, policies);
                auto read = view->locate(1, pageRows);
                if (!read || view->page().size() != pageRows) {
                    state.SkipWithError("no middle page");
                    return;
                }
                const platform::data::Position from = view->page().position(after ? pageRows - 1 : 0);
                for (auto _ : state) {
                    auto counted = view->countBeside(from, after, countedRows);
                    // The count stops at 1000, so each side of the page must hold that many rows.
                    // With 2050 policies the page runs from policy 1025 to 1049, which leaves 1050
                    // to 2049, exactly 1000, after it. A smaller database ends in this error.
                    if (!counted || counted.value() != countedRows)
                        state.SkipWithError("the count fell short");
                }
            });
    }
}

void rangeBenchmarks(const Engine& engine, std::size_t policies) {
    const std::string prefix = engine.name + "/" + std::to_string(policies) + "/";
    const bool postgres = !engine.server.empty();
    // Broker 7 is 86000007. The policies spread evenly over the 200 brokers, so in a database of
    // 10,000 this one has 50, two full pages.
    const std::string broker = bench::brokerCode(7);
    benchmark::RegisterBenchmark((prefix + "broker_range/first/view").c_str(), [=](benchmark::State& state) {
        useDatabase(databaseUrl(engine, policies));
        auto view = policyView(Keys::POL::POLLLAVE2, broker.c_str());
        for (auto _ : state) {
            auto read = view->firstPage(pageRows);
            checkPage(state, read, view->page().size());
        }
    });
    benchmark::RegisterBenchmark((prefix + "broker_range/first/floor").c_str(), [=](benchmark::State& state) {
        auto floor =
            bench::Floor::open(databaseUrl(engine, policies),
                               pageSql(policyShape(Keys::POL::POLLLAVE2, true), postgres, Kind::First, 0));
        const std::vector<bench::Parameter> parameters{broker, std::int64_t{pageRows + 1}};
        bench::timeFloor(state, *floor, parameters);
    });

    // The equipment of one policy below the policy list: a range on the link's policy number and the
    // outer join to the machine. The link keeps the machine number cut to 12 of its 16 characters, so
    // the join finds the first machine whose number starts with it; the floor runs the view's own
    // statement, which says so.
    const std::string policy = bench::policyNumber(policies / 3);
    // Makes a new view for each benchmark. With 1000 policies the policy is P000000333, which has
    // the three links 999 to 1001, so its page is short of 25 rows.
    auto equipment = [engine, policies, policy] {
        useDatabase(databaseUrl(engine, policies));
        auto view = std::make_unique<platform::data::ViewManager>(Access::PMQ);
        const std::size_t maq = view->addJoin(Access::MAQ, Keys::MAQ::MAQLLAVE, {Fields::PMQ::NRO_MAQUINA});
        (void)view->addField(0, Fields::PMQ::NRO_MAQUINA);
        (void)view->addField(maq, Fields::MAQ::DESCRIPCION);
        (void)view->addField(maq, Fields::MAQ::F_ADQUIRI);
        (void)view->addField(0, Fields::PMQ::VALOR);
        view->setOrder(Keys::PMQ::PMQLLAVE);
        // The range gets the address of POL.NRO_POLIZA, whose value is set below, after the view
        // is opened. It has to be there before the first page is read.
        view->addRange(Fields::PMQ::NRO_POLIZA,
                       {platform::FieldType::Text, POL.NRO_POLIZA, sizeof POL.NRO_POLIZA});
        (void)view->open();
        platform::copyToField(POL.NRO_POLIZA, policy);
        return view;
    };
    benchmark::RegisterBenchmark((prefix + "policy_equipment/first/view").c_str(),
                                 [=](benchmark::State& state) {
                                     auto view = equipment();
                                     for (auto _ : state) {
                                         auto read = view->firstPage(pageRows);
                                         checkPage(state, read, view->page().size());
                                     }
                                 });
    benchmark::RegisterBenchmark(
        (prefix + "policy_equipment/first/floor").c_str(), [=](benchmark::State& state) {
            auto view = equipment();
            // Taken from the view because pageSql writes no joins. Its values are then passed in
            // the same order as elsewhere, the range first and the limit last.
            auto text = view->pageStatementText(false);
            if (!text) {
                state.SkipWithError(text.error().text.c_str());
                return;
            }
            auto floor = bench::Floor::open(databaseUrl(engine, policies), text.value().text);
            const std::vector<bench::Parameter> parameters{policy, std::int64_t{pageRows + 1}};
            bench::timeFloor(state, *floor, parameters);
        });
}

// The constant exists for its initializer, which runs before main and so registers the benchmarks
// in time for the library to run them. The three functions just register; they ask for a
// database's URL inside the benchmark bodies.
const bool registered = [] {
    bench::forEachDatabase([](const Engine& engine, std::size_t policies) {
        keyOrderBenchmarks(engine, policies);
        rangeBenchmarks(engine, policies);
        countBesideBenchmarks(engine, policies);
    });
    return true;
}();

} // namespace
