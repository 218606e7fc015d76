/*
 * Turns environment settings into the engines and sizes to benchmark, and prepares the database of
 * each pair at most once per process. A benchmark gets its URL from databaseUrl() and hands it to
 * useDatabase() before reading pages. A database that cannot be prepared or opened ends the
 * process, so no figures are printed for it.
 */
#include "BenchDatabases.h"

#include "Generator.h"
#include "libs/tarv/Library.h"
#include "platform/data/FieldCodec.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace bench {

namespace {

std::vector<std::size_t> sizes() {
    const char* text = std::getenv("ZEMO_BENCH_SIZES");
    std::istringstream in(text && *text ? text : "10000,1000000");
    std::vector<std::size_t> result;
    for (std::string item; std::getline(in, item, ',');)
        result.push_back(std::stoul(item));
    return result;
}

// SQLite is in the list whatever the environment holds. The first variable that is set and not
// empty gives the one PostgreSQL entry, so setting both does not run that engine twice.
std::vector<Engine> engines() {
    std::vector<Engine> result{{"sqlite", {}}};
    for (const char* variable : {"ZEMO_BENCH_POSTGRES", "ZEMO_TEST_POSTGRES"}) {
        if (const char* server = std::getenv(variable); server && *server) {
            result.push_back({"postgres", server});
            break;
        }
    }
    return result;
}

} // namespace

void forEachDatabase(const std::function<void(const Engine&, std::size_t)>& add) {
    for (const Engine& engine : engines()) {
        for (std::size_t policies : sizes())
            add(engine, policies);
    }
}

std::string databaseUrl(const Engine& engine, std::size_t policies) {
    static std::map<std::string, std::string> urls;
    // An id such as "sqlite/10000" leaves the server out, which is enough because engines() yields
    // at most one PostgreSQL server.
    const std::string id = engine.name + "/" + std::to_string(policies);
    if (auto found = urls.find(id); found != urls.end())
        return found->second;
    const char* folder = std::getenv("ZEMO_BENCH_DATA");
    auto url = engine.server.empty() ? sqliteDatabase(folder && *folder ? folder : ZEMO_BENCH_CACHE, policies)
                                     : postgresDatabase(engine.server, policies);
    if (!url) {
        std::fprintf(stderr, "cannot prepare the %s database: %s\n", id.c_str(), url.error().text.c_str());
        std::exit(1);
    }
    return urls[id] = url.value();
}

void useDatabase(const std::string& url) {
    static std::string current;
    if (current == url)
        return;
    if (auto opened = TARV::openDatabase(url); !opened) {
        std::fprintf(stderr, "cannot open %s: %s\n", url.c_str(), opened.error().text.c_str());
        std::exit(1);
    }
    current = url;
}

Parameter cell(const platform::data::ViewPage& page, std::size_t row, std::size_t column) {
    // A date takes the codec's stored form. Every other type, numbers included, is returned as
    // text and so is bound as a string.
    if (page.type(column) == platform::FieldType::Date)
        return platform::data::codec::storedDate(page.date(row, column));
    return std::string(page.text(row, column));
}

void checkPage(benchmark::State& state, const platform::Result<void>& read, std::size_t rows) {
    if (!read)
        state.SkipWithError(read.error().text.c_str());
    else if (rows == 0)
        state.SkipWithError("the page came back empty");
}

void timeFloor(benchmark::State& state, Floor& floor, const std::vector<Parameter>& parameters) {
    for (auto _ : state) {
        if (floor.run(parameters) == 0)
            state.SkipWithError("the page came back empty");
    }
}

} // namespace bench
