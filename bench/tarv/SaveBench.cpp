// What durability costs a save: an AEAx class changed and written through its FileManager (one
// transaction, one commit) on a fresh SQLite file, with the driver's synchronous=FULL and, beside
// it, synchronous=NORMAL, which can lose the last commits when the machine loses power. Then what
// keeping the companies' totals in force adds to saving a policy or a link on the generated
// databases (settings: BenchDatabases.h).

#include "BenchDatabases.h"
#include "Generator.h"
#include "libs/tarv/Access.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/INDRecord.h"
#include "libs/tarv/Keys.h"
#include "libs/tarv/Records.h"
#include "libs/tarv/Tables.h"
#include "platform/core/FixedText.h"
#include "platform/data/Database.h"
#include "platform/data/FileManager.h"
#include "platform/data/ViewManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void save(benchmark::State& state, const char* synchronous) {
    const char* folder = std::getenv("ZEMO_BENCH_DATA");
    std::filesystem::path const path =
        std::filesystem::path(folder && *folder ? folder : ZEMO_BENCH_CACHE) / "save.sqlite";
    std::filesystem::create_directories(path.parent_path());
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path.string() + suffix);
    auto opened = platform::data::Database::open(path.string(), TARV::Tables::dictionary());
    if (!opened) {
        state.SkipWithError(opened.error().text.c_str());
        return;
    }
    platform::data::Database& database = *opened.value();
    if (synchronous) {
        auto connection = database.connection();
        if (!connection || !connection.value()->execute(std::string("PRAGMA synchronous=") + synchronous)) {
            state.SkipWithError("cannot set synchronous");
            return;
        }
    }
    TARV::INDRecord record{};
    platform::data::FileManager file(database, TARV::Tables::IND, &record);
    platform::copyToField(record.INDICE, "A001");
    platform::copyToField(record.DESCRIPCION, "Clase");
    if (auto inserted = file.tryInsert(); !inserted) {
        state.SkipWithError(inserted.error().text.c_str());
        return;
    }
    long saves = 0;
    for (auto _ : state) {
        platform::copyToField(record.DESCRIPCION, (++saves % 2) ? "Clase uno" : "Clase dos");
        if (auto updated = file.tryUpdate(); !updated) {
            state.SkipWithError(updated.error().text.c_str());
            return;
        }
    }
}

void BM_SaveFull(benchmark::State& state) {
    save(state, nullptr);
}
void BM_SaveNormal(benchmark::State& state) {
    save(state, "NORMAL");
}

} // namespace

BENCHMARK(BM_SaveFull)->Name("save/sqlite/full")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveNormal)->Name("save/sqlite/normal")->Unit(benchmark::kMicrosecond);

namespace {

// What keeping the companies' totals in force adds to a save on a generated database: a policy
// moved to another company and back (its machines leave one company's days and join the other's)
// and a link's insured value changed, each through its FileManager.
void totalsBenchmarks(const bench::Engine& engine, std::size_t policies) {
    const std::string prefix = "save/" + engine.name + "/" + std::to_string(policies) + "/";
    const std::string policy = bench::policyNumber(policies / 2);
    benchmark::RegisterBenchmark((prefix + "policy_company").c_str(), [=](benchmark::State& state) {
        bench::useDatabase(bench::databaseUrl(engine, policies));
        platform::copyToField(POL.NRO_POLIZA, policy);
        if (Access::POL->fetch(Keys::POL::POLLLAVE) != platform::Level::Benign) {
            state.SkipWithError("the policy is not on file");
            return;
        }
        const std::string own = platform::fieldText(POL.CIA_SEGUROS).data();
        const std::string other = bench::companyCode(bench::Sizes::companies - 1);
        long saves = 0;
        for (auto _ : state) {
            platform::copyToField(POL.CIA_SEGUROS, (++saves % 2) ? other : own);
            if (auto updated = Access::POL->tryUpdate(); !updated) {
                state.SkipWithError(updated.error().text.c_str());
                return;
            }
        }
        if (saves % 2) {
            platform::copyToField(POL.CIA_SEGUROS, own);
            (void)Access::POL->tryUpdate();
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((prefix + "link_value").c_str(), [=](benchmark::State& state) {
        bench::useDatabase(bench::databaseUrl(engine, policies));
        platform::copyToField(PMQ.NRO_POLIZA, policy);
        platform::copyToField(PMQ.NRO_MAQUINA, "");
        platform::data::ViewManager links(Access::PMQ);
        (void)links.addField(0, Fields::PMQ::NRO_MAQUINA);
        links.setOrder(Keys::PMQ::PMQLLAVE);
        links.addRange(Fields::PMQ::NRO_POLIZA,
                       {platform::FieldType::Text, PMQ.NRO_POLIZA, sizeof PMQ.NRO_POLIZA});
        (void)links.open();
        if (!links.firstPage(1) || links.page().empty() || links.loadRow(0) != platform::Level::Benign) {
            state.SkipWithError("the policy has no link");
            return;
        }
        const double value = PMQ.VALOR;
        long saves = 0;
        for (auto _ : state) {
            PMQ.VALOR = (++saves % 2) ? value + 1000 : value;
            if (auto updated = Access::PMQ->tryUpdate(); !updated) {
                state.SkipWithError(updated.error().text.c_str());
                return;
            }
        }
        if (saves % 2) {
            PMQ.VALOR = value;
            (void)Access::PMQ->tryUpdate();
        }
    })->Unit(benchmark::kMicrosecond);
}

const bool registered = [] {
    bench::forEachDatabase(totalsBenchmarks);
    return true;
}();

} // namespace
