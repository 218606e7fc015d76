#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace bench {

using Parameter = std::variant<std::int64_t, std::string>;

// One statement run through the engine's C API and nothing else: prepared once, then bound, run and
// every column of every row read (texts copied out), as the least any client of the engine must do.
class Floor {
public:
    virtual ~Floor() = default;
    // Runs the statement; returns the number of rows read.
    virtual std::size_t run(const std::vector<Parameter>& parameters) = 0;
    // The engine's plan for the statement with these values, one line per step.
    virtual std::vector<std::string> plan(const std::vector<Parameter>& parameters) = 0;

    // A floor for a URL: a SQLite file path or "postgresql://...". Aborts when the statement does
    // not prepare, which is a fault of the benchmark.
    static std::unique_ptr<Floor> open(const std::string& url, const std::string& sql);
};

} // namespace bench
