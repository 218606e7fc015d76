// Exports the policies browse's list over a generated database of a million policies, as a user
// does with Ctrl+E, and prints how long it took and how much memory the process held at its peak
// while it ran. The browse runs on its own thread through the scripted user, whose download only
// counts the bytes it receives, so what is measured is the session's side: reading the view by
// keyset pages, formatting the rows as the list shows them and writing the CSV parts.
//
// Settings:
//   ZEMO_BENCH_POLICIES   policies in the database, default 1000000
//   ZEMO_BENCH_DATA       folder for the generated SQLite file (default bench-data/ of the build)
//   ZEMO_TEST_POSTGRES    a PostgreSQL server to run on as well (the schema is kept for reruns)

#include "../tarv/Generator.h"
#include "PolicyScreenTest.h"
#include "libs/tarv/Catalog.h"
#include "libs/tarv/Library.h"
#include "platform/ui/ListAction.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace screens {

namespace {

std::size_t benchPolicies() {
    const char* text = std::getenv("ZEMO_BENCH_POLICIES");
    return text && *text ? static_cast<std::size_t>(std::stoull(text)) : 1000000;
}

// One memory figure of this process in KiB, from /proc/self/status: "VmHWM" (the peak since the
// start or the last resetPeakMemory()), "VmRSS" (resident now), "RssAnon" (of that, the process's
// own memory) or "RssFile" (pages of mapped files, the database's among them).
long memoryKiB(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0)
            return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

// The largest "RssAnon" seen while it lives, sampled every few milliseconds: the peak of the
// process's own memory, which VmHWM mixes with the pages of the mapped database file.
class OwnMemoryPeak {
public:
    OwnMemoryPeak()
        : m_sampler([this](std::stop_token stop) {
              while (!stop.stop_requested()) {
                  long const now = memoryKiB("RssAnon");
                  long seen = m_peak.load();
                  while (now > seen && !m_peak.compare_exchange_weak(seen, now)) {
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    long stop() {
        m_sampler.request_stop();
        m_sampler.join();
        return m_peak.load();
    }

private:
    std::atomic<long> m_peak{0};
    std::jthread m_sampler;
};

double megabytes(long kib) {
    return static_cast<double>(kib) / 1024;
}

// Lets the peak count from now on, so that the setup (the database's generation above all) is not
// in the figure. Linux resets VmHWM to the current size when "5" is written to clear_refs.
bool resetPeakMemory() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return refs.good();
}

class PolicyExportBench : public PolicyScreenTest {
protected:
    void SetUp() override {
        PolicyScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::string const engine = GetParam();
        auto database = engine == "postgres"
                            ? bench::postgresDatabase(std::getenv("ZEMO_TEST_POSTGRES"), benchPolicies())
                            : bench::sqliteDatabase(benchData(), benchPolicies());
        ASSERT_TRUE(database.ok()) << database.error().text;
        // The library moves from the fixture's empty database to the generated one.
        TARV::kill();
        auto opened = TARV::openDatabase(database.value());
        ASSERT_TRUE(opened.ok()) << opened.error().text;
        auto started = TARV::init(&reporter, nullptr);
        ASSERT_TRUE(started.ok()) << started.error().text;
        for (const TARV::TableEntry& table : TARV::tables())
            table.setErrors(&errors);
    }

    static std::string benchData() {
        const char* folder = std::getenv("ZEMO_BENCH_DATA");
        return folder && *folder ? folder : ZEMO_BENCH_CACHE;
    }
};

TEST_P(PolicyExportBench, ExportOfThePoliciesList) {
    user.keepDownloadBytes(false);
    test_support::ScriptedRun run = startPolicies();
    long const before = memoryKiB("VmRSS");
    bool const reset = resetPeakMemory();
    rusage started{};
    getrusage(RUSAGE_SELF, &started);
    OwnMemoryPeak ownPeak;
    auto const start = std::chrono::steady_clock::now();
    run.listAction("?BROWSE:1", platform::ui::ListAction::Export);
    auto const took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage ended{};
    getrusage(RUSAGE_SELF, &ended);
    long const peak = memoryKiB("VmHWM");
    long const ownAtPeak = ownPeak.stop();
    long const own = memoryKiB("RssAnon");
    long const mapped = memoryKiB("RssFile");

    auto const downloads = user.takeDownloads();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_TRUE(downloads[0].finished && downloads[0].complete);
    std::string const status = run.top().statusBar.at(0);
    EXPECT_EQ(status.rfind("Exportadas ", 0), 0u) << status;

    auto cpu = [](const rusage& usage) {
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    double load[3] = {};
    getloadavg(load, 3);
    std::printf("engine %s, %zu policies: %s\n", GetParam(), benchPolicies(), status.c_str());
    std::printf("  time        %.2f s (cpu %.2f s), %.1f MB written in %zu parts\n", took,
                cpu(ended) - cpu(started), static_cast<double>(downloads[0].size) / 1e6, downloads[0].parts);
    std::printf(
        "  memory      resident %.1f MB before; peak during the export %.1f MB%s; process peak %.1f MB\n",
        megabytes(before), megabytes(peak), reset ? "" : " (peak not reset: counts the setup)",
        megabytes(ended.ru_maxrss));
    std::printf(
        "              the process's own at most %.1f MB (sampled); at the end %.1f MB its own, %.1f MB "
        "of mapped files\n",
        megabytes(ownAtPeak), megabytes(own), megabytes(mapped));
    std::printf("  load        %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    run.close();
    run.finish();
}

INSTANTIATE_TEST_SUITE_P(Engines, PolicyExportBench, ::testing::Values("sqlite", "postgres"),
                         ::test_support::engineName);

} // namespace

} // namespace screens
