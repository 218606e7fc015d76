// The settings file as the program finds it on disk, whatever it holds: read (or put aside as
// damaged), then a value stored and fetched back.
#include "Expect.h"
#include "platform/services/INIClass.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Where each run writes its file: a folder of this process's own.
std::filesystem::path folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = std::filesystem::temp_directory_path() / ("zemo-fuzz-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // libFuzzer ends a run that reached its limits through exit(); the folder goes with it, before
    // the path itself is destroyed.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto const file = folder / "ZEMO.INI";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::INIClass settings;
    (void)settings.Init(file);
    (void)settings.Fetch("SEGUROS");
    (void)settings.TryFetch("Gateway", "IdleMinutes");
    (void)settings.Fetch("Gateway", "ReconnectSeconds", "60");

    fuzz::expect(settings.Update("Gateway", "IdleMinutes", "45").ok(), "a sane value is stored");
    fuzz::expect(settings.TryFetch("Gateway", "IdleMinutes") == "45", "a stored value is fetched back");
    platform::INIClass reread;
    fuzz::expect(reread.Init(file).ok(), "a file the program wrote reads back");
    fuzz::expect(reread.TryFetch("Gateway", "IdleMinutes") == "45", "a stored value is on disk");
    settings.Kill();
    reread.Kill();
    std::error_code ignored;
    std::filesystem::remove(file.string() + ".damaged", ignored);
    return 0;
}
