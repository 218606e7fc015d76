/*
 * Reads a list's format string into columns and groups in one pass from left to right. run() looks
 * at one character to choose between a group and a column, and both append to the same column
 * vector, so columns stay in the order they were written. The reading methods share one position,
 * m_pos; when one of them fails, the whole read ends and the position reached by then goes into
 * the message.
 */
#include "platform/core/ListFormat.h"

#include "platform/core/Cp1252.h"

#include <charconv>
#include <optional>

namespace platform {

// A recursive-descent reader over the format string; each method consumes what it recognises.
class ListFormat::Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    Result<ListFormat> run() {
        ListFormat format;
        while (!atEnd()) {
            // Each pass moves on or fails, because a column cannot begin without its width. The
            // same rule refuses a "[" inside a group.
            bool const ok = peek() == '[' ? group(format) : column(format, -1);
            if (!ok)
                return failure();
        }
        if (format.m_columns.empty())
            return makeError(ErrorCategory::InvalidValue, "El formato de lista no tiene columnas.");
        return format;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    bool take(char c) {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    // Positions count from 1. The text is Windows-1252, one byte per character, so m_pos counts
    // characters too.
    Error failure() const {
        return makeError(ErrorCategory::InvalidValue, "El formato de lista \"" + cp1252ToUtf8(m_text) +
                                                          "\" no es válido (posición " +
                                                          std::to_string(m_pos + 1) + ").");
    }

    // from_chars takes no leading blank or "+", and a value too large for an int is an error as
    // well. m_pos moves only on success, so a failure points at the start of the number.
    std::optional<int> number() {
        int value = 0;
        auto const [end, ec] = std::from_chars(m_text.data() + m_pos, m_text.data() + m_text.size(), value);
        if (ec != std::errc() || value < 0)
            return std::nullopt;
        m_pos = static_cast<std::size_t>(end - m_text.data());
        return value;
    }

    // "(n)" if present; false when the brackets are malformed.
    bool bracketed(int& value) {
        // Absent brackets leave `value` untouched, so the caller's default stands: a group without
        // them has width 0.
        if (!take('('))
            return true;
        auto const n = number();
        if (!n || !take(')'))
            return false;
        value = *n;
        return true;
    }

    // A justification letter with its optional indent, if one follows.
    bool justification(Justification& justification, int& indent) {
        switch (peek()) {
        case 'L':
            justification = Justification::Left;
            break;
        case 'R':
            justification = Justification::Right;
            break;
        case 'C':
            justification = Justification::Center;
            break;
        case 'D':
            justification = Justification::Decimal;
            break;
        // No letter is no error: both arguments keep what they held. An indent is read only behind
        // a letter.
        default:
            return true;
        }
        ++m_pos;
        return bracketed(indent);
    }

    // Text up to the closing delimiter, which is consumed.
    std::optional<std::string> delimited(char delimiter) {
        std::size_t const end = m_text.find(delimiter, m_pos);
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string value(m_text.substr(m_pos, end - m_pos));
        m_pos = end + 1;
        return value;
    }

    // The opening "~" has been taken already. A letter without brackets changes the justification
    // alone: "68L(2)~Total~R" gives a right-justified header that keeps indent 2.
    bool header(std::string& text, Justification& justified, int& indent) {
        auto value = delimited('~');
        if (!value)
            return false;
        text = std::move(*value);
        return justification(justified, indent);
    }

    // None means that the next character is not a shared mark, which need not be an error;
    // Malformed means that a mark began and could not be completed, which refuses the whole
    // string.
    enum class Mark { Taken, None, Malformed };

    // One of the marks that columns and groups share: "|", "M" or "~header~" with its justification.
    template <typename Part> Mark sharedMark(Part& part, bool& hasHeader) {
        if (take('|')) {
            part.rightBorder = true;
            return Mark::Taken;
        }
        if (take('M')) {
            part.resizable = true;
            return Mark::Taken;
        }
        // A second header is left unread and then fails where the next column's width is expected.
        if (hasHeader || !take('~'))
            return Mark::None;
        hasHeader = true;
        return header(part.header, part.headerJustification, part.headerIndent) ? Mark::Taken
                                                                                : Mark::Malformed;
    }

    // The picture between two "@", the first of which has been taken.
    bool picture(ListColumn& column) {
        auto text = delimited('@');
        if (!text)
            return false;
        // delimited() drops the closing "@" and the first was taken before, but Picture::parse
        // wants the leading one: "s16" goes in as "@s16". Its own error gives way to the message
        // with the position.
        auto parsed = Picture::parse("@" + *text);
        if (!parsed)
            return false;
        column.picture = std::move(*parsed);
        return true;
    }

    // Nothing separates columns: "20L30R" gives two, since "3" is no mark and so ends the first.
    // The column joins `format` only once it is complete.
    bool column(ListFormat& format, int group) {
        ListColumn column;
        column.group = group;
        auto const width = number();
        if (!width || !justification(column.justification, column.indent))
            return false;
        column.width = *width;
        // Copied before the marks are read, so that a header with its own letter can still
        // override them.
        column.headerJustification = column.justification;
        column.headerIndent = column.indent;
        bool hasHeader = false;
        for (;;) {
            Mark mark = sharedMark(column, hasHeader);
            if (mark == Mark::None && take('?')) {
                column.flagged = true;
                mark = Mark::Taken;
            } else if (mark == Mark::None && !column.picture && take('@')) {
                mark = picture(column) ? Mark::Taken : Mark::Malformed;
            }
            if (mark == Mark::Malformed)
                return false;
            if (mark == Mark::None)
                break;
        }
        format.m_columns.push_back(std::move(column));
        return true;
    }

    bool group(ListFormat& format) {
        take('[');
        ListGroup group;
        group.firstColumn = format.m_columns.size();
        // The index this group gets when it is pushed below; it holds because no other group can
        // be added while these columns are read. In "10L[20L30L](50)" the group has index 0,
        // firstColumn 1 and columnCount 2.
        auto const index = static_cast<int>(format.m_groups.size());
        // Without a "]" the loop stops at the end of the text, and the take() after it refuses the
        // string.
        while (!atEnd() && peek() != ']') {
            if (!column(format, index))
                return false;
        }
        if (!take(']'))
            return false;
        group.columnCount = format.m_columns.size() - group.firstColumn;
        if (group.columnCount == 0 || !bracketed(group.width))
            return false;
        bool hasHeader = false;
        for (;;) {
            Mark const mark = sharedMark(group, hasHeader);
            if (mark == Mark::Malformed)
                return false;
            if (mark == Mark::None)
                break;
        }
        format.m_groups.push_back(std::move(group));
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

Result<ListFormat> ListFormat::parse(std::string_view format) {
    return Parser(format).run();
}

} // namespace platform
