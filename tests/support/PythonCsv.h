#pragma once

#include <string>
#include <vector>

namespace test_support {

// A CSV text as Python's csv module reads it (semicolons, UTF-8 with an optional byte-order mark).
struct PythonCsv {
    bool read = false; // false when Python could not read it; `error` then says why
    bool byteOrderMark = false;
    std::vector<std::vector<std::string>> rows;
    std::string error;
};

// Writes `bytes` to a temporary file and reads it back with tests/support/read_csv.py.
PythonCsv readCsvWithPython(const std::string& bytes);

} // namespace test_support
