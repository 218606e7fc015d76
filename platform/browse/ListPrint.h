#pragma once

#include "platform/core/ListFormat.h"
#include "platform/ui/Download.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::browse {

// Writes what a report prints to the display's print dialog (Display::startPrint), a band at a time,
// as lines of JSON in UTF-8: first {"title": the caption, "facts": ["Fecha: 15.06.2028", ...]}, then
// for each band {"band": its heading, "columns": [{"header": ..., "just": "L"|"R"|"C"|"D"}, ...]}
// followed by its rows, one line each, an array of the texts the list shows. The display draws a
// page from them, with a page break between bands.
class ListPrint {
public:
    // `title` and `facts` are Windows-1252, like every screen text.
    ListPrint(ui::Download& download, std::string_view title, const std::vector<std::string>& facts);

    // Starts a band of rows shown in the columns of `format`; false once the display stopped taking.
    bool band(std::string_view heading, const ListFormat& format);
    // Adds rows of the band (Windows-1252 texts, one per column); false once the display stopped.
    bool add(const std::vector<std::vector<std::string>>& rows);
    // Sends the rest and ends the page: complete, or abandoned after a failure.
    void finish(bool complete);

    std::size_t rows() const { return m_rows; }

private:
    bool append(std::string_view line);

    ui::Download& m_download;
    std::string m_part;
    std::size_t m_columns = 0;
    std::size_t m_rows = 0;
    bool m_running = true;
};

} // namespace platform::browse
