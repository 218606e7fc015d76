// The reports' pages: the first page and the page after it of each report, through the ViewManager
// ("view") and as the same statement through the engine's C API alone ("floor"), and each
// statement's plan ("plan"), which must not read POL or PMQ whole: no table scan and no sort, only
// index searches and walks along the order's key. ZEMO_BENCH_PLANS=1 prints every plan checked.

#include "BenchDatabases.h"
#include "Floor.h"
#include "Generator.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Library.h"
#include "platform/core/Dates.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/ViewManager.h"
#include "zemo/data/ReportDates.h"
#include "zemo/data/ReportViews.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t pageRows = bench::Floor::pageRows;

using bench::databaseUrl;
using bench::Engine;
using bench::useDatabase;

// One report list: which of a report's views, its band, and the columns that hold its key's values.
struct Report {
    const char* name;
    std::function<ZEMO::ListViewSet()> views;
    TARV::KeyRef order; // the list's order, as its window sets it
    std::size_t view = 0;
    ZEMO::ExpiryBand band = ZEMO::ExpiryBand::Within30;
    std::vector<std::size_t> keyColumns;
    // A table of the list whose size does not grow with the policies (the companies), which the
    // planner may read whole and sort instead of walking its key: a page's cost stays put.
    const char* fixedSize = nullptr;
};

const Report reports[] = {
    {"expiry_within30", ZEMO::expiryReportViews, Keys::POL::POLLLAVE1, 0, ZEMO::ExpiryBand::Within30, {1, 0}},
    {"expiry_expired", ZEMO::expiryReportViews, Keys::POL::POLLLAVE1, 0, ZEMO::ExpiryBand::Expired, {1, 0}},
    {"uncovered", ZEMO::uncoveredReportViews, Keys::MAQ::MAQLLAVE, 0, ZEMO::ExpiryBand::Within30, {0}},
    {"double_cover",
     ZEMO::doubleCoverReportViews,
     Keys::PMQ::PMQLLAVE1,
     0,
     ZEMO::ExpiryBand::Within30,
     {0, 2}},
    {"insured_policies",
     ZEMO::insuredValueReportViews,
     Keys::POL::POLLLAVE,
     0,
     ZEMO::ExpiryBand::Within30,
     {0}},
    {"insured_companies",
     ZEMO::insuredValueReportViews,
     Keys::CSG::CSGLLAVE,
     1,
     ZEMO::ExpiryBand::Within30,
     {0},
     "CSG"},
};

// A date in the middle of the generated policies' years.
constexpr platform::StoredDate reportDate{15, 6, 2028};

// The report's view on this thread, drawn up for reportDate.
std::unique_ptr<platform::data::ViewManager> reportView(const Report& report) {
    ZEMO::ReportDates& dates = ZEMO::reportDates();
    dates.date = reportDate;
    dates.band = ZEMO::bandDates(report.band, reportDate);
    ZEMO::ListViewSet views = report.views();
    std::unique_ptr<platform::data::ViewManager> view = std::move(views.at(report.view));
    view->setOrder(report.order);
    (void)view->open();
    return view;
}

bench::Parameter value(platform::FieldRef limit) {
    if (limit.type == platform::FieldType::Date)
        return platform::data::codec::storedDate(*static_cast<const platform::StoredDate*>(limit.address));
    return std::string(static_cast<const char*>(limit.address));
}

// The statement of the first page (or the page after the first) and the values it runs with.
struct Statement {
    std::string text;
    std::vector<bench::Parameter> parameters;
};

Statement statementOf(platform::data::ViewManager& view, const Report& report, bool after) {
    auto text = view.pageStatementText(after);
    if (!text) {
        std::fprintf(stderr, "%s: %s\n", report.name, text.error().text.c_str());
        std::exit(1);
    }
    using Kind = platform::data::sql::Parameter::Kind;
    Statement statement{text.value().text, {}};
    for (const platform::data::sql::Parameter& parameter : text.value().parameters) {
        switch (parameter.kind) {
        case Kind::KeyValue:
            // The page after the first starts past its last row's key values (every report key is
            // unique, so no row id follows them).
            statement.parameters.push_back(
                bench::cell(view.page(), view.page().size() - 1, report.keyColumns.at(parameter.index)));
            break;
        case Kind::Limit:
            statement.parameters.emplace_back(std::int64_t{pageRows + 1});
            break;
        default:
            statement.parameters.push_back(value(view.limitOf(parameter)));
            break;
        }
    }
    return statement;
}

// What a plan line says that a page must never do: read a whole table, or sort.
bool scansOrSorts(const std::string& line) {
    for (const char* wrong : {"Seq Scan", "Sort", "TEMP B-TREE"}) {
        if (line.find(wrong) != std::string::npos)
            return true;
    }
    return line.find("SCAN ") != std::string::npos && line.find(" USING ") == std::string::npos;
}

// The first plan line that reads a table whole or sorts, or nothing. A PostgreSQL plan may read
// `fixedSize` whole (a sequential scan of it, or a sort whose input is that scan).
std::optional<std::string> wrongStep(const std::vector<std::string>& plan, const char* fixedSize) {
    auto scansFixed = [fixedSize](const std::string& line) {
        return fixedSize && line.find("Seq Scan on \"" + std::string(fixedSize) + "\"") != std::string::npos;
    };
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const std::string& line = plan[i];
        if (!scansOrSorts(line) || scansFixed(line) || line.find("Sort Key") != std::string::npos ||
            line.find("Sort Method") != std::string::npos)
            continue;
        std::size_t input = i + 1;
        while (input < plan.size() && plan[input].find("Sort Key") != std::string::npos)
            ++input;
        if (line.find("->  Sort") != std::string::npos && input < plan.size() && scansFixed(plan[input]))
            continue;
        return line;
    }
    return std::nullopt;
}

void reportBenchmarks(const Engine& engine, std::size_t policies) {
    const std::string prefix = engine.name + "/" + std::to_string(policies) + "/reports/";
    for (const Report& report : reports) {
        for (bool after : {false, true}) {
            const std::string name = prefix + report.name + (after ? "/next" : "/first");
            // Both sides read from the first page: its last row is where the next page starts.
            auto opened = [engine, policies, &report] {
                useDatabase(databaseUrl(engine, policies));
                auto view = reportView(report);
                auto read = view->firstPage(pageRows);
                const bool full = read.ok() && !view->page().empty();
                return std::make_pair(std::move(view), full);
            };
            benchmark::RegisterBenchmark((name + "/view").c_str(), [=](benchmark::State& state) {
                auto [view, ok] = opened();
                if (!ok) {
                    state.SkipWithError("the first page came back empty");
                    return;
                }
                const platform::data::Position last = view->page().position(view->page().size() - 1);
                for (auto _ : state) {
                    auto read = after ? view->pageAfter(last, pageRows) : view->firstPage(pageRows);
                    bench::checkPage(state, read, view->page().size());
                }
            });
            benchmark::RegisterBenchmark((name + "/floor").c_str(), [=](benchmark::State& state) {
                auto [view, ok] = opened();
                if (!ok) {
                    state.SkipWithError("the first page came back empty");
                    return;
                }
                Statement const statement = statementOf(*view, report, after);
                auto floor = bench::Floor::open(databaseUrl(engine, policies), statement.text);
                bench::timeFloor(state, *floor, statement.parameters);
            });
            benchmark::RegisterBenchmark((name + "/plan").c_str(), [=](benchmark::State& state) {
                auto [view, ok] = opened();
                if (!ok) {
                    state.SkipWithError("the first page came back empty");
                    return;
                }
                Statement const statement = statementOf(*view, report, after);
                auto floor = bench::Floor::open(databaseUrl(engine, policies), statement.text);
                std::vector<std::string> plan;
                for (auto _ : state)
                    plan = floor->plan(statement.parameters);
                auto wrong = wrongStep(plan, report.fixedSize);
                // The benchmark runs this more than once; a plan is printed the first time.
                static std::set<std::string> printed;
                const char* show = std::getenv("ZEMO_BENCH_PLANS");
                if ((wrong || (show && *show)) && printed.insert(name).second) {
                    std::fprintf(stderr, "%s\n%s\n", name.c_str(), statement.text.c_str());
                    for (const std::string& step : plan)
                        std::fprintf(stderr, "  %s\n", step.c_str());
                }
                if (wrong) {
                    state.SkipWithError(("the plan reads a table whole or sorts: " + *wrong).c_str());
                    return;
                }
                bool const fixedWhole = std::any_of(plan.begin(), plan.end(), [](const std::string& line) {
                    return line.find("Seq Scan") != std::string::npos;
                });
                state.SetLabel(std::to_string(plan.size()) + " steps, index only" +
                               (fixedWhole ? std::string(" but ") + report.fixedSize + " read whole" : ""));
            });
        }
    }
}

const bool registered = [] {
    bench::forEachDatabase(reportBenchmarks);
    return true;
}();

} // namespace
