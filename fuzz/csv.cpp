// A CSV file to import: read record by record, each field either refused like typed text or turned
// into Windows-1252 and back into the same UTF-8.
#include "Expect.h"
#include "libs/tarv/CsvReader.h"
#include "platform/core/Cp1252.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    TARV::CsvReader reader(in);
    std::vector<std::string> fields;
    std::size_t previousLine = 0;
    // Every record takes at least one byte, so there are never more records than bytes.
    for (std::size_t records = 0; records <= size; ++records) {
        auto read = reader.next(fields);
        if (!read.ok() || !read.value())
            return 0;
        fuzz::expect(reader.line() > previousLine, "each record starts on a later line");
        previousLine = reader.line();
        for (auto const& field : fields) {
            fuzz::expect(field.size() <= size, "a field is no longer than the file");
            if (auto text = platform::utf8ToCp1252Text(field); text.ok())
                fuzz::expect(platform::cp1252ToUtf8(text.value()) == field,
                             "a field's text survives the trip");
        }
    }
    fuzz::expect(false, "the reader stops at the end of its input");
    return 0;
}
