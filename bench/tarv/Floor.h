#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace bench {

using Parameter = std::variant<std::int64_t, std::string>;

// One statement run through the engine's C API as cheaply as it allows: prepared once on a connection
// without a mutex, columns read by their declared types, texts read where the engine holds them (no
// copy), and the row after a page only stepped to. This is the least any client of the engine must do
// to read a page, so a view's time over it is the view's own cost.
class Floor {
public:
    // Rows a page shows; the statement asks for one more, to know whether the list goes on.
    static constexpr std::size_t pageRows = 25;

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
