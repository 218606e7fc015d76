#pragma once

#include "platform/core/Result.h"

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace TARV {

// Reads comma-separated records: fields may be quoted with '"' (a doubled quote inside stands for
// one) and then hold commas and line breaks; lines end with LF or CRLF. A UTF-8 byte order mark at
// the start is skipped. The bytes of the fields are passed on as they are.
class CsvReader {
public:
    explicit CsvReader(std::istream& in) : m_in(in) {}

    // Reads the next record into `fields`: true when one was read, false at the end of the input.
    // Blank lines are skipped. An unterminated quote is an error naming its line.
    platform::Result<bool> next(std::vector<std::string>& fields);

    // The line on which the record last read starts, counted from 1.
    std::size_t line() const { return m_recordLine; }

private:
    void skipByteOrderMark();
    // Reads up to the end of the record's last line: true with its fields, false for a blank line.
    platform::Result<bool> readRecord(std::vector<std::string>& fields);
    // Appends a quoted part, after its opening quote, up to and without its closing quote; false
    // when the input ends first.
    bool readQuoted(std::string& field);

    std::istream& m_in;
    std::size_t m_line = 1;
    std::size_t m_recordLine = 0;
    bool m_started = false;
};

} // namespace TARV
