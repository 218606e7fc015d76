#pragma once

#include "Floor.h"
#include "platform/core/Result.h"
#include "platform/data/ViewPage.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// What the page and report benchmarks share: the databases they run on, the C-API side's timing
// loop, and the checks of a page read.
//
//   ZEMO_BENCH_SIZES      policies per database, default "10000,1000000"
//   ZEMO_BENCH_POSTGRES   a PostgreSQL server to run on as well (else ZEMO_TEST_POSTGRES, else none)
//   ZEMO_BENCH_DATA       where generated SQLite files are kept (default: bench-data in the build)
namespace bench {

struct Engine {
    std::string name;
    std::string server; // empty for SQLite
};

// Registers benchmarks with `add` for every engine and database size the run covers.
void forEachDatabase(const std::function<void(const Engine&, std::size_t policies)>& add);

// The database of one engine and size, generated on first use; and opening it as the process
// database when a benchmark of it runs (a no-op when it is open already).
std::string databaseUrl(const Engine& engine, std::size_t policies);
void useDatabase(const std::string& url);

// A page row's value of a column, as the C-API side binds it.
Parameter cell(const platform::data::ViewPage& page, std::size_t row, std::size_t column);

// Fails the benchmark when a page read failed or came back empty.
void checkPage(benchmark::State& state, const platform::Result<void>& read, std::size_t rows);

// The C-API side: runs the floor's statement with `parameters` for as long as the benchmark asks.
void timeFloor(benchmark::State& state, Floor& floor, const std::vector<Parameter>& parameters);

} // namespace bench
