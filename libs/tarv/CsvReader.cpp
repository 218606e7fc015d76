/*
 * Splits a character stream into records, one record per call. The public call handles the start
 * of the input and blank lines, readRecord cuts a record at its commas and line end, and
 * readQuoted takes over between quotes. All of them advance the same stream and line counter, so
 * error messages can name the right line.
 */
#include "libs/tarv/CsvReader.h"

#include <string>

namespace TARV {

namespace {

constexpr int endOfInput = std::char_traits<char>::eof();

} // namespace

platform::Result<bool> CsvReader::next(std::vector<std::string>& fields) {
    if (!m_started) {
        m_started = true;
        skipByteOrderMark();
    }
    for (;;) {
        fields.clear();
        m_recordLine = m_line;
        if (m_in.peek() == endOfInput)
            return false;
        auto read = readRecord(fields);
        if (!read || read.value())
            return read;
        // a blank line: on to the next
    }
}

void CsvReader::skipByteOrderMark() {
    if (m_in.peek() != 0xEF)
        return;
    char bom[3];
    m_in.read(bom, 3);
    if (!(m_in.gcount() == 3 && bom[1] == '\xBB' && bom[2] == '\xBF')) {
        m_in.clear();
        m_in.seekg(0);
    }
}

platform::Result<bool> CsvReader::readRecord(std::vector<std::string>& fields) {
    std::string field;
    bool wasQuoted = false; // the field had a quoted part, so it counts even when empty
    for (int next = m_in.get(); next != endOfInput; next = m_in.get()) {
        const char c = static_cast<char>(next);
        if (c == '\n') {
            ++m_line;
            break;
        }
        if (c == '"') {
            wasQuoted = true;
            if (!readQuoted(field)) {
                return platform::makeError(platform::ErrorCategory::InvalidValue,
                                           "Línea " + std::to_string(m_recordLine) +
                                               ": falta la comilla que cierra un campo");
            }
        } else if (c == ',') {
            fields.push_back(std::move(field));
            // A moved-from string has unspecified content, so it is emptied before the next field
            // is built in it.
            field.clear();
            wasQuoted = false;
        } else if (c != '\r' || m_in.peek() != '\n') {
            field += c;
        }
    }
    // Only a line with nothing on it is blank; a line holding just "" is a record with one empty
    // field.
    if (fields.empty() && field.empty() && !wasQuoted)
        return false;
    // The last field has no comma after it: "a," gives "a" and an empty field.
    fields.push_back(std::move(field));
    return true;
}

bool CsvReader::readQuoted(std::string& field) {
    for (int next = m_in.get(); next != endOfInput; next = m_in.get()) {
        const char c = static_cast<char>(next);
        if (c == '"') {
            if (m_in.peek() != '"')
                return true;
            m_in.get(); // a doubled quote stands for one
        } else if (c == '\n') {
            ++m_line;
        }
        field += c;
    }
    return false;
}

} // namespace TARV
