/*
 * Turns a title, bands and rows into lines of JSON and hands them to a download in parts. The
 * constructor only gathers the opening line; band() must come before add(), because it sets how
 * many cells each row is written with. Those later lines go through append(), which writes once
 * m_part reaches ListExport::partBytes, and finish() sends what is left.
 */
#include "platform/browse/ListPrint.h"

#include "platform/browse/ListExport.h"
#include "platform/core/Cp1252.h"

#include <nlohmann/json.hpp>

namespace platform::browse {

namespace {

using nlohmann::json;

// Screen texts converted from Windows-1252 are always valid UTF-8; a stray byte is replaced rather
// than stopping the page.
std::string lineOf(const json& value) {
    // An indent of -1 keeps the value on one line and dump() escapes line breaks inside texts, so
    // the newline added here is the only one.
    return value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

const char* justName(Justification justification) {
    switch (justification) {
    case Justification::Right:
        return "R";
    case Justification::Center:
        return "C";
    case Justification::Decimal:
        return "D";
    case Justification::Left:
        break;
    }
    return "L";
}

} // namespace

ListPrint::ListPrint(ui::Download& download, std::string_view title, const std::vector<std::string>& facts)
    : m_download(download) {
    json said = json::array();
    for (const std::string& fact : facts)
        said.push_back(cp1252ToUtf8(fact));
    m_part = lineOf({{"title", cp1252ToUtf8(title)}, {"facts", said}});
}

bool ListPrint::band(std::string_view heading, const ListFormat& format) {
    json columns = json::array();
    for (std::size_t i = 0; i < format.columns().size(); ++i)
        columns.push_back({{"header", cp1252ToUtf8(ListExport::header(format, i))},
                           {"just", justName(format.columns()[i].justification)}});
    // Rows added from now on are cut or padded to this band's columns.
    m_columns = format.columns().size();
    return append(lineOf({{"band", cp1252ToUtf8(heading)}, {"columns", columns}}));
}

bool ListPrint::add(const std::vector<std::vector<std::string>>& rows) {
    for (const std::vector<std::string>& row : rows) {
        json cells = json::array();
        for (std::size_t column = 0; column < m_columns; ++column)
            cells.push_back(column < row.size() ? cp1252ToUtf8(row[column]) : std::string());
        ++m_rows;
        if (!append(lineOf(cells)))
            return false;
    }
    return m_running;
}

bool ListPrint::append(std::string_view line) {
    m_part += line;
    // Checked only after a whole line is in, so a part never splits a line and may exceed the
    // limit by part of its last one.
    if (m_part.size() >= ListExport::partBytes && m_running) {
        m_running = m_download.write(m_part);
        m_part.clear();
    }
    return m_running;
}

void ListPrint::finish(bool complete) {
    // After a refused write the page ends as abandoned even if the caller says it is complete.
    bool sent = complete && m_running;
    if (sent && !m_part.empty())
        sent = m_download.write(m_part);
    m_part.clear();
    m_download.finish(sent);
    m_running = false;
}

} // namespace platform::browse
