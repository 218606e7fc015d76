/*
 * Builds a CSV text from a list's headers and pages of rows and hands it to a download in parts.
 * The constructor puts the byte order mark and the header line into m_part, add() appends rows and
 * calls flush() when the part is large enough, and finish() sends the remainder. m_running turns
 * false at the first refused write and stays so, after which add() takes no more rows.
 */
#include "platform/browse/ListExport.h"

#include "platform/core/Cp1252.h"
#include "platform/core/CsvLine.h"
#include "platform/core/NumberText.h"
#include "platform/ui/Window.h"

namespace platform::browse {

namespace {

// The status bar is told at most this often, so a fast export is not slowed by its progress.
constexpr auto progressEvery = std::chrono::milliseconds(250);

} // namespace

ListExport::ListExport(ui::Download& download, ui::Window& window, const ListFormat& format)
    : m_download(download), m_window(window), m_columns(format.columns().size()) {
    m_part = csv::byteOrderMark;
    for (std::size_t i = 0; i < format.columns().size(); ++i)
        csv::appendCell(m_part, cp1252ToUtf8(header(format, i)), i == 0);
    m_part += csv::lineEnd;
    m_shown = std::chrono::steady_clock::now();
    showProgress(true);
}

bool ListExport::add(const std::vector<std::vector<std::string>>& rows) {
    if (!m_running)
        return false;
    for (const std::vector<std::string>& row : rows) {
        // Counts the header's columns, not the row's cells, so a short row is filled with empty
        // cells and surplus cells are left out.
        for (std::size_t column = 0; column < m_columns; ++column)
            csv::appendCell(m_part, column < row.size() ? cp1252ToUtf8(row[column]) : std::string(),
                            column == 0);
        m_part += csv::lineEnd;
        ++m_rows;
        if (m_part.size() >= partBytes && !flush())
            return false;
    }
    showProgress(false);
    return true;
}

bool ListExport::flush() {
    if (m_part.empty())
        return m_running;
    // Once a write has been refused no other is tried, and the part is dropped either way.
    m_running = m_running && m_download.write(m_part);
    m_part.clear();
    return m_running;
}

void ListExport::finish(bool complete) {
    // An incomplete export leaves the gathered remainder unsent.
    bool const sent = complete && flush();
    m_download.finish(sent);
    m_running = false;
    std::string const count = formatNumber(static_cast<double>(m_rows), 0);
    m_window.setStatus(1,
                       sent ? "Exportadas " + count + " filas." : std::string("Exportaci\xF3n cancelada."));
}

void ListExport::showProgress(bool force) {
    auto const now = std::chrono::steady_clock::now();
    // `force` lets the constructor show the count of 0 at once, before any interval has passed.
    if (!force && now - m_shown < progressEvery)
        return;
    m_shown = now;
    m_window.setStatus(1, "Exportando: " + formatNumber(static_cast<double>(m_rows), 0) +
                              " filas... (Esc cancela)");
}

std::string ListExport::header(const ListFormat& format, std::size_t column) {
    const ListColumn& shown = format.columns().at(column);
    if (shown.header.empty() && shown.group >= 0)
        return format.groups().at(static_cast<std::size_t>(shown.group)).header;
    return shown.header;
}

std::string ListExport::fileName(const std::string& caption) {
    std::string name;
    for (char c : caption) {
        // Where char is signed, accented letters are negative and would pass for control
        // characters without this cast.
        auto const byte = static_cast<unsigned char>(c);
        bool const refused =
            byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += refused ? '_' : c;
    }
    // Trimming may leave nothing: a caption of ". ." ends up as "lista.csv".
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    while (!name.empty() && (name.front() == ' ' || name.front() == '.'))
        name.erase(name.begin());
    return (name.empty() ? std::string("lista") : name) + ".csv";
}

} // namespace platform::browse
