// What durability costs a save: an AEAx class changed and written through its FileManager (one
// transaction, one commit) on a fresh SQLite file, with the driver's synchronous=FULL and, beside
// it, synchronous=NORMAL, which can lose the last commits when the machine loses power.
//
//   ZEMO_BENCH_DATA   the folder for the file (default: bench-data in the build)

#include "libs/tarv/INDRecord.h"
#include "libs/tarv/Tables.h"
#include "platform/core/FixedText.h"
#include "platform/data/Database.h"
#include "platform/data/FileManager.h"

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
