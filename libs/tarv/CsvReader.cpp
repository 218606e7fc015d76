#include "libs/tarv/CsvReader.h"

#include <string>

namespace TARV {

platform::Result<bool> CsvReader::next(std::vector<std::string>& fields) {
    if (!m_started) {
        m_started = true;
        if (m_in.peek() == 0xEF) {
            char bom[3];
            m_in.read(bom, 3);
            if (!(m_in.gcount() == 3 && bom[1] == '\xBB' && bom[2] == '\xBF')) {
                m_in.clear();
                m_in.seekg(0);
            }
        }
    }
    for (;;) {
        fields.clear();
        m_recordLine = m_line;
        if (m_in.peek() == std::char_traits<char>::eof())
            return false;
        std::string field;
        bool quoted = false;    // inside a quoted part of the field
        bool wasQuoted = false; // the field had a quoted part, so it counts even when empty
        for (;;) {
            const int next = m_in.get();
            if (next == std::char_traits<char>::eof()) {
                if (quoted) {
                    return platform::makeError(platform::ErrorCategory::InvalidValue,
                                               "Línea " + std::to_string(m_recordLine) +
                                                   ": falta la comilla que cierra un campo");
                }
                break;
            }
            const char c = static_cast<char>(next);
            if (quoted) {
                if (c == '"') {
                    if (m_in.peek() == '"') {
                        m_in.get();
                        field += '"';
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n')
                        ++m_line;
                    field += c;
                }
                continue;
            }
            if (c == '"') {
                quoted = true;
                wasQuoted = true;
            } else if (c == ',') {
                fields.push_back(std::move(field));
                field.clear();
                wasQuoted = false;
            } else if (c == '\n') {
                ++m_line;
                break;
            } else if (c == '\r' && m_in.peek() == '\n') {
                continue;
            } else {
                field += c;
            }
        }
        if (fields.empty() && field.empty() && !wasQuoted)
            continue; // a blank line
        fields.push_back(std::move(field));
        return true;
    }
}

} // namespace TARV
