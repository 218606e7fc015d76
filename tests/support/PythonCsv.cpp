/*
 * Reads CSV bytes through an independent reader: they go to a temporary file, a Python script
 * prints what it read as JSON, and that JSON fills the result.
 */
#include "tests/support/PythonCsv.h"

#include "tests/support/TempFolder.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace test_support {

PythonCsv readCsvWithPython(const std::string& bytes) {
    PythonCsv result;
    TempFolder folder("csv");
    auto const file = folder.path() / "read.csv";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(file, std::ios::binary) << bytes;
    std::string const command =
        std::string("python3 '") + ZEMO_READ_CSV_SCRIPT + "' '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        result.error = "python3 could not be started";
        return result;
    }
    std::string output;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), got);
    int const status = pclose(pipe);
    // With exceptions off, output that is not JSON parses to a discarded value, which fails
    // is_object() below.
    auto const parsed = nlohmann::json::parse(output, nullptr, false);
    if (status != 0 || !parsed.is_object()) {
        result.error = output;
        return result;
    }
    result.read = true;
    result.byteOrderMark = parsed.at("bom").get<bool>();
    result.rows = parsed.at("rows").get<std::vector<std::vector<std::string>>>();
    return result;
}

} // namespace test_support
